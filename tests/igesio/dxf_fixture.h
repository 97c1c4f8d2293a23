// DXF reader tests: a fresh entity table and reader state per test, a DXF
// text read section by section as the inbound road does it, and the
// numbers of the messages reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesio/read_steps.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"

class DxfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mode_ = SYST_MODE;
    saved_mess_ = IGES_MESS_ART;
    IGES_MESS_ART = -1;
    SYST_MODE = MODE_INBOUND | MODE_DXF;
    mfa140_setz_beobachter([this](char, const char*, int number) { meldungen.push_back(number); });
    dxf000_reset_all();
    dxf800_reset_listen();
    LISTE_DRAW.clear();
    DRAW_ANZ = DRAW_GROESSE = UBBL_ANZL = 0;
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(100), 0);
  }
  void TearDown() override {
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
    mfa140_setz_beobachter({});
    ldv135_free_lokl_datn_strc();
    dxf000_reset_all();
    dxf800_reset_listen();
    LISTE_DRAW.clear();
    DRAW_ANZ = DRAW_GROESSE = UBBL_ANZL = 0;
    SYST_MODE = saved_mode_;
    IGES_MESS_ART = saved_mess_;
    INPUT_FILE_SIZE = INPUT_FILE_DONE = 0;
  }

  // Opens a DXF text as the exchange file.
  std::FILE* datei(const std::string& text) {
    if (fp_) std::fclose(fp_);
    fp_ = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), fp_);
    std::rewind(fp_);
    INPUT_FILE_SIZE = static_cast<long>(text.size());
    dxf_reset_lookahead(fp_);
    return fp_;
  }

  // Reads a whole DXF text as the inbound road does: header, then the
  // other sections, then the links. Returns the number of sections read.
  int lies(const std::string& text) { return readsteps::read_dxf_sections(datei(text)); }

 public:
  // Groups as DXF text: {code, value, code, value, ...}.
  static std::string g(std::initializer_list<std::pair<int, std::string>> groups) {
    std::string s;
    for (const auto& [c, v] : groups) s += std::to_string(c) + "\n" + v + "\n";
    return s;
  }
  static std::string section(const std::string& name, const std::string& body) {
    return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
  }
  static std::string entities(const std::string& body) { return section("ENTITIES", body) + "0\nEOF\n"; }


 protected:
  // The first row of a type, 0 when there is none.
  static int zeile(int type, int nach = 0) {
    for (int r = nach + 1; r <= IGES_ELEM_ANZ; ++r)
      if (IGES_ELEM_LIST[r].iges_type == type) return r;
    return 0;
  }
  template <class T>
  static T* recd(int row) {
    return igs_recd_as<T>(IGES_ELEM_LIST[row].elem.get());
  }
  int anzahl(int number) const {
    int n = 0;
    for (int m : meldungen) n += m == number;
    return n;
  }

  std::vector<int> meldungen;

 private:
  std::FILE* fp_ = nullptr;
  int saved_mode_ = 0;
  int saved_mess_ = 0;
};
