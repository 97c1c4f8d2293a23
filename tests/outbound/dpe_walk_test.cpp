// The outbound walk: fetch and create per row, the status of each result,
// the directory entries and parameter records of the simple creators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "walk_fixture.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_walk.h"

namespace {

using namespace hsetest;

TEST(WalkStatus, ResultToStatus) {
  // Any result without a meaning of its own is an error, whether negative (-1) or positive (5).
  // The exception is -10, which yields '\0' instead of a status letter.
  const std::pair<int, char> faelle[] = {{0, 'd'}, {-88, 'c'}, {-99, 'i'}, {-77, 'r'}, {-10, '\0'}, {-1, 'e'}, {5, 'e'}};
  for (auto [r, c] : faelle) EXPECT_EQ(dpe102_status_von(r), c) << r;
}

TEST(WalkStatus, StatusNumber) {
  struct Fall {
    int b, s, u, h;
    const char* text;
  };
  // Each of b, s, u and h fills one pair of digits. In the second row s = 7 is out of range, so
  // only its pair turns into 00 and the other three stand; in the last row b = 2, u = 6 and h = 3
  // all come out as 00.
  const Fall faelle[] = {{1, 3, 5, 2, "01030502"}, {1, 7, 5, 2, "01000502"}, {1, 0, 1, 1, "01000101"},
                         {2, 0, 6, 3, "00000000"}};
  for (const Fall& f : faelle) {
    STATUS st;
    st.set(f.b, f.s, f.u, f.h);
    // Eight digits and the terminator; zeroing the array keeps the text terminated even if the
    // call writes the digits alone.
    char text[9] = {};
    dpe850_ezge_stat_flag(&st, text);
    EXPECT_STREQ(text, f.text);
  }
}

TEST_F(WalkTest, IgesRowsAndTheirStatus) {
  const std::string f = kopf() + line(1, 0, 0, 10, 10, "5.0") + circle(2, 5, 5, 2) + point(3, 3, 4) +
                        "@layer 4 L1\n#visible\n" +                                    // nothing to write: done
                        "@line 5\n#visible\n#1 0 0 0 a\n#0\n#bad\n#1\n#1\n#0\n#1\n#1\n" +  // unreadable
                        "@line 6\n#deleted\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n#0.0\n#1\n#1\n";   // blanked
  ASSERT_EQ(seed(f), 0);
  IGES_BLAN_ART = 0;
  meldungen.clear();
  ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
  const std::pair<const char*, char> status[] = {{"line 1", 'd'}, {"circle 2", 'd'}, {"point 3", 'd'},
                                                 {"layer 4", 'd'}, {"line 5", 'e'},   {"line 6", 'i'}};
  for (auto [satz, c] : status) EXPECT_EQ(IGES_ELEM_LIST[row_of(f, satz)].status, c) << satz;
  // 790 for the unreadable record (after its 1000).
  std::vector<int> m = meldungen;
  // Sorted so that the check depends on which messages came and not on their order: 1000 is raised
  // first but stands last here.
  std::sort(m.begin(), m.end());
  EXPECT_EQ(m, (std::vector<int>{790, 1000}));

  const std::string p = gelesen(DTEI_NAME_STRC.parm);
  const std::string d = gelesen(DTEI_NAME_STRC.dirc);
  const IGES_LIST& l = IGES_ELEM_LIST[row_of(f, "line 1")];
  // An IGES parameter line holds data in columns 1 to 64, the directory entry's number
  // right-aligned up to column 72, then 'P'. The search text stops at the 'P', so the line's own
  // sequence number need not be known.
  char pl[96];
  std::snprintf(pl, sizeof pl, "%-64s%8dP", "110,0.0D+000,0.0D+000,0.0D+000,1.0D+001,1.0D+001,0.0D+000,0,0;",
                l.dirc_entr.seq1);
  EXPECT_NE(p.find(pl), std::string::npos) << p;
  const IGES_LIST& k = IGES_ELEM_LIST[row_of(f, "circle 2")];
  // Centre (5,5) and radius 2 give the start (7,5), which is also the end. The text stops after
  // the end's x because 58 characters are used by then and the 9 of the last y would pass column
  // 64, so it moves to the next line.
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
  // Rows 1 to 3 are taken up front and filled by hand, as no walk runs here. The row that the
  // conic's matrix adds later is then the last one, found at KNOT_ANZL.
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
  // The type and form actually written are kept apart from the row's own: ersz_form is 1 while the
  // directory entry still carries form 11.
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_type, 106);
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_form, 1);
  EXPECT_EQ(IGES_ELEM_LIST[2].dirc_entr.form, 11);
  // The creator changes its argument: the pointer 5 put in above is gone after the call, so a
  // caller that still needs the list must keep a copy.
  EXPECT_TRUE(c.zusa_ptr.empty());
  EXPECT_STREQ(IGES_ELEM_LIST[2].dirc_entr.status, "00000100");
  // A conic after its matrix, which it points to.
  IGES_ELEM_LIST[3].iges_type = 104;
  IGES_ELEM_LIST[3].form = 1;
  IGES_ELBG e;
  // A = 1, C = 1, F = -1 is the unit circle x² + y² - 1 = 0.
  e.A = 1;
  e.C = 1;
  e.F = -1;
  IGES_TRMT t;
  ASSERT_EQ(dpe105_ezge_elbg_mit_trmt(3, 0, e, t, z), 0);
  const int trmt_row = KNOT_ANZL;
  EXPECT_EQ(IGES_ELEM_LIST[trmt_row].iges_type, 124);
  // The creator itself has to mark the matrix row as done, since that row comes into being inside
  // the call.
  EXPECT_EQ(IGES_ELEM_LIST[trmt_row].status, 'd');
  EXPECT_STREQ(IGES_ELEM_LIST[trmt_row].dirc_entr.label, "TRFOMATR");
  // This is why the matrix goes first: its directory number must be known when the conic's entry
  // is filled.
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
  // A kind that cannot be written does not fail the walk: it still returns 0, and the row ends as
  // 'i' with message 7203 instead of 'e'.
  ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
  EXPECT_EQ(IGES_ELEM_LIST[r].status, 'i');
  EXPECT_EQ(meldungen, std::vector<int>{7203});
}

