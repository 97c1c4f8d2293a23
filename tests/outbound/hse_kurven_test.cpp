// Fetchers of ellipses, splines and copious data.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/stt_switches.h"
#include "hse_fixture.h"
#include "igesmodel/igs_strc.h"
#include "outbound/hse_hole_kurven.h"

namespace {

using namespace hsetest;

// Feeds ellipse, spline and copious-data records through their fetchers and compares the converted
// geometry with values worked out by hand. The fixture tests write a file with lies(), locate a
// record with p() and fetch it into row 1, so lies() has to come first; the B-spline conversion is
// called directly with arrays. Bad records are fetched too, and the message number tells a refused
// shape (7205) from an unreadable record (1000).
class KurvenTest : public HseTest {};

std::string ellips(int id, double cx, double cy, double a, double b, double theta, const std::string& rest) {
  char buf[256];
  // The angle gets 17 digits so that it reads back as the same double; plain %g would turn pi/2
  // into 1.5708, off by about 3.7e-6.
  std::snprintf(buf, sizeof buf, "@ellips %d\n#visible\n#1 0 0 0 a\n#%g\n#%g\n#%g\n#%g\n#%.17g\n#+\n", id, cx, cy, a, b,
                theta);
  return buf + rest;
}

TEST_F(KurvenTest, Ellipses) {
  const double halb_pi = std::acos(0.0);
  lies(kopf() + ellips(1, 10, 5, 4, 2, 0, "#cir\n#0.0\n#1\n#0.5\n") +
       ellips(2, 10, 5, 4, 2, halb_pi, "#cir\n#0.0\n#1\n#0.5\n") +
       ellips(3, 10, 5, 4, 2, 0, "#arc\n#14\n#5\n#10\n#7\n#5.0\n#1\n#0.5\n") +
       "@d_ellips 4\n#1\n#2\n#3\n#1\n#0\n#1\n#1\n" + ellips(5, 0, 0, 4, 0, 0, "#cir\n#0.0\n#1\n#0.5\n"));
  IGES_ELBG e;
  IGES_TRMT t;
  ASSERT_EQ(hse320_hole_elbg_datn(1, p("ellips 1"), &e, &t), 0);
  // With half axes 4 and 2 the conic is x*x + 4*y*y - 16 = 0 about the origin: (4, 0) gives 16 -
  // 16 and (0, 2) gives 4 * 4 - 16. The centre (10, 5) sits in the matrix, so e.anfg is (4, 0) but
  // e.elbg.anfg is (14, 5).
  EXPECT_EQ(e.A, 1);
  EXPECT_EQ(e.C, 4);
  EXPECT_EQ(e.F, -16);
  EXPECT_EQ(e.anfg, PUNKT(4, 0, 0));
  EXPECT_EQ(e.elbg.anfg, PUNKT(14, 5, 0));
  EXPECT_EQ(t.t1, 10);
  EXPECT_EQ(t.t2, 5);
  ASSERT_EQ(hse320_hole_elbg_datn(1, p("ellips 2"), &e, &t), 0);
  EXPECT_EQ(t.r11, 0.0);  // below the tolerance
  EXPECT_EQ(t.r21, 1.0);
  // A quarter turn sends the start (4, 0) to (0, 4), and the centre (10, 5) moves it to (10, 9).
  EXPECT_NEAR(e.elbg.anfg.x, 10, 1e-12);
  EXPECT_NEAR(e.elbg.anfg.y, 9, 1e-12);
  ASSERT_EQ(hse320_hole_elbg_datn(1, p("ellips 3"), &e, &t), 0);
  EXPECT_EQ(e.anfg, PUNKT(4, 0, 0));
  EXPECT_EQ(e.ende, PUNKT(0, 2, 0));
  EXPECT_EQ(e.attr.level, 1);
  ASSERT_EQ(hse320_hole_elbg_datn(1, p("d_ellips 4"), &e, &t), 0);
  EXPECT_EQ(e.elbg.anfg, PUNKT(4, 2, 0));
  EXPECT_EQ(hse320_hole_elbg_datn(1, p("ellips 5"), &e, &t), -1);  // no extent
  EXPECT_EQ(meldungen, std::vector<int>{7205});
}

TEST_F(KurvenTest, EllipseWithReferencePointKeepsMatrixAndConicTogether) {
  lies(kopf() + "@reference 0\n#100\n#50\n#0\n" + ellips(1, 110, 55, 4, 2, 0, "#arc\n#114\n#55\n#110\n#57\n#0.0\n#1\n#1\n"));
  IGES_ELBG e;
  IGES_TRMT t;
  ASSERT_EQ(hse320_hole_elbg_datn(1, p("ellips 1"), &e, &t), 0);
  // The reference point (100, 50) is taken off centre and ends alike: 110 - 100 = 10, 55 - 50 = 5,
  // and the start (114, 55) becomes (14, 5), still 4 from the centre.
  EXPECT_EQ(t.t1, 10);
  EXPECT_EQ(t.t2, 5);
  EXPECT_EQ(e.anfg, PUNKT(4, 0, 0));  // the definition space does not move
  EXPECT_EQ(e.elbg.anfg, PUNKT(14, 5, 0));
}

TEST(Spline, BSplineToSegments) {
  // Degree 2, three points, clamped: one segment P0, 2 (P1 - P0), P0 - 2 P1 + P2.
  int segm = 0;
  std::vector<double> xk, yk;
  ASSERT_EQ(hse951_bspli_poly({0, 1, 3}, {0, 2, 0}, 3, 2, 0, &segm, &xk, &yk), 0);
  EXPECT_EQ(segm, 1);
  // Four coefficients a segment, constant first. For x from 0, 1, 3: 0, then 2 * (1 - 0) = 2, then
  // 0 - 2 + 3 = 1, and no cubic term; their sum 3 is the last point.
  EXPECT_EQ(xk, (std::vector<double>{0, 2, 1, 0}));
  EXPECT_EQ(yk, (std::vector<double>{0, 4, -4, 0}));
  // Periodic, degree 2, five points (and the first two again): five segments.
  ASSERT_EQ(hse951_bspli_poly({0, 1, 2, 3, 4, 0, 1}, {0, 1, 0, 1, 0, 0, 1}, 5, 2, 1, &segm, &xk, &yk), 0);
  EXPECT_EQ(segm, 5);
  // Bad degrees and too few points.
  EXPECT_EQ(hse951_bspli_poly({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 5, 4, 0, &segm, &xk, &yk), -1);
  EXPECT_EQ(hse951_bspli_poly({0, 1}, {0, 0}, 2, 2, 0, &segm, &xk, &yk), -1);
  // The periodic call left 5 here, so the 0 was written by a refused call.
  EXPECT_EQ(segm, 0);
}

TEST_F(KurvenTest, Splines) {
  lies(kopf() + "@spline 1\n#visible\n#1 0 0 0 a\n#0.5\n#non_periodic_urbs\n#3\n#5.0\n#4\n#0\n#0\n#1\n#1\n#2\n#1\n#3\n#0\n" +
       "@spline 2\n#visible\n#1 0 0 0 a\n#0.5\n#non_periodic_urbs\n#4\n#0.0\n#5\n#0\n#0\n#1\n#1\n#2\n#1\n#3\n#0\n#4\n#0\n" +
       "@spline 3\n#visible\n#1 0 0 0 a\n#0.5\n#periodic\n#2\n#0.0\n#999\n#0\n#0\n#1\n#1\n" +
       "@spline 4\n#visible\n#1 0 0 0 a\n#0.5\n#non_periodic_urbs\n#3\n#0.0\n#3\n#0\n#0\n#1\n#1\n#2\n#1\n");
  IGES_SPLI s;
  ASSERT_EQ(hse360_hole_spli_datn(1, p("spline 1"), &s), 0);
  // Degree 3 with four points leaves 4 - 3 = 1 segment, hence two break values; h_grad is one
  // below the degree.
  EXPECT_EQ(s.n_segm, 1);
  EXPECT_EQ(s.h_grad, 2);
  EXPECT_EQ(s.ctype, 6);
  EXPECT_EQ(s.t_break, (std::vector<double>{0, 1}));
  EXPECT_EQ(s.anfg, PUNKT(0, 0, 0));
  EXPECT_NEAR(s.ende.x, 3, 1e-12);  // a clamped spline ends in its last point
  EXPECT_NEAR(s.ende.y, 0, 1e-12);
  EXPECT_EQ(s.attr.level, 1);
  EXPECT_EQ(IGES_ELEM_LIST[1].iges_type, 112);
  EXPECT_TRUE(meldungen.empty());
  EXPECT_EQ(hse360_hole_spli_datn(1, p("spline 2"), &s), -1);  // degree 4
  EXPECT_EQ(hse360_hole_spli_datn(1, p("spline 3"), &s), -1);  // more points than the record holds
  EXPECT_EQ(hse360_hole_spli_datn(1, p("spline 4"), &s), -1);  // no more points than the degree
  EXPECT_EQ(meldungen, (std::vector<int>{7205, 1000, 7205}));
}

TEST_F(KurvenTest, CopiousData) {
  const std::string farbe = "#visible\n#1 0 0 0 a\n";
  lies(kopf() + "@reference 0\n#100\n#200\n#5\n" + "@d_polyline 1\n" + farbe + "#1\n#0.5\n#3\n#100\n#200\n#110\n#200\n#110\n#205\n" +
       "@d_fill_polygon 2\n" + farbe + "#7\n#3\n#100\n#200\n#110\n#200\n#110\n#205\n" +
       "@d_fill_polygon 3\n" + farbe + "#7\n#4\n#100\n#200\n#110\n#200\n#110\n#205\n#100\n#200\n" +
       "@d_rectangle 4\n" + farbe + "#102\n#203\n#4\n#-1\n#1\n#0.5\n" +
       "@d_fill_rectangle 5\n" + farbe + "#102\n#203\n#4\n#-1\n#1\n#0.5\n" +
       "@d_triangle 6\n" + farbe + "#100\n#200\n#101\n#200\n#100\n#201\n#1\n#0.5\n" +
       "@hatch 7\n" + farbe + "#0.0\n#1\n#0.5\n#2\n#100\n#200\n#101\n#200\n" +
       "@d_polyline 8\n" + farbe + "#1\n#0.5\n#-2\n" + "@d_polyline 9\n" + farbe + "#1\n#0.5\n#0\n");
  IGES_COPD c;
  struct Fall {
    const char* satz;
    int form;
    std::vector<PUNKT> punkte;
  };
  // The reference point's z of 5 is taken off a plane at 0.
  const double z = -5;
  // Points come out in reverse, except for rectangles and the triangle. A polygon is closed when
  // its ends differ: number 2 grows from three points to four, number 3 already ends where it
  // began and keeps four. The rectangle runs from its corner (2, 3) by width 4 and height -1
  // through (6, 3), (6, 2) and (2, 2).
  const Fall faelle[] = {
      {"d_polyline 1", 11, {PUNKT(10, 5, z), PUNKT(10, 0, z), PUNKT(0, 0, z)}},
      {"d_fill_polygon 2", 63, {PUNKT(10, 5, z), PUNKT(10, 0, z), PUNKT(0, 0, z), PUNKT(10, 5, z)}},
      {"d_fill_polygon 3", 63, {PUNKT(0, 0, z), PUNKT(10, 5, z), PUNKT(10, 0, z), PUNKT(0, 0, z)}},
      {"d_rectangle 4", 11, {PUNKT(2, 3, z), PUNKT(6, 3, 0), PUNKT(6, 2, 0), PUNKT(2, 2, 0), PUNKT(2, 3, 0)}},
      {"d_fill_rectangle 5", 63, {PUNKT(2, 3, z), PUNKT(6, 3, 0), PUNKT(6, 2, 0), PUNKT(2, 2, 0), PUNKT(2, 3, 0)}},
      {"d_triangle 6", 63, {PUNKT(0, 0, z), PUNKT(1, 0, z), PUNKT(0, 1, z), PUNKT(0, 0, z)}},
      {"hatch 7", 31, {PUNKT(1, 0, z), PUNKT(0, 0, z)}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.satz);
    ASSERT_EQ(hse710_hole_copd_daten(1, p(f.satz), &c), 0);
    EXPECT_EQ(IGES_ELEM_LIST[1].form, f.form);
    EXPECT_EQ(c.pnkt, f.punkte);
    EXPECT_EQ(c.attr.status.use, 1);
  }
  EXPECT_TRUE(meldungen.empty());
  EXPECT_EQ(hse710_hole_copd_daten(1, p("d_polyline 8"), &c), -1);  // negative count
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  EXPECT_EQ(hse710_hole_copd_daten(1, p("d_polyline 9"), &c), -99);
  // A hatch outside G1 plus B1 is not converted; its row already has form 31.
  SYST_MODE = MODE_OUTBOUND | 0x4;
  // Cleared first, so that the 31 below can come from the refused call alone.
  IGES_ELEM_LIST[1].form = 0;
  EXPECT_EQ(hse710_hole_copd_daten(1, p("hatch 7"), &c), -99);
  EXPECT_EQ(IGES_ELEM_LIST[1].form, 31);
  // Row -1 leaves the table alone.
  SYST_MODE = MODE_OUTBOUND | 0xC;
  EXPECT_EQ(hse710_hole_copd_daten(-1, p("d_polyline 1"), &c), 0);
}

}  // namespace
