// Fixture of the QXL writer tests: the writer's run state and the switches
// it reads saved and restored (the message state of a row reset), the QXL
// file in a scratch directory or in memory, and a small entity table of
// given levels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "igesio/igs_directory.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"
#include "run_settings_guard.h"
#include "test_support.h"

class QxlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ubbl_ = UBBL_ANZL;
    saved_sicht_ = SICHT_PROP_VORH;
    saved_ziel_ = ZIEL_DATEI_NAME;
    IGES_BRX_VERSION = 9999;
    IGES_UBIS_ART = 2;
    IGES_GINF_PROT = 0;
    IGES_UNIT_ART = 2;
    IGES_TEXT_ART = 0;
    IGES_LAYR_ART = 0;
    IGES_POINT_ART = 1;
    IGES_NAME_PROT = 0;
    SYST_MODE = MODE_INBOUND;
    TOOLKIT_MODE = 0;
    EDX_OUTPUT_MODE = 0;
    UBBL_ANZL = 0;
    IGES_MESS_ART = -1;
    IGES_TEST_ART = 0;
    SICHT_PROP_VORH = 0;
    ALLG_SYST_EPSL = 0.0001;
    IGES_GLOB_STRC.init();
    IGES_GLOB_STRC.unit_flag = 2;
    IGES_GLOB_STRC.unit_name = "MM";
    dosinit_globals_ses_allg();
    mfa140_setz_beobachter([this](char, const char*, int number) { meldungen.push_back(number); });
    dir_ = testsupport::scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ZIEL_DATEI_NAME = (dir_ / "out.qxl").string();
    ldv060_vorb_ldst_vars();
  }
  void TearDown() override {
    mfa140_setz_beobachter({});
    dosfree_globals_ses_allg();
    dosinit_globals_ses_allg();
    ldv135_free_lokl_datn_strc();
    glob_layer_list.reset();
    UBBL_ANZL = saved_ubbl_;
    SICHT_PROP_VORH = saved_sicht_;
    ZIEL_DATEI_NAME = saved_ziel_;
    IGES_GLOB_STRC.init();
    // A statement for no row silences the messages until the next row is set.
    SECT_MELD_STRC.reset();
    std::filesystem::remove_all(dir_);
  }

  // An entity table whose rows carry these levels (type 110).
  void tabelle(const std::vector<int>& levels) {
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(static_cast<int>(levels.size()) + 1), 0);
    for (int level : levels) {
      const int r = ldv125_get_next_free_index();
      IGES_ELEM_LIST[r].iges_type = IGES_ELEM_LIST[r].dirc_entr.type = 110;
      IGES_ELEM_LIST[r].dirc_entr.level = level;
    }
  }

  // The session started in memory: reference point E1 at (0, 0).
  void sitzung() {
    glob_qxl.open_memory();
    glob_origin = std::make_unique<glob_origin_rec>(1, 0.0, 0.0, glob_pkt.get());
    glob_elem_id = 2;
    glob_pkt->set_toleranz(ALLG_SYST_EPSL);
  }

  static std::string lies(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool hat(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  }
  bool gemeldet(int n) const { return std::find(meldungen.begin(), meldungen.end(), n) != meldungen.end(); }

  std::vector<int> meldungen;
  std::filesystem::path dir_;

 private:
  RunSettingsGuard settings_;  // the switches set above, back when the test ends
  int saved_ubbl_ = 0;
  int saved_sicht_ = 0;
  std::string saved_ziel_;
};
