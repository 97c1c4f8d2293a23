// The line-style tables: lookups, the default entry, growth and the
// classification of the patterns of line types met on input.
#include <gtest/gtest.h>

#include <string>

#include "dwgkit/line_style_table.h"

namespace {

// A failed lookup by number adds the default entry to the empty table and returns index 0; the
// second failed lookup, for 9, returns the same entry and adds nothing. Once 9 is added, at index
// 1, it is found there.
TEST(LineStyleTable, UnknownNumberGivesTheDefaultEntryOnce) {
  LineStyleTable t;
  EXPECT_EQ(t.findNumber(7), 0);
  ASSERT_EQ(t.count(), 1);
  EXPECT_EQ(t[0].name, "DEFAULT");
  EXPECT_EQ(t[0].pattern, std::string(28, '_'));
  EXPECT_EQ(t[0].dash_anzl, 2);
  EXPECT_EQ(t[0].dash[0], 10.0);
  EXPECT_EQ(t[0].dash[1], 10.0);
  EXPECT_EQ(t.findNumber(9), 0);
  EXPECT_EQ(t.count(), 1);
  const double d[1] = {3.0};
  EXPECT_EQ(t.add(9, "DASHED", "__ __", 1, d, 0.0), 1);
  EXPECT_EQ(t.findNumber(9), 1);
  // Names are compared without regard to case. An unknown name gives -1, not the default entry.
  EXPECT_EQ(t.findName("dashed"), 1);
  EXPECT_EQ(t.findName("dotted"), -1);
}

TEST(LineStyleTable, GrowthKeepsTheEntries) {
  LineStyleTable t;
  // Nine entries leave one of the ten slots free, so the table has not grown yet.
  for (int i = 0; i < 9; ++i) t.add(i, ("NAME_" + std::to_string(i)).c_str(), "pattern text", 0, nullptr, 0.0);
  EXPECT_EQ(t.capacity(), 10);
  // The tenth entry would leave no free slot: the table doubles first.
  t.add(9, "NAME_9", nullptr, 0, nullptr, 0.0);
  EXPECT_EQ(t.capacity(), 20);
  ASSERT_EQ(t.count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(t[i].name, "NAME_" + std::to_string(i));
    EXPECT_EQ(t[i].number, i);
  }
  EXPECT_EQ(t[3].pattern, "pattern text");
  // A null pattern is stored as an empty string.
  EXPECT_EQ(t[9].pattern, "");
}

TEST(LineStyleTable, AtMostSixDashesAreKept) {
  LineStyleTable t;
  const double d[8] = {1, -1, 2, -2, 3, -3, 4, -4};
  t.add(1, "LONG", nullptr, 8, d, 0.0);
  // Eight dashes are passed and the stored count is cut to six as well, so the last one kept is
  // the sixth, -3.
  EXPECT_EQ(t[0].dash_anzl, 6);
  EXPECT_EQ(t[0].dash[5], -3.0);
}

TEST(LineStyleTable, ClassifyPattern) {
  struct Case {
    int count;
    double d0, d1, scale;
    int kind;
  } cases[] = {
      {2, 5.0, -2.5, 7.5, 2},  // gap shorter than the dash
      {2, 5.0, 0.0, 5.0, 1},   // pattern no longer than its dash
      {2, 3.0, 2.0, 5.0, 1},   // two dashes filling the pattern
      {2, 1.0, 4.0, 9.0, 5},
      {4, 1.0, -1.0, 0.0, 3},
      {6, 1.0, -1.0, 0.0, 4},
      {0, 0.0, 0.0, 0.0, 1},
      {3, 1.0, -1.0, 3.0, 1},
  };
  for (const Case& c : cases) {
    LineStyleTable t;
    const double d[6] = {c.d0, c.d1, 1.0, -1.0, 1.0, -1.0};
    t.add(42, "X", nullptr, c.count, d, c.scale);
    // Classifying also writes the kind into the entry's number, replacing the 42 given to add.
    EXPECT_EQ(t.classifyPattern(0), c.kind) << c.count << " " << c.d0 << " " << c.d1;
    EXPECT_EQ(t[0].kind, c.kind);
    EXPECT_EQ(t[0].number, c.kind);
  }
}

TEST(LineStyleTable, LookupsFollowTheClassification) {
  LineStyleTable t;
  const double d[2] = {5.0, -2.5};
  t.add(1, "A", nullptr, 2, d, 7.5);
  // Two entries may share a number and the first one wins. After entry 0 is classified as 2, a
  // lookup of 1 reaches entry 1.
  t.add(1, "B", nullptr, 0, nullptr, 0.0);
  EXPECT_EQ(t.findNumber(1), 0);
  EXPECT_EQ(t.classifyPattern(0), 2);
  EXPECT_EQ(t.findNumber(1), 1) << "entry 0 no longer has number 1";
  EXPECT_EQ(t.findNumber(2), 0);
  EXPECT_EQ(t.findName("b"), 1);
  t.clear();
  // A failed lookup by name leaves the cleared table empty, which is why the count is still 0
  // afterwards.
  EXPECT_EQ(t.findName("b"), -1);
  EXPECT_EQ(t.count(), 0);
}

}  // namespace
