#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "igesmodel/kont_segm.h"

namespace {
class KontSegmTest : public ::testing::Test {
 protected:
  void SetUp() override { ALLG_SYST_EPSL = 0.0001; }
};

using Seg = std::pair<PUNKT, PUNKT>;

void add_lines(KONT_SEGM_LIST& l, const std::vector<Seg>& segs) {
  for (const auto& s : segs) l.add_line(&s.first, &s.second);
}

// The start and end points of the list in its current order.
std::vector<Seg> ends_of(const KONT_SEGM_LIST& l) {
  std::vector<Seg> out;
  for (int i = 0; i < l.count(); ++i) out.emplace_back(l.segm[i].get_anfg(), l.segm[i].get_ende());
  return out;
}

bool same(const PUNKT& a, const PUNKT& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void expect_order(const KONT_SEGM_LIST& l, const std::vector<Seg>& want) {
  const auto got = ends_of(l);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(same(got[i].first, want[i].first) && same(got[i].second, want[i].second))
        << "segment " << i << ": (" << got[i].first.x << "," << got[i].first.y << ")-("
        << got[i].second.x << "," << got[i].second.y << ")";
  }
}

const Seg kBottom{PUNKT(0, 0, 0), PUNKT(1, 0, 0)};
const Seg kTop{PUNKT(0, 1, 0), PUNKT(1, 1, 0)};
const Seg kRight{PUNKT(1, 0, 0), PUNKT(1, 1, 0)};
const Seg kLeft{PUNKT(0, 1, 0), PUNKT(0, 0, 0)};
}  // namespace

TEST_F(KontSegmTest, GrowthAndPointsOnlyFlag) {
  KONT_SEGM_LIST l;
  EXPECT_EQ(l.capacity(), 0);
  EXPECT_EQ(l.points_only, 1);
  PUNKT a, b(1, 0, 0);
  EXPECT_EQ(l.add_line(&a, &b), 1);
  EXPECT_EQ(l.capacity(), 10);
  EXPECT_EQ(l.points_only, 0);
  for (int i = 2; i <= 9; ++i) l.add_pnkt(&a);
  EXPECT_EQ(l.capacity(), 10);
  EXPECT_EQ(l.add_pnkt(&a), 10);  // count 9 = capacity - 1: doubles first
  EXPECT_EQ(l.capacity(), 20);
  EXPECT_EQ(l.points_only, 0);
  l.reset();
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l.points_only, 1);
}

TEST_F(KontSegmTest, SortChainsTheSquare) {
  KONT_SEGM_LIST l;
  add_lines(l, {kBottom, kTop, kRight, kLeft});
  EXPECT_EQ(l.sort(), 1);
  // Left, bottom, right, top; the top line keeps its own direction.
  expect_order(l, {kLeft, kBottom, kRight, kTop});
  EXPECT_EQ(l.capacity(), 4);
}

TEST_F(KontSegmTest, SortCases) {
  {  // already chained and closed: unchanged
    KONT_SEGM_LIST l;
    const Seg r2{PUNKT(1, 1, 0), PUNKT(0, 1, 0)}, l2{PUNKT(0, 1, 0), PUNKT(0, 0, 0)};
    add_lines(l, {kBottom, kRight, r2, l2});
    EXPECT_EQ(l.sort(), 1);
    expect_order(l, {kBottom, kRight, r2, l2});
    EXPECT_EQ(l.capacity(), 10);
  }
  {  // open chain whose second line ends where the first begins
    KONT_SEGM_LIST l;
    const Seg first{PUNKT(1, 0, 0), PUNKT(2, 0, 0)}, second{PUNKT(0, 0, 0), PUNKT(1, 0, 0)};
    add_lines(l, {first, second});
    EXPECT_EQ(l.sort(), 1);
    expect_order(l, {second, first});
  }
  {  // a single break is accepted: every segment is used
    KONT_SEGM_LIST l;
    const Seg gap_top{PUNKT(0.5, 1, 0), PUNKT(1, 1, 0)};
    const Seg l3{PUNKT(0, 1, 0), PUNKT(0, 0, 0)};
    add_lines(l, {kBottom, kRight, gap_top, l3});
    EXPECT_EQ(l.sort(), 1);
  }
  {  // two interleaved closed loops: the first loop first, each once
    KONT_SEGM_LIST l;
    const Seg a1{PUNKT(10, 0, 0), PUNKT(11, 0, 0)}, a2{PUNKT(11, 0, 0), PUNKT(10, 1, 0)},
        a3{PUNKT(10, 1, 0), PUNKT(10, 0, 0)};
    add_lines(l, {kBottom, a1, kTop, a2, kRight, a3, kLeft});
    EXPECT_EQ(l.sort(), 1);
    expect_order(l, {kLeft, kBottom, kRight, kTop, a1, a2, a3});
  }
  {  // nothing joins: order kept, result 0
    KONT_SEGM_LIST l;
    const Seg far{PUNKT(5, 5, 0), PUNKT(6, 6, 0)};
    add_lines(l, {kBottom, far});
    EXPECT_EQ(l.sort(), 0);
    expect_order(l, {kBottom, far});
  }
}

