/*
 * Exercises a growable array of untyped pointers: growth by a fixed step, insertion and removal by
 * pointer or index, and the 16-bit limit on its size. The tests compare addresses of static items
 * and never look at the values behind them.
 */
#include "driver/qim_arr_void_p.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int items[8];
void* p(int i) { return &items[i]; }

std::vector<void*> used(qimArrVoidP& a) {
  std::vector<void*> v;
  for (int i = 0; i < a.count(); ++i) v.push_back(a[static_cast<unsigned>(i)]);
  return v;
}

TEST(QimArrVoidP, SetAtGrowsByStep) {
  // Starting at 2 slots with a step of 3, index 6 needs two steps, 2 to 5 to 8. The count becomes
  // 7, and the skipped slots read as null.
  qimArrVoidP a(2, 3, 1);
  a.setAt(p(0), 6);
  EXPECT_EQ(a.capacity(), 8);
  EXPECT_EQ(a.count(), 7);
  EXPECT_EQ(a[6], p(0));
  EXPECT_EQ(a[0], nullptr);
  a.setAt(p(1), 65536 + 1);  // indexes are 16-bit
  EXPECT_EQ(a[1], p(1));
  EXPECT_EQ(a[9], nullptr) << "a slot beyond the capacity reads as null";
  a.append(p(2));
  EXPECT_EQ(a.count(), 8);
  EXPECT_EQ(a.indexOf(p(2)), 7);
  EXPECT_EQ(a.indexOf(p(5)), -1);
}

TEST(QimArrVoidP, InsertAndRemove) {
  qimArrVoidP a(3, 1, 1);
  a.append(p(0));
  a.append(p(1));
  a.insertAfter(p(7), p(6));
  EXPECT_EQ(used(a), (std::vector<void*>{p(0), p(1)})) << "after an absent pointer nothing is inserted";
  a.insertAfter(p(2), p(1));
  EXPECT_EQ(used(a), (std::vector<void*>{p(0), p(1), p(2)})) << "after the last slot it appends";
  a.insertAfter(p(3), p(0));
  EXPECT_EQ(used(a), (std::vector<void*>{p(0), p(3), p(1), p(2)}));
  EXPECT_EQ(a.capacity(), 4);

  a.append(p(3));
  a.append(p(4));
  // Both copies of p(3) go, and the pointers behind them close up in order.
  a.removeAll(p(3));
  EXPECT_EQ(used(a), (std::vector<void*>{p(0), p(1), p(2), p(4)}));
  a.removeAt(7);
  EXPECT_EQ(a.count(), 4);
  a.removeAt(0);
  a.remove(p(2));
  a.remove(p(6));
  EXPECT_EQ(used(a), (std::vector<void*>{p(1), p(4)}));
}

TEST(QimArrVoidP, ResizeAndLimit) {
  qimArrVoidP a(4, 2, 1);
  a.append(p(0));
  a.append(p(1));
  // With two slots used, the request for 1 leaves the capacity at 4 instead of trimming it to 2.
  a.resize(1);
  EXPECT_EQ(a.capacity(), 4) << "never below the count";
  a.resize(3);
  EXPECT_EQ(a.capacity(), 3);
  a.resize(10);
  EXPECT_EQ(used(a), (std::vector<void*>{p(0), p(1)}));
  EXPECT_EQ(a[9], nullptr);

  qimArrVoidP big(10, 0, 0);  // a step of 0 counts as 1
  // Index 65534 fills the array to its limit, so the next append reports on stderr and changes
  // nothing.
  big.setAt(p(0), 65534);
  EXPECT_EQ(big.count(), 65535);
  testing::internal::CaptureStderr();
  big.append(p(1));
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(big.count(), 65535) << "the array holds at most 65,535 slots";
}

}  // namespace
