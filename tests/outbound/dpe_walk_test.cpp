// The outbound walk: fetch and create per row, the status of each result,
// the directory entries and parameter records of the simple creators.
#include <gtest/gtest.h>

#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "hse_fixture.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_walk.h"

namespace {

using namespace hsetest;

class WalkTest : public HseTest {
 protected:
  void SetUp() override {
    HseTest::SetUp();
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

TEST(WalkStatus, ResultToStatus) {
  const std::pair<int, char> faelle[] = {{0, 'd'}, {-88, 'c'}, {-99, 'i'}, {-77, 'r'}, {-10, '\0'}, {-1, 'e'}, {5, 'e'}};
  for (auto [r, c] : faelle) EXPECT_EQ(dpe102_status_von(r), c) << r;
}

TEST(WalkStatus, StatusNumber) {
  struct Fall {
    int b, s, u, h;
    const char* text;
  };
  const Fall faelle[] = {{1, 3, 5, 2, "01030502"}, {1, 7, 5, 2, "01000502"}, {1, 0, 1, 1, "01000101"},
                         {2, 0, 6, 3, "00000000"}};
  for (const Fall& f : faelle) {
    STATUS st;
    st.set(f.b, f.s, f.u, f.h);
    char text[9] = {};
    dpe850_ezge_stat_flag(&st, text);
    EXPECT_STREQ(text, f.text);
  }
}

TEST_F(WalkTest, IgesRowsAndTheirStatus) {
  const std::string f = kopf() + line(1, 0, 0, 10, 10, "5.0") + circle(2, 5, 5, 2) + point(3, 3, 4) +
                        "@layer 4 L1\n#visible\n" +                                    // no conversion yet
                        "@line 5\n#visible\n#1 0 0 0 a\n#0\n#bad\n#1\n#1\n#0\n#1\n#1\n" +  // unreadable
                        "@line 6\n#deleted\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n#0.0\n#1\n#1\n";   // blanked
  ASSERT_EQ(seed(f), 0);
  IGES_BLAN_ART = 0;
  meldungen.clear();
  ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
  const std::pair<const char*, char> status[] = {{"line 1", 'd'}, {"circle 2", 'd'}, {"point 3", 'd'},
                                                 {"layer 4", 'e'}, {"line 5", 'e'},   {"line 6", 'i'}};
  for (auto [satz, c] : status) EXPECT_EQ(IGES_ELEM_LIST[row_of(f, satz)].status, c) << satz;
  // 790 for the row without a creator and for the unreadable record (after its 1000).
  std::vector<int> m = meldungen;
  std::sort(m.begin(), m.end());
  EXPECT_EQ(m, (std::vector<int>{790, 790, 1000}));

  const std::string p = gelesen(DTEI_NAME_STRC.parm);
  const std::string d = gelesen(DTEI_NAME_STRC.dirc);
  const IGES_LIST& l = IGES_ELEM_LIST[row_of(f, "line 1")];
  char pl[96];
  std::snprintf(pl, sizeof pl, "%-64s%8dP", "110,0.0D+000,0.0D+000,0.0D+000,1.0D+001,1.0D+001,0.0D+000,0,0;",
                l.dirc_entr.seq1);
  EXPECT_NE(p.find(pl), std::string::npos) << p;
  const IGES_LIST& k = IGES_ELEM_LIST[row_of(f, "circle 2")];
  std::snprintf(pl, sizeof pl, "%-64s%8dP", "100,0.0D+000,5.0D+000,5.0D+000,7.0D+000,5.0D+000,7.0D+000,",
                k.dirc_entr.seq1);
  EXPECT_NE(p.find(pl), std::string::npos) << p;
  EXPECT_EQ(l.dirc_entr.level, 1);
  EXPECT_EQ(k.dirc_entr.level, 2);
  EXPECT_STREQ(l.dirc_entr.status, "00000001");
  EXPECT_STREQ(l.dirc_entr.label, "LINE    ");
  EXPECT_EQ(d.size(), 3u * 2 * 81);  // three entities, two lines each
  EXPECT_NE(EFFK_MODE, 0);
}

TEST_F(WalkTest, CreatorsOfTheIgesTable) {
  ldv060_vorb_ldst_vars();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(4), 0);
  for (int i = 0; i < 3; ++i) ldv125_get_next_free_index();
  SECT_ZEIL& z = SECT_ZEIL_STRC;
  // A point of line form 0: font 1, blanked.
  IGES_ELEM_LIST[1].iges_type = 116;
  IGES_PNKT pt;
  pt.attr.line_form = 0;
  ASSERT_EQ(dpe200_ezge_pnkt(1, 0, pt, z), 0);
  EXPECT_EQ(IGES_ELEM_LIST[1].dirc_entr.line_font, 1);
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.status, "01000001");
  // Copious data of a row of another type: written type 106, form 1.
  IGES_ELEM_LIST[2].iges_type = 230;
  IGES_ELEM_LIST[2].form = 11;
  IGES_COPD c;
  c.ip = 1;
  c.pnkt = {PUNKT(0, 0, 0), PUNKT(1, 0, 0)};
  c.zusa_ptr = {5};
  ASSERT_EQ(dpe710_ezge_copd(2, 0, c, z), 0);
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_type, 106);
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_form, 1);
  EXPECT_EQ(IGES_ELEM_LIST[2].dirc_entr.form, 11);
  EXPECT_TRUE(c.zusa_ptr.empty());
  EXPECT_STREQ(IGES_ELEM_LIST[2].dirc_entr.status, "00000100");
  // A conic after its matrix, which it points to.
  IGES_ELEM_LIST[3].iges_type = 104;
  IGES_ELEM_LIST[3].form = 1;
  IGES_ELBG e;
  e.A = 1;
  e.C = 1;
  e.F = -1;
  IGES_TRMT t;
  ASSERT_EQ(dpe105_ezge_elbg_mit_trmt(3, 0, e, t, z), 0);
  const int trmt_row = KNOT_ANZL;
  EXPECT_EQ(IGES_ELEM_LIST[trmt_row].iges_type, 124);
  EXPECT_EQ(IGES_ELEM_LIST[trmt_row].status, 'd');
  EXPECT_STREQ(IGES_ELEM_LIST[trmt_row].dirc_entr.label, "TRFOMATR");
  EXPECT_EQ(IGES_ELEM_LIST[3].dirc_entr.trmt, IGES_ELEM_LIST[trmt_row].dirc_entr.seq1);
  EXPECT_EQ(IGES_ELEM_LIST[3].dirc_entr.form, 1);
}

TEST_F(WalkTest, KindsWithoutDxfEntity) {
  SYST_MODE = MODE_OUTBOUND | 0x400e;
  ldv060_vorb_ldst_vars();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(3), 0);
  const int r = ldv125_get_next_free_index();
  IGES_ELEM_LIST[r].iges_type = 112;
  IGES_ELEM_LIST[r].elem = std::make_unique<IGES_SPLI>();
  meldungen.clear();
  ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
  EXPECT_EQ(IGES_ELEM_LIST[r].status, 'i');
  EXPECT_EQ(meldungen, std::vector<int>{7203});
}

}  // namespace