TEST_F(KontSegmTest, EzgeKonturSnapsAndRefitsArcs) {
  const double e = ALLG_SYST_EPSL;
  KONT_SEGM_LIST good;
  add_lines(good, {kBottom, kRight, kTop, kLeft});
  EXPECT_EQ(good.ezge_kontur(), 0);

  // Line, arc, line, arc around a stadium: the first arc's end meets the
  // second line, its start misses the first line by 2 EPS; the second arc
  // misses both neighbours by 2 EPS.
  KONT_SEGM_LIST l;
  PUNKT p0(0, 0, 0), p1(4, 0, 0), p2(4, 2, 0), p3(0, 2, 0);
  l.add_line(&p0, &p1);
  PUNKT c1(4, 1 + 2 * e, 0);
  l.add_krbg(&c1, 1, -M_PI / 2, M_PI / 2, 1);
  l.segm[1].arc->calc_end_pkte();
  l.segm[1].arc->ende = p2;  // meets the next line
  l.add_line(&p2, &p3);
  PUNKT c2(0, 1, 0);
  l.add_krbg(&c2, 1 - 2 * e, M_PI / 2, 3 * M_PI / 2, 1);
  l.segm[3].arc->calc_end_pkte();
  ASSERT_EQ(l.sort(), 0);

  EXPECT_EQ(l.ezge_kontur(), 2);
  EXPECT_TRUE(same(l.segm[1].arc->anfg, p1));
  EXPECT_TRUE(same(l.segm[1].arc->ende, p2));
  // Refitted at its own radius, at the angles of the neighbouring ends.
  const KRBG_SEGM& a2 = *l.segm[3].arc;
  // (angle_x works with an eight-decimal pi)
  EXPECT_NEAR(a2.anfg.x, 0, 1e-8);
  EXPECT_NEAR(a2.anfg.y, 1 + (1 - 2 * e), 1e-8);
  EXPECT_NEAR(a2.ende.y, 1 - (1 - 2 * e), 1e-8);
  EXPECT_EQ(a2.anfg_wnkl, M_PI / 2);  // its own angles stay
}

TEST_F(KontSegmTest, SortPoints) {
  KONT_SEGM_LIST withline;
  add_lines(withline, {kBottom});
  EXPECT_EQ(withline.sort_pnkte(), -1);

  KONT_SEGM_LIST l;
  for (double x : {0.0, 5.0, 1.0, 2.0}) {
    PUNKT p(x, 0, 0);
    l.add_pnkt(&p);
  }
  EXPECT_EQ(l.sort_pnkte(), 0);
  std::vector<double> xs;
  for (int i = 0; i < l.count(); ++i) xs.push_back(l.segm[i].get_anfg().x);
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 2, 5}));
}

TEST_F(KontSegmTest, ArcEndsAndEllipseCopyWithoutPolygon) {
  KONT_SEGM_LIST l;
  PUNKT m(1, 1, 0);
  l.add_krbg(&m, 2, 0, M_PI / 2, 0);  // direction 0: the angles trade places
  l.segm[0].arc->calc_end_pkte();
  EXPECT_NEAR(l.segm[0].get_anfg().x, 1, 1e-12);
  EXPECT_NEAR(l.segm[0].get_anfg().y, 3, 1e-12);
  EXPECT_NEAR(l.segm[0].get_ende().x, 3, 1e-12);

  VEKTOR axis(0, 2, 0);
  l.add_elbg(&m, &axis, 0.5, 0, M_PI, 1);
  ELBG_SEGM& e = *l.segm[1].ell;
  EXPECT_NEAR(e.winkel, 1.57079633, 1e-12);
  EXPECT_EQ(e.h_achse, 2);
  EXPECT_EQ(e.n_achse, 1);
  e.calc_end_pkte();
  EXPECT_NEAR(e.anfg.x, 1, 1e-9);
  EXPECT_NEAR(e.anfg.y, 3, 1e-9);
  EXPECT_NEAR(e.ende.y, -1, 1e-9);
  e.ezge_poly();
  ASSERT_GT(e.poly_anzl(), 0);

  KONT_SEGM copy;
  copy.copy(&l.segm[1]);
  ASSERT_EQ(copy.kind, KONT_SEGM::ELLIPSE);
  EXPECT_EQ(copy.ell->poly_anzl(), 0);
  EXPECT_EQ(copy.ell->ratio, 0.5);
  EXPECT_TRUE(same(copy.get_ende(), e.ende));
  EXPECT_NE(copy.ell.get(), l.segm[1].ell.get());
}
