// Chaining the boundary curves of an area into contours.
#include <gtest/gtest.h>

#include "outbound/dpe_kontur_kette.h"

namespace {

DPE_KANTE kante(double x1, double y1, double x2, double y2) { return {PUNKT(x1, y1, 0), PUNKT(x2, y2, 0)}; }
DPE_KANTE punkt(double x, double y) { return {PUNKT(x, y, 0), PUNKT(x, y, 0), true}; }

struct Fall {
  const char* name;
  std::vector<DPE_KANTE> kanten;
  std::vector<std::vector<int>> glieder;
  std::vector<std::vector<char>> umgekehrt;
  std::vector<bool> geschlossen;
};

TEST(KonturKette, Cases) {
  const Fall faelle[] = {
      // Sides 1, 3, 2, 4 of a rectangle, side 3 reversed: one closed path in
      // geometric order.
      {"rectangle",
       {kante(0, 0, 10, 0), kante(10, 10, 0, 10), kante(10, 10, 10, 0), kante(0, 10, 0, 0)},
       {{0, 2, 1, 3}},
       {{0, 1, 0, 0}},
       {true}},
      // A curve that leads into the start takes the first place.
      {"joins at the start", {kante(5, 0, 10, 0), kante(0, 0, 5, 0), kante(10, 0, 0, 0)}, {{1, 0, 2}}, {{0, 0, 0}}, {true}},
      // Two separate loops, and an open chain.
      {"two loops and an open chain",
       {kante(0, 0, 1, 0), kante(5, 5, 6, 5), kante(1, 0, 0, 0), kante(6, 5, 5, 5), kante(9, 9, 8, 8)},
       {{0, 2}, {1, 3}, {4}},
       {{0, 0}, {0, 0}, {0}},
       {true, true, false}},
      // A point on a corner joins the path; a point alone closes nothing.
      {"points",
       {kante(0, 0, 4, 0), punkt(4, 0), kante(4, 0, 0, 0), punkt(7, 7)},
       {{0, 1, 2}, {3}},
       {{0, 0, 0}, {0}},
       {true, false}},
      // A full circle is closed by itself; a curve touching it starts its own chain.
      {"closed curve", {kante(3, 0, 3, 0), kante(3, 0, 5, 0)}, {{0}, {1}}, {{0}, {0}}, {true, false}},
      {"empty", {}, {}, {}, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::vector<DPE_KETTE> k = dpe800_sort_sohn_liste(f.kanten);
    ASSERT_EQ(k.size(), f.glieder.size());
    for (size_t i = 0; i < k.size(); ++i) {
      EXPECT_EQ(k[i].glieder, f.glieder[i]) << i;
      EXPECT_EQ(k[i].umgekehrt, f.umgekehrt[i]) << i;
      EXPECT_EQ(k[i].geschlossen, f.geschlossen[i]) << i;
    }
  }
}

}  // namespace
