#include <gtest/gtest.h>

#include "igesmodel/ldv_seed.h"
#include "ldv_fixture.h"
#include "outbound/hse_elem_source.h"

namespace {

class SeedTest : public LdvTest {
 protected:
  void SetUp() override {
    LdvTest::SetUp();
    SYST_MODE = MODE_OUTBOUND;
    HSE_QUELLE.reset();
  }
  void TearDown() override {
    HSE_QUELLE.reset();
    LdvTest::TearDown();
  }
  // The outbound driver's order of calls.
  void seed(int expect = 0) {
    ldv060_vorb_ldst_vars();
    velm_elem_list list;
    ASSERT_EQ(ldv050_ezge_temp_elem_list(&list), 0);
    ldv120_hole_anzl_elem(&list, &KNOT_ANZL);
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(KNOT_ANZL), 0);
    ASSERT_EQ(ldv140_ezge_lokl_datn_strc(&list), expect);
    ldv150_loes_temp_elem_list(&list);
    EXPECT_TRUE(list.empty());
  }
};

TEST_F(SeedTest, RowsSortedByIdEqualIdsInReadingOrder) {
  HSE_QUELLE.elemente = {{7, 110, "", {}}, {3, 110, "", {}}, {9, 0, "", {}},
                         {7, 228, "arrow", {}}, {5, 116, "", {}}};
  seed();
  ASSERT_EQ(KNOT_ANZL, 4);
  const int ids[] = {3, 5, 7, 7};
  const int types[] = {110, 116, 110, 228};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(IGES_ELEM_LIST[r].velm_numm, ids[r - 1]);
    EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, types[r - 1]);
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'w');
    EXPECT_EQ(IGES_ELEM_LIST[r].velm_anzl, 1);
  }
  EXPECT_EQ(IGES_ELEM_LIST[3].symb_datn, nullptr);
  ASSERT_NE(IGES_ELEM_LIST[4].symb_datn, nullptr);
  EXPECT_EQ(IGES_ELEM_LIST[4].symb_datn->name, "arrow");
  EXPECT_EQ(IGES_ELEM_LIST[4].symb_datn->name_anzl, 1);
  EXPECT_EQ(IGES_ELEM_ANZ, 4);
  EXPECT_EQ(IGES_GESA_ANZ, 4);

  int row = 0;
  EXPECT_EQ(ldv160_hole_indx(1, 1, 4, &row), -1);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(ldv160_hole_indx(3, 1, 4, &row), 0);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(ldv160_hole_indx(7, 1, 4, &row), 0);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(ldv160_hole_indx(5, 1, 4, &row), 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(ldv160_hole_indx(6, 1, 4, &row), -1);
}

TEST_F(SeedTest, EmptyExportFile) {
  seed(-1);
  EXPECT_EQ(KNOT_ANZL, 0);
  EXPECT_EQ(IGES_ELEM_ANZ, 0);
}

TEST_F(SeedTest, PrePassLinksMembers) {
  HSE_QUELLE.elemente = {
      {10, 402, "", {20, 21}},  // group with two members; 21 names two rows
      {11, 402, "", {}},        // group without members
      {12, 308, "", {}},        // definition without members
      {13, 102, "", {20, 99}},  // composite curve, one member unknown
      {20, 110, "", {}},
      {21, 110, "", {}},
      {21, 100, "", {}},
  };
  seed();
  ASSERT_EQ(ldv965_prep_setz_verw_parm(), 0);
  // The search finds the last row of id 21 (row 7) and links from there on:
  // only a dimension member steps back to the first row of its id.
  EXPECT_EQ(soehne(1), (std::vector<int>{5, 7}));
  EXPECT_EQ(IGES_ELEM_LIST[1].sohn_posi->sohn, 5);
  EXPECT_EQ(soehne(4), std::vector<int>{5});
  EXPECT_EQ(IGES_ELEM_LIST[5].vatr_anzl, 2);
  EXPECT_EQ(IGES_ELEM_LIST[5].vatr_list->vatr, 4);  // newest first
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'w');

  ldv135_free_lokl_datn_strc();
  EXPECT_EQ(ldv965_prep_setz_verw_parm(), -1);
}

}  // namespace
