/*
 * Checks growth and lookup of a string list whose append returns the new count, while at and find
 * use indexes from 0.
 */
#include <gtest/gtest.h>

#include "igesmodel/str_list.h"

TEST(StrList, GrowsFromTenByDoublingKeepingOneSlotFree) {
  StrList l;
  EXPECT_EQ(l.capacity(), 0);
  EXPECT_EQ(l.append("a"), 1);
  EXPECT_EQ(l.capacity(), 10);
  for (int i = 2; i <= 9; ++i) l.append("x");
  EXPECT_EQ(l.capacity(), 10);
  EXPECT_EQ(l.append("tenth"), 10);  // count 9 = capacity - 1: grows first
  EXPECT_EQ(l.capacity(), 20);
  EXPECT_STREQ(l.at(9), "tenth");
}

TEST(StrList, AbsentEntriesAndCaseBlindFind) {
  StrList l;
  l.append("Arial");
  // A null entry still takes a place, and find must pass over it to reach index 2.
  EXPECT_EQ(l.append(nullptr), 2);
  l.append("ISOCP");
  EXPECT_EQ(l.at(1), nullptr);
  EXPECT_EQ(l.find("isocp"), 2);
  EXPECT_EQ(l.find("ARIAL"), 0);
  EXPECT_EQ(l.find("romans"), -1);
  EXPECT_EQ(l.at(7), nullptr);
  l.reset();
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l.capacity(), 0);
}
