/*
 * Checks the vector geometry: points on lines and circles, intersections, angle, mirror and scale
 * of a transformation, and the division of arcs. Results come back through output arguments, while
 * the return value tells the case, such as the number of intersections or a failure. Several
 * functions compare against the global ALLG_SYST_EPSL, which the fixture sets before each test.
 * Expected values are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "driver/globals.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/igs_strc_ent.h"

namespace {
void expect_pt(const VEKTOR& v, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

class EgrTest : public ::testing::Test {
 protected:
  void SetUp() override { ALLG_SYST_EPSL = 0.0001; }
};
}  // namespace

TEST_F(EgrTest, PointsOnCirclesAndLines) {
  VEKTOR a(3, 4, 0), c, d(2, 0, 0), u(1, 0, 0);
  double r = 10;
  // (3,4) lies at distance 5 from the centre; stretched to radius 10 it becomes (6,8).
  expect_pt(*egr200_VEC_get_cir_pnt(&a, &c, r), 6, 8, 0);
  // The distance of a from c, 5, is laid off from c in the direction of d; this is not the foot of
  // the perpendicular, which would be (3,0).
  expect_pt(*egr210_VEC_get_lin_pnt(&a, &c, &d), 5, 0, 0);
  double dist = 0;
  expect_pt(*egr220_VEC_ppd_axs_pnt(&c, &u, &a, dist), 3, 0, 0);
  EXPECT_DOUBLE_EQ(dist, 4);

  VEKTOR m, b(2, 0, 0), t(5, 0, 0), out;
  // The circle around the origin passes through b, so its radius is 2; t at 5 is 3 away from it.
  EXPECT_EQ(egr230_VEC_ppd_axs_pnt_cir(&m, &b, &t, &out, dist), 0);
  expect_pt(out, 2, 0, 0);
  EXPECT_NEAR(dist, 3, 1e-9);
  // Seen from the centre no direction is preferred, so there is no nearest point and the call
  // fails.
  EXPECT_EQ(egr230_VEC_ppd_axs_pnt_cir(&m, &b, &m, &out, dist), -1);
}

TEST_F(EgrTest, LineIntersectionSentinels) {
  VEKTOR o, dx(1, 0, 0), p2(2, -1, 0), dy(0, 1, 0), p3(0, 5, 0), out;
  EXPECT_EQ(egr320_VEC_lin_isc_lin(&o, &dx, &p2, &dy, &out), 1);
  expect_pt(out, 2, 0, 0);
  // Parallel lines give 0 and fill the output with 9999999, so the result must be checked before
  // the point is used.
  EXPECT_EQ(egr320_VEC_lin_isc_lin(&o, &dx, &p3, &dx, &out), 0);
  expect_pt(out, 9999999, 9999999, 9999999);
  VEKTOR close(1e-12, 0, 0);
  // The two start points are closer together than the tolerance: the first one is returned as it
  // is, with the result 2.
  EXPECT_EQ(egr320_VEC_lin_isc_lin(&close, &dx, &o, &dy, &out), 2);
  expect_pt(out, 1e-12, 0, 0);
}

TEST_F(EgrTest, TransformationAngles) {
  IGES_TRMT m;
  m.r11 = 0, m.r12 = -1, m.r21 = 1, m.r33 = 1;
  double ang = 0;
  egr355_VEC_trf_ang(ang, &m);
  // The angle is pi/2 rounded to eight decimals, so a comparison with M_PI / 2 at full precision
  // would fail.
  EXPECT_DOUBLE_EQ(ang, 1.57079633);
  IGES_TRMT h;
  h.r11 = -1, h.r22 = -1, h.r33 = 1;
  ang = 0;
  egr355_VEC_trf_ang(ang, &h);
  EXPECT_DOUBLE_EQ(ang, 3.14159265);
  IGES_TRMT id;
  id.ident = 1;
  // With ident set the function leaves the angle untouched; the caller has to give it a value
  // beforehand.
  ang = 0.25;
  egr355_VEC_trf_ang(ang, &id);
  EXPECT_EQ(ang, 0.25);
}

TEST_F(EgrTest, BuiltPlacementsAndMirrors) {
  IGES_TRMT m;
  VEKTOR o;
  egr381_VEC_ezg_mtr(&o, 0, 1, 0, &m);
  EXPECT_EQ(m.ident, 1);

  IGES_TRMT mir;
  egr381_VEC_ezg_mtr(&o, 0, 2, 1, &mir);
  // The mirror is kept in the sign of r33 and the scale in its size: factor 2 with a mirror gives
  // -2.
  EXPECT_EQ(mir.r33, -2);
  double ang = 0, scale = 0;
  int mirror = -1;
  egr356_VEC_get_trf_ang_mir(&mir, ang, mirror, scale);
  EXPECT_EQ(mirror, 1);
  EXPECT_NEAR(scale, 2, 1e-12);

  IGES_TRMT inv;
  VEKTOR pivot(1, 0, 0);
  double a = M_PI / 2;
  // The inverse first moves the pivot to the origin and then turns: (2,0) becomes (1,0), and after
  // 90 degrees (0,1).
  egr380_VEC_ezg_inv_mtr(&pivot, a, 0, &inv);
  VEKTOR p1(1, 0, 0), p2(2, 0, 0);
  p1.transform(&inv);
  p2.transform(&inv);
  expect_pt(p1, 0, 0, 0);
  expect_pt(p2, 0, 1, 0);

  IGES_TRMT skew;
  skew.r11 = 1, skew.r22 = 1, skew.r33 = -1, skew.r13 = 0.5;
  EXPECT_EQ(egr390_VEC_det_mat(&skew), -1);
}

TEST_F(EgrTest, DeterminantKeepsAMirrorNearMinusOne) {
  // A planar mirror without the negated z row: det about -1.
  IGES_TRMT m;
  m.r11 = -1.0000001, m.r22 = 1, m.r33 = 1;
  double det = 0;
  EXPECT_EQ(egr990_VEC_get_trm_det(&m, det), -1);
  EXPECT_LT(det, 0);
  EXPECT_LT(egr390_VEC_det_mat(&m), 0);
  double ang = 0, scale = 0;
  int mirror = 0;
  egr356_VEC_get_trf_ang_mir(&m, ang, mirror, scale);
  EXPECT_EQ(mirror, 1);
  EXPECT_NEAR(scale, -1, 1e-6);

  // A determinant within the tolerance of 1 is set to exactly 1.0 with result 0. The mirror above
  // must not be caught by this, or its sign would be lost.
  IGES_TRMT near_one;
  near_one.r11 = 1.0000001, near_one.r22 = 1, near_one.r33 = 1;
  EXPECT_EQ(egr990_VEC_get_trm_det(&near_one, det), 0);
  EXPECT_EQ(det, 1.0);
  EXPECT_EQ(egr990_VEC_get_trm_det(nullptr, det), 0);
}

TEST_F(EgrTest, CircleLineIntersections) {
  VEKTOR m, dx(1, 0, 0), o1, o2;
  double r = 1;
  VEKTOR tangent(-2, 1, 0), through(-2, 0, 0), miss(-2, 2, 0);
  EXPECT_EQ(egr910_VEC_cir_isc_lin(&m, r, &tangent, &dx, &o1, &o2), 1);
  expect_pt(o1, 0, 1, 0);
  // A tangent has one point, but both outputs are filled with it.
  expect_pt(o2, 0, 1, 0);
  EXPECT_EQ(egr910_VEC_cir_isc_lin(&m, r, &through, &dx, &o1, &o2), 2);
  // The order of the two points is not fixed along the line: through the centre the one further
  // along comes first, on the chord below it comes last.
  expect_pt(o1, 1, 0, 0);
  expect_pt(o2, -1, 0, 0);
  EXPECT_EQ(egr910_VEC_cir_isc_lin(&m, r, &miss, &dx, &o1, &o2), 0);
  VEKTOR chord(-2, 0.5, 0);
  EXPECT_EQ(egr910_VEC_cir_isc_lin(&m, r, &chord, &dx, &o1, &o2), 2);
  expect_pt(o1, -std::sqrt(0.75), 0.5, 0);
  expect_pt(o2, std::sqrt(0.75), 0.5, 0);
}

TEST_F(EgrTest, ArcBisectorAndInterpolation) {
  VEKTOR c, p1(1, 0, 0), p2(0, -1, 0), out;
  egr440_VEC_get_arc_bis_point(c, &p1, &p2, &out);
  const double h = std::sqrt(0.5);
  // The arc runs counter-clockwise from 0 to 270 degrees, so its middle lies at 135 degrees and
  // not on the short side.
  expect_pt(out, -h, h, 0);
  VEKTOR far(0, 2, 0);
  egr440_VEC_get_arc_bis_point(c, &p1, &far, &out);
  // The end point is pulled onto the circle given by the first point, and the caller's vector is
  // changed from (0,2) to (0,1).
  expect_pt(far, 0, 1, 0);
  expect_pt(out, h, h, 0);

  VEKTOR pts[128];
  VEKTOR a(100, 0, 0), e(-100, 0, 0);
  // n is both the number of points asked for and the number delivered; 3 is refused.
  int n = 3;
  EXPECT_EQ(egr950_VEC_gen_arc_ipo(&c, &a, &e, n, pts), -1);
  n = 100;
  EXPECT_EQ(egr950_VEC_gen_arc_ipo(&c, &a, &e, n, pts), 0);
  ASSERT_EQ(n, 64);  // 100 asked: 64 slots, every sagitta above EPS
  expect_pt(pts[0], 100, 0, 0);
  expect_pt(pts[n - 1], -100, 0, 0);
  for (int i = 1; i < n; ++i) {
    EXPECT_NEAR(pts[i].eucl_norm(), 100, 1e-6);  // on the arc
    EXPECT_GT(pts[i].y, -1e-9);                  // counter-clockwise half
  }
  // A tiny arc keeps only its ends.
  VEKTOR ta(1, 0, 0), te(std::cos(0.001), std::sin(0.001), 0);
  // Set again because the last call changed n. The arc of 0.001 rad at radius 1 bulges by about
  // 0.000000125, far below the tolerance of 0.0001.
  n = 16;
  EXPECT_EQ(egr950_VEC_gen_arc_ipo(&c, &ta, &te, n, pts), 0);
  EXPECT_EQ(n, 2);
}

TEST_F(EgrTest, PointOnArc) {
  VEKTOR m, a(1, 0, 0), b(0, 1, 0), in(std::sqrt(0.5), std::sqrt(0.5), 0), out(0, -1, 0);
  EXPECT_EQ(egr975_VEC_tst_cir_pnt(&a, &b, &m, &a), 1);
  EXPECT_EQ(egr975_VEC_tst_cir_pnt(&a, &b, &m, &in), 1);
  EXPECT_EQ(egr975_VEC_tst_cir_pnt(&a, &b, &m, &out), 0);
  EXPECT_EQ(egr975_VEC_tst_cir_pnt(&a, &a, &m, &out), 1);  // full circle
  // The point is off the radius by 0.000002, twice a hundredth of the tolerance, and is refused
  // even though equal ends mean the full circle.
  VEKTOR off(0, -(1 + 2 * ALLG_SYST_EPSL / 100), 0);
  EXPECT_EQ(egr975_VEC_tst_cir_pnt(&a, &a, &m, &off), 0);
}

TEST_F(EgrTest, NumericHelpers) {
  EXPECT_DOUBLE_EQ(dmod(7.5, 2), 1.5);
  // The remainder takes the sign of the dividend, so it can be negative.
  EXPECT_DOUBLE_EQ(dmod(-7.5, 2), -1.5);
  EXPECT_EQ(int_pow(3, 2), 9);
  EXPECT_EQ(int_pow(2, 0), 1);
  EXPECT_EQ(int_pow(2, 3), 8);
  VEKTOR v(3, 0, 0);
  // The normal is the vector turned left by 90 degrees and brought to length 1.
  expect_pt(*egr410_VEC_oth_nrm(&v), 0, 1, 0);
  VEKTOR x(1, 0, 0), y(0, 1, 0);
  expect_pt(*egr660_VEC_get_vec_prd(&x, &y), 0, 0, 1);
}
