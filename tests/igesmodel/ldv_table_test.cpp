/*
 * Tests the entity table and the lists that connect its rows: growth, son and father links, row
 * status with its progress count, and the release of what a row owns. Rows start at 1, and a link
 * is entered on both sides, as a son in one row and a father in the other. Sons are kept by
 * priority, fathers with the newest first, and the nodes of both lists come from a store shared by
 * the whole table. The table, counters and operating mode are global, so each test builds its own
 * table and puts back whatever the fixture does not restore.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "igesmodel/chk_level.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_status.h"
#include "qxl/ses_stream.h"
#include "ldv_fixture.h"

namespace {

TEST_F(LdvTest, GrowthStepsAndNextRow) {
  ldv060_vorb_ldst_vars();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(2), 0);
  // Two rows need three places, because index 0 is not used for an entity.
  EXPECT_EQ(IGES_LIST_GROESSE, 3);
  EXPECT_EQ(ldv125_get_next_free_index(), 1);
  EXPECT_EQ(ldv125_get_next_free_index(), 2);
  EXPECT_EQ(IGES_LIST_GROESSE, 3);
  // Row 3 does not fit into three places, so the table first doubles to 6; a pointer or reference
  // to a row taken before such a call may no longer be valid.
  EXPECT_EQ(ldv125_get_next_free_index(), 3);
  EXPECT_EQ(IGES_LIST_GROESSE, 6);
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'w');
  EXPECT_EQ(KNOT_ANZL, 3);
  EXPECT_EQ(IGES_GESA_ANZ, 3);

  // Small tables double, as from 300 to 600, but a table of 600 grows by 500 to 1100. Asking for
  // one row less than the wanted size gives exactly that size as the start.
  for (auto [from, to] : {std::pair{600, 1100}, {300, 600}, {1, 2}}) {
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(from - 1), 0);
    ASSERT_EQ(ldv131_reallc_lokl_datn_strc(), 0);
    EXPECT_EQ(IGES_LIST_GROESSE, to) << from;
  }
}

TEST_F(LdvTest, FailedGrowthChangesNothing) {
  ldv060_vorb_ldst_vars();
  EXPECT_EQ(ldv125_get_next_free_index(), -1);  // no table: capacity 0 does not grow
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(1), 0);
  // One row means a table of 2 places, so row 1 still fits. Row 2 would need 4 places, more than
  // the limit of 3, and the refusal leaves counters, size and contents as they were.
  LDV_STATE.zeilen_grenze = 3;
  EXPECT_EQ(ldv125_get_next_free_index(), 1);
  IGES_ELEM_LIST[1].iges_type = 110;
  EXPECT_EQ(ldv125_get_next_free_index(), -1);
  EXPECT_EQ(IGES_ELEM_ANZ, 1);
  EXPECT_EQ(KNOT_ANZL, 1);
  EXPECT_EQ(IGES_LIST_GROESSE, 2);
  EXPECT_EQ(IGES_ELEM_LIST[1].iges_type, 110);
  LDV_STATE.zeilen_grenze = 1000;
  // A refused allocation, unlike refused growth, leaves no table behind: the size is 0 afterwards.
  EXPECT_EQ(ldv130_allc_lokl_datn_strc(5000), -1);
  EXPECT_EQ(IGES_LIST_GROESSE, 0);
}

TEST_F(LdvTest, SonsInPriorityOrderEqualOnesInEntryOrder) {
  // Priorities inbound: 122 is 5, 110 is 99, 108 is 0.
  tabelle({402, 122, 110, 122, 108});
  for (int son : {2, 3, 4, 5}) verbinde(1, son);
  // Row 5 is linked last but has priority 0 and moves to the front. Rows 2 and 4 share priority 5
  // and keep their order of entry, and row 3 with 99 closes the list.
  EXPECT_EQ(soehne(1), (std::vector<int>{5, 2, 4, 3}));
  const IGES_LIST& z = IGES_ELEM_LIST[1];
  EXPECT_EQ(z.sohn_anzl, 4);
  // Both cursors stand on the first son after the insertions, even though that son was the last to
  // arrive.
  EXPECT_EQ(z.sohn_posi->sohn, 5);
  EXPECT_EQ(z.utbi_posi->sohn, 5);
  EXPECT_EQ(IGES_ELEM_LIST[2].vatr_list->vatr, 1);
  EXPECT_EQ(IGES_ELEM_LIST[2].vatr_posi->vatr, 1);

  // Son 0 is not refused as an index outside the table but entered as SOHN_LEER, with the lowest
  // rank, so it goes behind the real sons.
  ASSERT_EQ(ldv846_spch_refz_datn(1, 0, 'f'), 0);  // an empty pointer
  EXPECT_EQ(soehne(1).back(), SOHN_LEER);
  sohn_knot* last = z.sohn_list;
  while (last->next) last = last->next;
  EXPECT_EQ(last->prio, 99);
}

// The son order of a naive list that follows the insertion rules literally.
struct NaiveSons {
  std::vector<std::pair<int, int>> list;  // son, priority
  // A new son goes to the front only if its priority is strictly smaller than the first; otherwise
  // it passes the following sons up to the first larger one. The scan stops there even if an
  // unsorted entry behind it is smaller: adding 5 to 5, 99, 0 gives 5, 5, 99, 0.
  void sorted(int son, int prio) {
    if (list.empty() || prio < list.front().second) {
      list.insert(list.begin(), {son, prio});
      return;
    }
    auto it = list.begin() + 1;
    while (it != list.end() && it->second <= prio) ++it;
    list.insert(it, {son, prio});
  }
  std::vector<int> sons() const {
    std::vector<int> out;
    for (auto& [s, p] : list) out.push_back(s);
    return out;
  }
};

TEST_F(LdvTest, SortedAndUnsortedInsertionsMatchTheLiteralRule) {
  const int types[] = {108, 122, 110, 402, 308, 104, 112, 230, 216};
  // A fixed seed repeats the same lists on every run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> row_types{402};
    for (int i = 0; i < 40; ++i) row_types.push_back(types[rng() % std::size(types)]);
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(static_cast<int>(row_types.size())), 0);
    for (int t : row_types) IGES_ELEM_LIST[ldv125_get_next_free_index()].iges_type = t;
    NaiveSons naive;
    for (int son = 2; son <= 41; ++son) {
      const int prio = chk210_prio_kmpl(IGES_ELEM_LIST[son].iges_type, son);
      // Only odd rounds mix in unsorted entries, about one in five. Even rounds check the sorted
      // insertion alone, so a failure there points at the ordering itself.
      if (round % 2 && rng() % 5 == 0) {
        ASSERT_EQ(ldv847_write_sohn_nosort(1, son), 0);
        naive.list.push_back({son, prio});
      } else {
        ASSERT_EQ(ldv848_write_sohn_sort(1, son), 0);
        naive.sorted(son, prio);
      }
    }
    ASSERT_EQ(soehne(1), naive.sons()) << "round " << round;
  }
}

TEST_F(LdvTest, ReferenceCursorOfFirstAndLaterFathers) {
  tabelle({402, 402, 110});
  ASSERT_EQ(ldv848_write_sohn_sort(1, 3), 0);
  EXPECT_EQ(IGES_ELEM_LIST[3].vatr_posi, nullptr);  // first reference: cursor left alone
  ASSERT_EQ(ldv848_write_sohn_sort(2, 3), 0);
  EXPECT_EQ(IGES_ELEM_LIST[3].vatr_posi->vatr, 2);
  EXPECT_EQ(IGES_ELEM_LIST[3].vatr_anzl, 2);
  // Deleting row 3 as a son marks its nodes in both fathers instead of unlinking them. The lists
  // keep their length and sohn_anzl stays 1, so a walk over sons has to expect SOHN_GELOESCHT.
  ldv215_delete_sohn_vater(3);
  EXPECT_EQ(soehne(1), std::vector<int>{SOHN_GELOESCHT});
  EXPECT_EQ(soehne(2), std::vector<int>{SOHN_GELOESCHT});
  EXPECT_EQ(IGES_ELEM_LIST[1].sohn_anzl, 1);
}

TEST_F(LdvTest, FatherOfManyFathersIsFoundAsTheListGivesIt) {
  // A definition placed by many instances (a grid of cells): the node
  // naming a father is the newest one, before and after the list grows
  // past the size from which it is indexed.
  tabelle({308, 408, 408, 408, 408, 408, 408, 408, 408, 408, 408, 408, 408});
  // A plain walk from the head serves as the reference: the first hit is the newest node, because
  // fathers are added in front.
  auto in_der_liste = [](int son, int father) -> vatr_knot* {
    for (vatr_knot* v = IGES_ELEM_LIST[son].vatr_list; v; v = v->next)
      if (v->vatr == father) return v;
    return nullptr;
  };
  for (int runde = 0; runde < 3; ++runde) {
    // The step grows with each round: 12 links, then 6, then 4. Father 2 is linked in all three
    // rounds and father 3 only in the first, so the search meets both repeated and single fathers.
    for (int f = 2; f <= 13; f += 1 + runde) verbinde(f, 1);
    for (int f = 1; f <= 13; ++f) EXPECT_EQ(IGES_ELEM_LIST[1].vatr_von(f), in_der_liste(1, f)) << runde << " " << f;
  }
  EXPECT_EQ(IGES_ELEM_LIST[1].vatr_von(99), nullptr);
}

TEST_F(LdvTest, LinkIndicesOutsideTheTableAreRefused) {
  tabelle({402, 110});
  // The table has rows 1 and 2 only. A bad index on either side gives -1 and one message 975, and
  // neither list is touched.
  EXPECT_EQ(ldv846_spch_refz_datn(1, 3, 'f'), -1);
  EXPECT_EQ(ldv846_spch_refz_datn(-4, 2, 'f'), -1);
  EXPECT_EQ(ldv847_write_sohn_nosort(1, 99999), -1);
  EXPECT_EQ(ldv848_write_sohn_sort(7, 2), -1);
  EXPECT_EQ(meldungen, (std::vector<int>{975, 975, 975, 975}));
  EXPECT_EQ(IGES_ELEM_LIST[1].sohn_list, nullptr);
  EXPECT_EQ(IGES_ELEM_LIST[2].vatr_list, nullptr);
}

TEST_F(LdvTest, FinishingRowsCountsOnlyLeavingAPendingState) {
  tabelle({110, 110, 110});
  const int done = IGES_DONE_ANZ;
  // Waiting 'w' and 'r' are the pending states. Leaving them for a final one adds 1 to the count;
  // changing from 'd' to 'e' adds nothing, since the row was already counted, and going from 'w'
  // to 'r' finishes nothing.
  ldv701_setz_stat_flag(1, 'd');
  EXPECT_EQ(IGES_DONE_ANZ, done + 1);
  ldv701_setz_stat_flag(1, 'e');
  EXPECT_EQ(IGES_DONE_ANZ, done + 1);
  ldv701_setz_stat_flag(2, 'r');
  EXPECT_EQ(IGES_DONE_ANZ, done + 1);
  ldv701_setz_stat_flag(2, 'i');  // from 'r' counts
  EXPECT_EQ(IGES_DONE_ANZ, done + 2);
  // With this switch at 0 the status is still written but the finished count stands still.
  IGES_SET_DONE = 0;
  ldv701_setz_stat_flag(3, 'd');
  EXPECT_EQ(IGES_DONE_ANZ, done + 2);
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'd');
  IGES_SET_DONE = 1;
  // No total: no division, the row is still finished.
  IGES_GESA_ANZ = 0;
  IGES_ELEM_LIST[3].status = 'w';
  EXPECT_EQ(ldv701_setz_stat_flag(3, 'd'), 0);
}

TEST_F(LdvTest, ProgressLineNeverPassesHundred) {
  tabelle({110, 110});
  glob_qxl.open_memory();
  last_prozent = -1;
  qxl_statement_written = 1;
  // Five finished out of two rows is already 250 percent, so the display has to be capped at 100.
  IGES_DONE_ANZ = 5;  // rows finished once per view
  ldv701_setz_stat_flag(1, 'd');
  EXPECT_EQ(last_prozent, 100);
  // Without a total the share is 0, which never takes the display back.
  IGES_GESA_ANZ = 0;
  IGES_DONE_ANZ = 0;
  qxl_statement_written = 1;
  ldv701_setz_stat_flag(2, 'd');
  EXPECT_EQ(last_prozent, 100);
  // A single line in the stream shows that the second call, whose share was 0, wrote nothing.
  EXPECT_EQ(glob_qxl.text(), "show_status_percent (100)\n");
  glob_qxl.close();
  // The fixture does not restore these two globals, so they are set back here to keep later tests
  // independent.
  last_prozent = -1;
  qxl_statement_written = 0;
}

TEST_F(LdvTest, ConversionResultsBecomeStatus) {
  tabelle({110, 110, 110, 110, 110});
  const long warn = IGES_WARN_ANZ, err = IGES_ERRO_ANZ;
  // Each of these four results has a status of its own and passes without a counted message.
  const std::pair<int, char> cases[] = {{0, 'd'}, {-88, 'c'}, {-99, 'i'}, {-1, 'e'}};
  int row = 1;
  for (auto [result, status] : cases) {
    ldv700_setz_stat_return(row, result, "cee160");
    EXPECT_EQ(IGES_ELEM_LIST[row].status, status) << result;
    ++row;
  }
  EXPECT_TRUE(meldungen.empty());  // 790 is a continuation line: not counted
  EXPECT_EQ(IGES_WARN_ANZ, warn);
  // A result outside the four known ones also ends in 'e', but adds message 560. It counts as a
  // warning and leaves the error counter alone.
  ldv700_setz_stat_return(5, -5, "cee160");
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'e');
  EXPECT_EQ(meldungen, std::vector<int>{560});
  EXPECT_EQ(IGES_WARN_ANZ, warn + 1);
  EXPECT_EQ(IGES_ERRO_ANZ, err);
}

TEST_F(LdvTest, StatusDigitsOfTheDirectoryEntry) {
  // Each value takes two digits. The highest accepted here are 1, 3, 5 and 2; one more in each
  // place, as in "02040603", falls back to 0, and pairs missing from a short text are 0 too.
  const std::pair<const char*, STATUS> cases[] = {
      {"01010101", {1, 1, 1, 1}}, {"00030502", {0, 3, 5, 2}}, {"02040603", {0, 0, 0, 0}},
      {"0101", {1, 1, 0, 0}},     {"", {0, 0, 0, 0}},
  };
  for (const auto& [text, want] : cases) {
    DIRC_ENTR d;
    std::snprintf(d.status, sizeof d.status, "%s", text);
    VELM_ATTR attr;
    ldv600_hole_status(&attr, &d);
    EXPECT_EQ(attr.status, want) << text;
  }
}

TEST_F(LdvTest, RowOwnsAndFreesItsRecords) {
  tabelle({110, 402, 404});
  IGES_LIST& line = IGES_ELEM_LIST[1];
  line.elem = igs_neu_recd(110, 0);
  line.elem->attr_ptr()->farb_numm = -7;
  line.trmt = std::make_unique<IGES_TRMT>();
  line.symb_datn = std::make_unique<VELM_SYMB_DATN>();
  line.asso_anzl = 2;
  // The row takes over this array along with the records set above, so nothing here may delete
  // them.
  line.asso_list.reset(new std::int32_t[2]{3, 5});
  EXPECT_EQ(line.hole_farb_numm(), -7);
  // Rows 2 and 3 hold no record, and the colour query answers 0 for them.
  IGES_ELEM_LIST[2].form = 3;
  EXPECT_EQ(IGES_ELEM_LIST[2].hole_farb_numm(), 0);
  EXPECT_EQ(IGES_ELEM_LIST[3].hole_farb_numm(), 0);
  verbinde(2, 1);
  line.reset();
  EXPECT_EQ(line.elem, nullptr);
  EXPECT_EQ(line.trmt, nullptr);
  EXPECT_EQ(line.vatr_list, nullptr);
  // A reset row has status 0, not 'w', so it no longer counts as waiting and needs a new status
  // before it can be used again.
  EXPECT_EQ(line.status, 0);
}

// Son and father nodes come from the table's store: nodes given back by a
// row are reused without showing up in another list, a store of several
// pieces keeps every list whole, and a new table starts from an empty store.
TEST_F(LdvTest, LinkNodesReusedAcrossRowsAndTables) {
  constexpr int N = 20000;  // more nodes than one piece of the store holds
  std::vector<int> types(N + 1, 110);
  types[0] = 402;
  ldv060_vorb_ldst_vars();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(N + 1), 0);
  for (int t : types) IGES_ELEM_LIST[ldv125_get_next_free_index()].iges_type = t;
  for (int son = 2; son <= N + 1; ++son) verbinde(1, son);
  ASSERT_EQ(soehne(1).size(), static_cast<std::size_t>(N));
  // All sons have the same type and so the same priority, which makes the order of the list the
  // order of linking, from 2 to N + 1.
  EXPECT_EQ(soehne(1).front(), 2);
  EXPECT_EQ(soehne(1).back(), N + 1);
  // The first, a middle and the last son are sampled, so that father nodes from different
  // stretches of the store are checked.
  for (int son : {2, N / 2, N + 1}) {
    EXPECT_EQ(IGES_ELEM_LIST[son].vatr_list->vatr, 1) << son;
    EXPECT_EQ(IGES_ELEM_LIST[son].vatr_list->next, nullptr) << son;
  }

  // Row 1's sons given back, then taken again by row 3 and row 2.
  IGES_ELEM_LIST[1].clear_sons();
  EXPECT_EQ(IGES_ELEM_LIST[1].sohn_anzl, 0);
  EXPECT_TRUE(soehne(1).empty());
  // Clearing the sons of row 1 did not touch the father lists of those sons, so row 4 now gets a
  // second father in front of the old one.
  verbinde(3, 4);
  verbinde(3, 5);
  verbinde(2, 6);
  EXPECT_EQ(soehne(3), (std::vector<int>{4, 5}));
  EXPECT_EQ(soehne(2), (std::vector<int>{6}));
  EXPECT_EQ(IGES_ELEM_LIST[4].vatr_list->vatr, 3);
  EXPECT_EQ(IGES_ELEM_LIST[4].vatr_list->next->vatr, 1);  // the older father stays
  verbinde(1, 7);
  EXPECT_EQ(soehne(1), (std::vector<int>{7}));
  IGES_ELEM_LIST[3].reset();
  // Row 3 has just given its nodes back, and this link may take one of them. Row 2 must gain only
  // son 8 and row 3 must stay empty.
  verbinde(2, 8);
  EXPECT_EQ(soehne(2), (std::vector<int>{6, 8}));
  EXPECT_TRUE(soehne(3).empty());

  // A new table: links made afresh, nothing of the old lists left.
  tabelle({402, 110, 110});
  verbinde(1, 3);
  verbinde(1, 2);
  // Rows 2 and 3 have equal priority, so the order of linking stands: 3, then 2.
  EXPECT_EQ(soehne(1), (std::vector<int>{3, 2}));
  EXPECT_EQ(IGES_ELEM_LIST[2].vatr_anzl, 1);
  EXPECT_EQ(IGES_ELEM_LIST[2].vatr_list->next, nullptr);
}

}  // namespace
