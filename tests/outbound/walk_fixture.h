// The outbound walk's tests: an export file seeded into the table, the
// IGES directory and parameter sections written to scratch files.
#pragma once

#include <cstdio>
#include <string>

#include "hse_fixture.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "outbound/dpe_ausgabe.h"

class WalkTest : public HseTest {
 protected:
  void SetUp() override {
    HseTest::SetUp();
    // The built-in output of the mode word, whatever an earlier test
    // installed.
    dpe011_setz_ausgabe(nullptr);
    saved_blan_ = IGES_BLAN_ART;
    IGES_BLAN_ART = 1;
    DTEI_NAME& dn = DTEI_NAME_STRC;
    dn.dirc.name = (dir_ / "d.tmp").string();
    dn.parm.name = (dir_ / "p.tmp").string();
    ASSERT_TRUE(dn.dirc.open("w+"));
    ASSERT_TRUE(dn.parm.open("w+"));
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
  }
  void TearDown() override {
    DTEI_NAME_STRC.dirc.close();
    DTEI_NAME_STRC.parm.close();
    IGES_BLAN_ART = saved_blan_;
    HseTest::TearDown();
  }
  std::string gelesen(DTEI_DATEI& d) {
    std::fflush(d.fp);
    std::rewind(d.fp);
    std::string s;
    char b[4096];
    std::size_t n;
    while ((n = std::fread(b, 1, sizeof b, d.fp)) > 0) s.append(b, n);
    return s;
  }
  // Row of a record.
  int row_of(const std::string& f, const std::string& satz) {
    int r = 0;
    EXPECT_EQ(ldv160_hole_indx(posi_of(f, satz), 1, KNOT_ANZL, &r), 0) << satz;
    return r;
  }
  int saved_blan_ = 1;
};
