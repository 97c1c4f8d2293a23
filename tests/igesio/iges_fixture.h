// Fixtures of the IGES reader and writer tests: records built from text,
// whole files written into a scratch directory, the inbound read steps run
// in order, and the section files of an outbound run joined into one file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/scl.h"
#include "igesio/gte_global.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/sse_start.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "igesio/read_steps.h"
#include "test_support.h"


namespace igestest {

// One 80-column record: data blank-padded to 72 columns, letter, number.
inline std::string satz(const std::string& daten, char letter, int nummer) {
  char b[96];
  std::snprintf(b, sizeof b, "%-72.72s%c%7d", daten.c_str(), letter, nummer);
  return b;
}
// A P record: data in 64 columns, the DE pointer in 65-72.
inline std::string p_satz(const std::string& daten, int de, int nummer) {
  char b[96];
  std::snprintf(b, sizeof b, "%-64.64s%8dP%7d", daten.c_str(), de, nummer);
  return b;
}
// The two D records of an entry.
inline std::vector<std::string> d_eintrag(int type, int p, int anzl, int form, int de, const char* status = "00000000",
                                          int level = 0, int color = 0) {
  char a[96], b[96];
  std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d", type, p, 0, 1, level, 0, 0, 0, status, de);
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%16s%8s%8dD%7d", type, 0, color, anzl, form, "", "", 0, de + 1);
  return {a, b};
}

// An entity of a file being built: type, form and its parameter text
// (without the type), cut into P lines of 64 columns by the builder, and
// the status number of its directory entry.
struct Entity {
  int type;
  int form;
  std::string parm;
  const char* status = "00000000";
};

// A whole IGES file of the given entities (one Start line, a default Global
// section).
inline std::string datei(const std::vector<Entity>& ents, const std::string& le = "\n",
                         const std::string& global = "1H,,1H;,4HTEST,8HTEST.IGS,4HTEST,3H1.0,32,38,6,308,15,4HTEST,"
                                                     "1.0,2,2HMM,1000,2.0,13H200101.120000,0.0001,100.0,"
                                                     "1HA,1HB,11,0;") {
  std::vector<std::string> s = {satz("TEST", 'S', 1)};
  std::vector<std::string> g;
  for (std::size_t i = 0; i < global.size(); i += 72)
    g.push_back(satz(global.substr(i, 72), 'G', static_cast<int>(g.size() + 1)));
  std::vector<std::string> d, p;
  for (std::size_t k = 0; k < ents.size(); ++k) {
    const int de = static_cast<int>(2 * k + 1);
    const int p0 = static_cast<int>(p.size() + 1);
    std::string text = std::to_string(ents[k].type) + "," + ents[k].parm;
    for (std::size_t i = 0; i < text.size(); i += 64) p.push_back(p_satz(text.substr(i, 64), de, static_cast<int>(p.size() + 1)));
    for (auto& r : d_eintrag(ents[k].type, p0, static_cast<int>(p.size()) - p0 + 1, ents[k].form, de, ents[k].status))
      d.push_back(r);
  }
  char t[96];
  std::snprintf(t, sizeof t, "S%07dG%07dD%07dP%07d%40sT%7d", static_cast<int>(s.size()), static_cast<int>(g.size()),
                static_cast<int>(d.size()), static_cast<int>(p.size()), "", 1);
  std::string out;
  for (auto* sec : {&s, &g, &d, &p})
    for (auto& r : *sec) out += r + le;
  out += std::string(t) + le;
  return out;
}

inline void schreibe(const std::filesystem::path& p, const std::string& text) {
  std::ofstream o(p, std::ios::binary);
  o << text;
}

inline std::string lies(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace igestest

class IgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mess_ = IGES_MESS_ART;
    saved_mode_ = SYST_MODE;
    IGES_MESS_ART = -1;
    SYST_MODE = MODE_INBOUND;
    mfa140_setz_beobachter([this](char, const char*, int number) { meldungen.push_back(number); });
    dir_ = testsupport::scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    readsteps::fresh_iges_state(dir_);
  }
  void TearDown() override {
    mfa140_setz_beobachter({});
    DTEI_NAME_STRC.close_all();
    ldv135_free_lokl_datn_strc();
    pov001_listen_frei();
    HVD_PARM_ZEILEN.reset();
    IGES_MESS_ART = saved_mess_;
    SYST_MODE = saved_mode_;
    IGES_ZEIL_ENDE = -1;
    std::filesystem::remove_all(dir_);
  }

  bool gemeldet(int n) const { return std::find(meldungen.begin(), meldungen.end(), n) != meldungen.end(); }

  // Opens a file as the exchange file, positioned at its start.
  void oeffne(const std::filesystem::path& p) {
    DTEI_NAME_STRC.iges.name = p.string();
    ASSERT_TRUE(DTEI_NAME_STRC.iges.open("rb"));
    IGES_ZEIL_ENDE = -1;
  }

  // The inbound read steps on an IGES text: Start, Global, Terminate,
  // Directory, Parameter, pointer resolution. 0, or the number of the step
  // that failed (1 .. 5).
  int lese_text(const std::string& text) {
    igestest::schreibe(dir_ / "in.igs", text);
    return lese_datei(dir_ / "in.igs");
  }
  int lese_datei(const std::filesystem::path& p) {
    oeffne(p);
    return readsteps::read_iges_steps();
  }

  // Opens the five section files of an outbound run.
  void schreib_anfang() {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    for (DTEI_DATEI* d : {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term}) ASSERT_TRUE(d->open("w"));
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
    sse001_slots_init();
  }
  // Global, Start and Terminate, then the parts joined into `out`.
  void schreib_ende(const std::filesystem::path& out) {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    dn.zuor_verz = dir_.string();
    igestest::schreibe(dir_ / "startsection.txt", ".TEXT.\nWritten by a test.\n");
    stt810_vorb_glob_sect();
    IGES_GLOB_STRC.max_coord = 1000.0;
    ASSERT_EQ(gte100_ezge_glob_sect(), 0);
    ASSERT_EQ(sse100_ezge_strt_sect(), 0);
    ASSERT_EQ(gte200_ezge_term_sect(), 0);
    for (DTEI_DATEI* d : {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term}) d->close();
    auto list = dn.teil_list();
    ASSERT_EQ(scl200_FIL_con_cat_fil(list.data(), out.string().c_str()), 0);
  }

  std::vector<int> soehne(int row) const {
    std::vector<int> out;
    for (sohn_knot* s = IGES_ELEM_LIST[row].sohn_list; s; s = s->next)
      if (s->sohn > 0) out.push_back(s->sohn);
    return out;
  }

  std::vector<int> meldungen;
  std::filesystem::path dir_;

 private:
  int saved_mess_ = 0;
  int saved_mode_ = 0;
};