// An area with its own contour (one side blanked), an area of two sides
// that do not close, and a blanked line of its own, at each level: PLUS
// writes sectioned areas over contours, B1 groups, G1 alone leaves the
// areas out and writes their contours and curves.
TEST_F(WalkTest, AreasAndContoursByLevel) {
  auto seite = [](const std::string& id, const char* wort, double x1, double y1, double x2, double y2) {
    char b[256];
    std::snprintf(b, sizeof b, "@line %s\n#%s\n#1 255 0 0 red\n#%g\n#%g\n#%g\n#%g\n#0.0\n#1\n#0.29\n", id.c_str(),
                  wort, x1, y1, x2, y2);
    return std::string(b);
  };
  const std::string f = kopf() + "@plane_part 40\n#visible\n#3\n#0.0\n#hatch_single\n#2.5\n#0.5\n" +
                        "@contour_part 40.1\n#visible\n#1 0 0 0 a\n#0.0\n#inside\n" +
                        seite("40.1.1", "visible", 0, 0, 4, 0) + seite("40.1.2", "deleted", 4, 0, 0, 0) +
                        "@plane_part 50\n#visible\n#3\n#0.0\n#hatch_cross\n#1\n#0\n" +
                        seite("50.1", "visible", 9, 0, 9, 5) + seite("50.2", "visible", 9, 5, 7, 7) +
                        seite("9", "deleted", 1, 1, 2, 2);
  struct Fall {
    int mode;
    char area, contour, blanked_side, alone;
    int groups, areas, contours;
  };
  // Area 50 has no contour record, so its second 102 appears only at 0x1C, where its sides are
  // chained. At 0xC both areas become 402 groups, and the one 102 left is contour 40.1.
  const Fall faelle[] = {{0x1C, 'd', 'd', 'd', 'i', 0, 2, 2}, {0xC, 'c', 'd', 'd', 'i', 2, 0, 1}, {0x4, 'i', 'd', 'd', 'i', 0, 0, 1}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.mode);
    SYST_MODE = MODE_OUTBOUND | c.mode;
    ASSERT_EQ(seed(f), 0);
    std::map<std::string, int> rows;
    for (const char* s : {"plane_part 40", "contour_part 40.1", "line 40.1.1", "line 40.1.2", "line 50.1", "line 50.2", "line 9"})
      rows[s] = row_of(f, s);
    // The three walks share global state, so the section lines and the filler are set up anew for
    // each mode.
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
    IGES_BLAN_ART = 0;
    meldungen.clear();
    // Remembers where the parameter file ends before the walk, so that only records of this mode
    // are counted below; ftell gives the end only after the seek.
    std::fseek(DTEI_NAME_STRC.parm.fp, 0, SEEK_END);
    const long p0 = std::ftell(DTEI_NAME_STRC.parm.fp);
    ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
    EXPECT_EQ(IGES_ELEM_LIST[rows["plane_part 40"]].status, c.area);
    EXPECT_EQ(IGES_ELEM_LIST[rows["contour_part 40.1"]].status, c.contour);
    EXPECT_EQ(IGES_ELEM_LIST[rows["line 40.1.2"]].status, c.blanked_side);
    EXPECT_EQ(IGES_ELEM_LIST[rows["line 9"]].status, c.alone);
    for (const char* s : {"line 40.1.1", "line 50.1", "line 50.2"})
      EXPECT_EQ(IGES_ELEM_LIST[rows[s]].status, 'd') << s;
    std::string p = gelesen(DTEI_NAME_STRC.parm).substr(static_cast<std::size_t>(p0));
    // Counts a type number only at the start of a line, because the same digits and comma can also
    // occur inside a record, for instance as a pointer.
    auto zaehle = [&](const std::string& w) {
      int n = 0;
      for (std::size_t i = p.find(w); i != std::string::npos; i = p.find(w, i + 1))
        if (i == 0 || p[i - 1] == '\n') ++n;
      return n;
    };
    EXPECT_EQ(zaehle("402,"), c.groups);
    EXPECT_EQ(zaehle("230,"), c.areas);
    EXPECT_EQ(zaehle("102,"), c.contours);
    // The open chain of area 50 is reported at PLUS only.
    EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 7207), c.mode == 0x1C ? 1 : 0);
    // The side code of the contour is its structure field.
    EXPECT_EQ(IGES_ELEM_LIST[rows["contour_part 40.1"]].dirc_entr.struktur, 2);
  }
}

}  // namespace
