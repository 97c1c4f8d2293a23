// Export files written by the tests, read through the real reader into a
// fresh entity table; the numbers of the messages reported are collected.
#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "igesmodel/ldv_fixture.h"
#include "igesmodel/ldv_seed.h"
#include "outbound/hse_id_index.h"
#include "outbound/hse_reader.h"
#include "test_support.h"

// Points compared exactly, printed as their coordinates.
inline bool operator==(const PUNKT& a, const PUNKT& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline void PrintTo(const PUNKT& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

namespace hsetest {

// Records of an export file (version 0 unless said otherwise).
inline std::string kopf(const std::string& z_werte = "#0.0\n#5.0\n", int n = 2) {
  return "@general 1\n#-10\n#-10\n#100\n#100\n#" + std::to_string(n) + "\n" + z_werte;
}
inline std::string line(int id, double x1, double y1, double x2, double y2, const std::string& z = "0.0",
                        const std::string& farbe = "1 255 0 0 red") {
  char b[512];
  std::snprintf(b, sizeof b, "@line %d\n#visible\n#%s\n#%g\n#%g\n#%g\n#%g\n#%s\n#1\n#0.29\n", id, farbe.c_str(), x1, y1,
                x2, y2, z.c_str());
  return b;
}
inline std::string circle(int id, double cx, double cy, double r, const std::string& z = "0.0") {
  char b[512];
  std::snprintf(b, sizeof b, "@circle %d\n#visible\n#3 0 255 0 green\n#%g\n#%g\n#%g\n#+\n#cir\n#%s\n#1\n#0.5\n", id, cx,
                cy, r, z.c_str());
  return b;
}
inline std::string arc(int id, double cx, double cy, double r, double sx, double sy, double ex, double ey,
                       char sense = '+', const std::string& z = "0.0") {
  char b[512];
  std::snprintf(b, sizeof b,
                "@circle %d\n#visible\n#3 0 255 0 green\n#%g\n#%g\n#%g\n#%c\n#arc\n#%g\n#%g\n#%g\n#%g\n#%s\n#2\n#0.5\n",
                id, cx, cy, r, sense, sx, sy, ex, ey, z.c_str());
  return b;
}
inline std::string point(int id, double x, double y) {
  char b[256];
  std::snprintf(b, sizeof b, "@point %d\n#visible\n#2 0 0 255 blue\n#%g\n#%g\n", id, x, y);
  return b;
}

}  // namespace hsetest

class HseTest : public LdvTest {
 protected:
  void SetUp() override {
    LdvTest::SetUp();
    SYST_MODE = MODE_OUTBOUND | 0xC;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = testsupport::scratch_dir("hse_" + name);
    saved_ziel_ = ZIEL_DATEI_NAME;
  }
  void TearDown() override {
    dosfree_globals_hse_allg();
    ZIEL_DATEI_NAME = saved_ziel_;
    std::filesystem::remove_all(dir_);
    LdvTest::TearDown();
  }
  // Writes the export file and names it as the run's.
  void datei(const std::string& inhalt) {
    const auto p = dir_ / "in.exp";
    std::ofstream(p, std::ios::binary) << inhalt;
    ZIEL_DATEI_NAME = p.string();
  }
  // The driver's seeding of the table from the file: the seeding's result.
  int seed(const std::string& inhalt) {
    datei(inhalt);
    ldv060_vorb_ldst_vars();
    velm_elem_list list;
    if (int r = ldv050_ezge_temp_elem_list(&list); r != 0) return r;
    ldv120_hole_anzl_elem(&list, &KNOT_ANZL);
    if (ldv130_allc_lokl_datn_strc(KNOT_ANZL) != 0) return -1;
    return ldv140_ezge_lokl_datn_strc(&list);
  }
  // The record position of the record whose line begins with the text (the
  // keyword after its "@").
  long posi_of(const std::string& inhalt, const std::string& satz) const {
    const auto at = inhalt.find(satz);
    return at == std::string::npos ? 0 : static_cast<long>(inhalt.size() - at);
  }

  // Writes the file, reads its header and makes an empty table of four rows
  // for the fetchers; the messages so far are forgotten.
  void lies(const std::string& f) {
    text_ = f;
    datei(f);
    ASSERT_EQ(hse100_init_hole_velm_elem(), 0);
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(4), 0);
    meldungen.clear();
  }
  // Record position of a record of the file last read.
  long p(const std::string& satz) const { return posi_of(text_, satz); }

  std::filesystem::path dir_;
  std::string saved_ziel_;
  std::string text_;
};
