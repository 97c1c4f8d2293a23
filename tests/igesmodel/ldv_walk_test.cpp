/*
 * Builds small element tables by hand, links rows as fathers and sons, and checks in which order
 * the walks give out rows, which codes end them and that they end on broken links. Rows count from
 * 1; tabelle takes their entity types and verbinde(a, b) makes b a son of a. Several walks
 * remember their place between calls, and the search for a father relies on notes left by the son
 * walk, so the order of calls inside a test matters. Faults in pointers show up as message numbers
 * in meldungen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "driver/stt_switches.h"
#include "ldv_fixture.h"

namespace {

// Rows in the order the hierarchical walk hands them out; each row is
// finished on its own after it was handed out, as a converter does.
std::vector<int> hierarchisch(bool finish = true) {
  std::vector<int> out;
  int row = 0, id = 0, number = 0;
  // The three variables live outside the loop and go back in unchanged; 0 means a row was handed
  // out, -1 that none is left.
  while (ldv005_ezge_hier_ldst(&row, &id, &number) == 0) {
    out.push_back(row);
    if (finish) ldv701_setz_stat_flag(row, 'd');
    // Stops after 101 rows, so a walk that never ends fails the comparison instead of hanging the
    // test.
    if (out.size() > 100) break;
  }
  return out;
}

TEST_F(LdvTest, HierarchicalOrderByStage) {
  tabelle({110, 124});
  // Row 2 is a matrix and is not handed out.
  EXPECT_EQ(hierarchisch(), std::vector<int>{1});
  int row = 0, id = 0, number = 0;
  EXPECT_EQ(ldv005_ezge_hier_ldst(&row, &id, &number), -1);
  EXPECT_EQ(row, -1);

  // 1 composite curve holding 2 composite curve holding 3 line; 4 group
  // of form 13, 5 group, 6 layer row.
  tabelle({102, 102, 110, 402, 402, 8888});
  verbinde(1, 2);
  verbinde(2, 3);
  // The form stands both in the directory entry and in the row itself, and the two are kept equal
  // here.
  IGES_ELEM_LIST[4].dirc_entr.form = 13;
  IGES_ELEM_LIST[4].form = 13;
  verbinde(5, 3);
  // Row 3 is a son of both 2 and 5, yet it comes once and last, after its fathers. The form 13
  // group 4 falls between the outer composite curve 1 and the inner one 2.
  EXPECT_EQ(hierarchisch(), (std::vector<int>{6, 5, 1, 4, 2, 3}));
}

TEST_F(LdvTest, WalkOutputsAndResumingWithinAStage) {
  tabelle({402, 402, 110});
  int row = 0, id = 0, number = 0;
  ASSERT_EQ(ldv005_ezge_hier_ldst(&row, &id, &number), 0);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(number, 1);  // inbound: the directory pointer 2 row - 1
  // Row 1 is still unfinished here, yet the walk moves on to row 2 because it resumes behind the
  // row it gave last.
  ASSERT_EQ(ldv005_ezge_hier_ldst(&row, &id, &number), 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(number, 3);

  SYST_MODE = MODE_OUTBOUND;
  IGES_ELEM_LIST[3].velm_numm = 4711;
  ldv061_init_merk_posi();
  // After the reset, rows 1 and 2 must be marked finished for the next call to reach row 3.
  ldv701_setz_stat_flag(1, 'd');
  ldv701_setz_stat_flag(2, 'd');
  ASSERT_EQ(ldv005_ezge_hier_ldst(&row, &id, &number), 0);
  EXPECT_EQ(row, 3);
  // Outbound, number carries the entity type and id the element number, not a directory pointer.
  EXPECT_EQ(number, 110);
  EXPECT_EQ(id, 4711);
}

TEST_F(LdvTest, SonWalkEndCodes) {
  tabelle({402, 110, 110, 402, 110});
  verbinde(1, 2);
  verbinde(1, 3);
  // Just the forward link is stored, so row 5 knows nothing of its father 4.
  ASSERT_EQ(ldv846_spch_refz_datn(4, 5, 'f'), 0);  // a father-less group
  ldv846_spch_refz_datn(4, 0, 'f');                 // and an empty pointer
  verbinde(1, 4);
  int id = 0, number = 0, son = 0;
  EXPECT_EQ(ldv011_hole_next_abhg(2, &id, &number, &son), -3);
  std::vector<int> got;
  int r;
  while ((r = ldv011_hole_next_abhg(1, &id, &number, &son)) == 0) {
    got.push_back(son);
    // The walk notes in the son from which father it was reached.
    EXPECT_EQ(IGES_ELEM_LIST[son].vatr_posi->vatr, 1);
  }
  EXPECT_EQ(got, (std::vector<int>{4, 2, 3}));  // the group first by priority
  // A list that runs out gives -1 for row 1, which has no father, but -2 below for row 4, which
  // has one. Row 2 without sons gave -3.
  EXPECT_EQ(r, -1);
  EXPECT_EQ(ldv011_hole_next_abhg(4, &id, &number, &son), 0);
  EXPECT_EQ(son, 5);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(ldv011_hole_next_abhg(4, &id, &number, &son), -2);  // -3 skipped; 4 has a father
}

TEST_F(LdvTest, SonsAndFathersOfAType) {
  tabelle({402, 110, 100, 110, 110, 216, 214, 110});
  for (int s : {2, 3, 4, 5}) verbinde(1, s);
  EXPECT_EQ(ldv020_get_sohn_of_type(1, 100), 3);
  EXPECT_EQ(ldv020_get_sohn_of_type(1, 126), 0);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(ldv021_get_next_sohn_of_type(1, 110));
  // Row 3 is skipped as a circle; the 0 marks the end, and the call after it starts over at row 2.
  EXPECT_EQ(got, (std::vector<int>{2, 4, 5, 0, 2}));

  // 8 reached through 7 reached through the dimension 6.
  verbinde(6, 7);
  verbinde(7, 8);
  int id = 0, number = 0, son = 0;
  // These two calls note 6 as father of 7 and 7 as father of 8, the trail that the search upwards
  // follows.
  ldv011_hole_next_abhg(6, &id, &number, &son);
  ldv011_hole_next_abhg(7, &id, &number, &son);
  // No row has type 444; it matches the dimension in row 6, of type 216.
  EXPECT_EQ(ldv401_get_vater_of_type(8, 444), 6);
  EXPECT_EQ(ldv401_get_vater_of_type(8, 214), 7);
  EXPECT_EQ(ldv401_get_vater_of_type(8, 402), 0);
}

TEST_F(LdvTest, SubfigureDefinitionsDepthFirst) {
  // 1 drawing-like group: sons 2 (group holding 308 row 3 and 308 row 4) and 308 row 5.
  tabelle({402, 402, 308, 308, 308, 110});
  verbinde(1, 2);
  verbinde(2, 3);
  verbinde(2, 4);
  verbinde(1, 5);
  verbinde(3, 6);
  std::vector<int> got;
  int zero = 0, number = 0, found = 0;
  while (ldv012_hole_next_utbi(1, &zero, &number, &found) == 0) got.push_back(found);
  // The line in row 6 is no definition and stays out, though it hangs below row 3.
  EXPECT_EQ(got, (std::vector<int>{5, 3, 4}));  // 308 sorts before 402
}

TEST_F(LdvTest, StatusOnSubtreesAndAllRows) {
  tabelle({402, 110, 110, 308, 110, 124});
  verbinde(1, 2);
  verbinde(1, 3);
  verbinde(4, 5);
  ldv701_setz_stat_flag(3, 'd');
  // An 'e' leaves the finished row 3 alone, while the 'w' further down overwrites its 'd'.
  ldv200_setz_reku_fehl(1, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'd');
  ldv200_setz_reku_fehl(1, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'w');

  // Sets the sons without the row itself; ldv251_setz_done includes the row.
  ldv252_setz_sohn_done(1, 'i');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'i');
  ldv251_setz_done(1, 'o');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'o');

  IGES_UBIS_ART = 0;
  ldv201_set_stat_all('x');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'x');
  EXPECT_EQ(IGES_ELEM_LIST[4].status, 'w');  // subfigure definition
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'w');  // inside it
  EXPECT_EQ(IGES_ELEM_LIST[6].status, 'w');  // matrix
  IGES_UBIS_ART = 2;
  ldv201_set_stat_all('x');
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'x');
  // The switch is global and would otherwise carry over into later tests.
  IGES_UBIS_ART = 0;
}

TEST_F(LdvTest, MatrixChainOutermostFirst) {
  // 1 line -> matrix 2 -> matrix 3 (given negative) -> none.
  tabelle({110, 124, 124, 110});
  // Directory pointers are odd: 3 means row (3 + 1) / 2 = 2, and -5 means row 3 once the sign is
  // dropped. The negative one is reported as 441 but still followed.
  IGES_ELEM_LIST[1].dirc_entr.trmt = 3;
  IGES_ELEM_LIST[2].dirc_entr.trmt = -5;
  trmt_list list;
  EXPECT_EQ(ldv500_hole_abhg_trmt(1, &list), 0);
  EXPECT_EQ(list, (std::vector<int>{3, 2}));
  EXPECT_EQ(meldungen, std::vector<int>{441});

  // Row 4 is a line; rows 50 and beyond do not exist.
  const std::pair<int, int> broken[] = {{7, 442}, {99, 449}, {INT_MIN, 449}, {INT_MAX, 449}};
  for (auto [pointer, message] : broken) {
    meldungen.clear();
    list.clear();
    IGES_ELEM_LIST[1].dirc_entr.trmt = pointer;
    EXPECT_EQ(ldv500_hole_abhg_trmt(1, &list), -1);
    EXPECT_EQ(meldungen, std::vector<int>{message});
  }
  EXPECT_EQ(ldv500_hole_abhg_trmt(-1, &list), -1);
}

TEST_F(LdvTest, EveryWalkEndsOnCycles) {
  // 1 and 2 are each other's father and son; matrices 3 and 4 point at each other.
  tabelle({402, 402, 124, 124, 110});
  verbinde(1, 2);
  verbinde(2, 1);
  verbinde(2, 5);
  // 1 says that no father of the type was found, 0 that there is one.
  EXPECT_EQ(ldv001_ncht_abhg_elem(5, 308), 1);
  EXPECT_EQ(ldv001_ncht_abhg_elem(5, 402), 0);
  ldv200_setz_reku_fehl(1, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'e');
  int zero = 0, number = 0, found = 0;
  EXPECT_EQ(ldv012_hole_next_utbi(1, &zero, &number, &found), -1);
  int id = 0, son = 0;
  ldv011_hole_next_abhg(1, &id, &number, &son);
  ldv011_hole_next_abhg(2, &id, &number, &son);
  EXPECT_EQ(ldv401_get_vater_of_type(1, 308), 0);

  IGES_ELEM_LIST[3].dirc_entr.trmt = 7;
  IGES_ELEM_LIST[4].dirc_entr.trmt = 5;
  // Row 5 enters at matrix 3, which leads to 4 and back to 3. The repeat gives message 448, and
  // the matrices gathered so far stay in the list.
  IGES_ELEM_LIST[5].dirc_entr.trmt = 5;
  trmt_list list;
  meldungen.clear();
  EXPECT_EQ(ldv500_hole_abhg_trmt(5, &list), -1);
  EXPECT_EQ(meldungen, std::vector<int>{448});
  EXPECT_EQ(list, (std::vector<int>{4, 3}));

  ldv201_set_stat_all('w');
  std::vector<int> all = hierarchisch();
  EXPECT_EQ(all.size(), 3u);  // 1, 2, 5; the matrices are never handed out
}

TEST_F(LdvTest, DirectoryPointerCheck) {
  DIRC_ENTR d;
  for (int ok : {0, 1, 7}) EXPECT_EQ(ldv844_setz_dirc_strc(ok, &d), 0) << ok;
  // Even and negative pointers are refused, with one message 430 each; 0 stands for no pointer and
  // passes.
  for (int bad : {2, -3}) EXPECT_EQ(ldv844_setz_dirc_strc(bad, &d), -1) << bad;
  EXPECT_EQ(meldungen, (std::vector<int>{430, 430}));
}

}  // namespace

namespace {
// Broken files: random links with cycles and self-links, matrix pointers
// anywhere. Every walk must end and stay inside the table.
TEST_F(LdvTest, RandomBrokenLinksAllWalksEnd) {
  const int types[] = {402, 308, 408, 102, 110, 124, 216, 406, 230, 100};
  // The fixed seed repeats the same tables in each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    const int n = 40;
    std::vector<int> t;
    for (int i = 0; i < n; ++i) t.push_back(types[rng() % std::size(types)]);
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(n), 0);
    for (int i = 1; i <= n; ++i) {
      ldv125_get_next_free_index();
      IGES_ELEM_LIST[i].iges_type = t[i - 1];
      // Gives -30 to 89: negative, zero and even pointers, and odd ones up to row 45, beyond the
      // 40 rows.
      IGES_ELEM_LIST[i].dirc_entr.trmt = static_cast<int>(rng() % 120) - 30;
    }
    for (int k = 0; k < 80; ++k) {
      // Both ends may be the same row, and a pair may come up twice.
      const int a = 1 + rng() % n, b = 1 + rng() % n;
      ldv846_spch_refz_datn(a, b, 'f');
      ldv846_spch_refz_datn(b, a, 'b');
    }
    int row = 0, id = 0, number = 0, son = 0, calls = 0;
    while (ldv005_ezge_hier_ldst(&row, &id, &number) == 0 && ++calls < 10 * n) {
      int sons = 0;
      while (ldv011_hole_next_abhg(row, &id, &number, &son) == 0) ASSERT_LT(++sons, 200);
      int defs = 0;
      while (ldv012_hole_next_utbi(row, &id, &number, &son) == 0) ASSERT_LT(++defs, 200);
      // About a third of the rows finish their sons along with them, so the outer walk also meets
      // rows closed ahead of their turn.
      if (rng() % 3 == 0) ldv251_setz_done(row, 'd');
      else ldv701_setz_stat_flag(row, 'd');
    }
    EXPECT_LT(calls, 10 * n);
    for (int r = 1; r <= n; ++r) {
      trmt_list list;
      ldv500_hole_abhg_trmt(r, &list);
      EXPECT_LE(list.size(), static_cast<std::size_t>(n));
      ldv401_get_vater_of_type(r, 444);
      ldv001_ncht_abhg_elem(r, 308);
    }
    ldv200_setz_reku_fehl(1, 'w');
    ldv201_set_stat_all('w');
  }
}
}  // namespace
