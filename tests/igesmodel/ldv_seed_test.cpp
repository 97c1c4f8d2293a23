/*
 * Tests how the entity table is seeded from an export file and how the following pre-pass links
 * groups and contours to their members. Seeding makes one waiting row for each known record and
 * sorts the rows by record position; the pre-pass then finds members through the record numbers
 * and enters them as sons. It needs a seeded table and fails without one. Test files are built as
 * text, and rows are looked up by the position of a record in that text.
 */
#include <gtest/gtest.h>

#include "outbound/hse_fixture.h"

namespace {

using namespace hsetest;

class SeedTest : public HseTest {};

TEST_F(SeedTest, RowsSortedByRecordPosition) {
  const std::string f = kopf() + line(7, 0, 0, 1, 1) + line(3, 0, 0, 2, 2) + "@bogus 9\n#1\n" +
                        "@userdef 8\n#arrow\n#arrow2\n#x\n" + point(5, 1, 1);
  ASSERT_EQ(seed(f), 0);
  // Five records follow the header but only four become rows, so row numbers cannot be taken from
  // a count of the '@' lines.
  ASSERT_EQ(KNOT_ANZL, 4);  // the unknown keyword makes no row
  // Ascending record positions: the last record of the file first.
  const char* saetze[] = {"point 5", "userdef 8", "line 3", "line 7"};
  const int types[] = {116, 308, 110, 110};
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(saetze[r - 1]);
    EXPECT_EQ(IGES_ELEM_LIST[r].velm_numm, posi_of(f, saetze[r - 1]));
    EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, types[r - 1]);
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'w');
    EXPECT_EQ(IGES_ELEM_LIST[r].velm_anzl, 1);
  }
  EXPECT_EQ(IGES_ELEM_LIST[1].symb_datn, nullptr);
  ASSERT_NE(IGES_ELEM_LIST[2].symb_datn, nullptr);
  // The name comes from the first line of the definition; "#arrow2" and "#x" do not replace it.
  EXPECT_EQ(IGES_ELEM_LIST[2].symb_datn->name, "arrow");
  EXPECT_EQ(IGES_ELEM_LIST[2].symb_datn->name_anzl, 1);
  EXPECT_EQ(IGES_GESA_ANZ, 4);

  int row = 0;
  EXPECT_EQ(ldv160_hole_indx(posi_of(f, "line 3"), 1, 4, &row), 0);
  EXPECT_EQ(row, 3);
  // A record without a row yields -1, so the result must be checked before the row number is used.
  EXPECT_EQ(ldv160_hole_indx(posi_of(f, "bogus 9"), 1, 4, &row), -1);
}

TEST_F(SeedTest, HeaderOnlyMakesNoRows) {
  // A readable file without entities gives -1, kept apart from the -2 of a file or header that
  // cannot be read.
  EXPECT_EQ(seed(kopf()), -1);
  EXPECT_EQ(KNOT_ANZL, 0);
  EXPECT_EQ(IGES_ELEM_ANZ, 0);
}

TEST_F(SeedTest, UnreadableFileOrHeaderFailsTheSeeding) {
  EXPECT_EQ(seed(line(1, 0, 0, 1, 1)), -2);  // no "general" record
  EXPECT_EQ(meldungen, std::vector<int>{7201});
  meldungen.clear();
  datei("");
  // The path is changed after the directory exists, so opening the file fails. Message 7202
  // reports this, while 7201 stands for a missing header record.
  ZIEL_DATEI_NAME = (dir_ / "missing.exp").string();
  velm_elem_list list;
  EXPECT_EQ(ldv050_ezge_temp_elem_list(&list), -2);
  EXPECT_EQ(meldungen, std::vector<int>{7202});
}

TEST_F(SeedTest, PrePassLinksMembers) {
  const std::string f = kopf() +
                        "@group 10 outer\n#visible\n#20\n#21\n#99\n#end\n#20.5\n" +  // 99 unknown, after end unread
                        "@group 11 empty\n#visible\n#end\n" +                         // no members: 'e'
                        "@contour 13\n#visible\n" +                                   // members by sub-element ids
                        line(20, 0, 0, 1, 0) + line(21, 1, 0, 1, 1) +
                        "@line 13.2\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n#0\n#1\n#1\n" +
                        "@line 13.1\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n#0\n#1\n#1\n";
  ASSERT_EQ(seed(f), 0);
  ASSERT_EQ(ldv965_prep_setz_verw_parm(), 0);
  int group = 0, leer = 0, kontur = 0, l20 = 0, l21 = 0, s1 = 0, s2 = 0;
  for (auto [satz, row] : {std::pair{"group 10", &group}, {"group 11", &leer}, {"contour 13", &kontur},
                           {"line 20", &l20}, {"line 21", &l21}, {"line 13.1", &s1}, {"line 13.2", &s2}})
    ASSERT_EQ(ldv160_hole_indx(posi_of(f, satz), 1, KNOT_ANZL, row), 0) << satz;
  EXPECT_EQ(soehne(group), (std::vector<int>{l20, l21}));
  // Sub-elements in ascending order of their last number.
  EXPECT_EQ(soehne(kontur), (std::vector<int>{s1, s2}));
  EXPECT_EQ(IGES_ELEM_LIST[leer].status, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[group].status, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[l20].vatr_anzl, 1);

  // With the table freed there are no rows to link, and the pre-pass refuses with -1.
  ldv135_free_lokl_datn_strc();
  EXPECT_EQ(ldv965_prep_setz_verw_parm(), -1);
}

}  // namespace
