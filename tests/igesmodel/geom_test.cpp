/*
 * Pins down the numeric conventions of the geometry classes: matrices, vectors, points, circular
 * arcs and ellipses turned into polygons. The fixture sets the global tolerance ALLG_SYST_EPSL
 * before each test. Values close to zero are expected to snap to exact results, hence the mix of
 * exact and approximate comparisons. Expected angles of vectors come from pi with eight decimals,
 * so M_PI would miss the exact ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "driver/globals.h"
#include "igesmodel/geom.h"

namespace {
constexpr double kTol = 1e-9;

void expect_pt(const VEKTOR& v, double x, double y, double z, double tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

class GeomTest : public ::testing::Test {
 protected:
  void SetUp() override { ALLG_SYST_EPSL = 0.0001; }
};
}  // namespace

TEST_F(GeomTest, MatrixInitIsZeroMapAndCopyNullIsIdentity) {
  MATRIX m;
  VEKTOR v(3, -4, 5);
  v.transform(&m);
  expect_pt(v, 0, 0, 0);

  m.copy(nullptr);
  EXPECT_EQ(m.ident, 1);
  VEKTOR w(3, -4, 5);
  w.transform(&m);
  expect_pt(w, 3, -4, 5);
}

TEST_F(GeomTest, MatrixMulti) {
  MATRIX rot;  // quarter turn plus translation
  rot.r12 = -1, rot.r21 = 1, rot.r33 = 1, rot.t1 = 10;
  MATRIX id;
  id.copy(nullptr);
  id.multi(&rot);  // identity after rot: a copy of rot
  EXPECT_EQ(id.ident, 0);
  EXPECT_EQ(id.r12, -1);
  EXPECT_EQ(id.t1, 10);

  MATRIX keep = rot;
  keep.multi(nullptr);
  MATRIX idm;
  idm.copy(nullptr);
  keep.multi(&idm);
  EXPECT_EQ(keep.r12, -1);
  EXPECT_EQ(keep.t1, 10);

  // rot after rot: a half turn; translation rot(t) + t.
  MATRIX two;
  // The first translation (10,0) turns into (0,10), and adding (10,0) gives (10,10).
  two.multi(&rot, &rot);
  EXPECT_EQ(two.r11, -1);
  EXPECT_EQ(two.r22, -1);
  EXPECT_EQ(two.r12, 0);
  expect_pt(VEKTOR(two.t1, two.t2, two.t3), 10, 10, 0);
}

TEST_F(GeomTest, NormAngleAndParallel) {
  VEKTOR tiny(0.000001, 0, 0);
  // norm returns the real length, yet clears a vector this short instead of scaling it up to
  // length 1.
  EXPECT_DOUBLE_EQ(tiny.norm(), 0.000001);
  expect_pt(tiny, 0, 0, 0);

  struct Case {
    double x, y, angle;
  };
  // A component of 0.0005 counts as zero beside 1, so the angle falls exactly on an axis; a
  // negative angle is lifted by a full turn.
  for (const Case& c : {Case{1, 0.0005, 0.0}, Case{-1, 0, 3.14159265}, Case{0.0005, -1, 4.71238898},
                        Case{1, -1, std::atan(-1.0) + 2 * 3.14159265}, Case{0, 2, 1.57079633}})
    EXPECT_DOUBLE_EQ(VEKTOR(c.x, c.y, 0).angle_x(), c.angle) << c.x << "," << c.y;

  VEKTOR ex(1, 0, 0), down(0, -1, 0);
  // The angle runs counterclockwise from ex to down, so it is 270 degrees and not 90.
  EXPECT_NEAR(ex.angle(&down), 4.71238898, 1e-12);
  EXPECT_EQ(ex.angle(&ex), 0.0);

  VEKTOR null, anti(-1, 0.00001, 0);
  EXPECT_EQ(ex.check_parallel(&null), 0);
  EXPECT_EQ(ex.check_parallel(&anti), -1);
  VEKTOR diag(1, 1, 0);
  EXPECT_EQ(ex.check_parallel(&diag), 0);
}

TEST_F(GeomTest, TransformDropsCancellationNoise) {
  MATRIX m;
  m.r11 = m.r22 = m.r33 = 1;
  // 1000 - 999.999999999999 leaves about 1e-12, which must become exactly 0, while the 0.5 further
  // down is kept.
  m.t1 = -999.999999999999;
  VEKTOR v(1000, 0, 0);
  v.transform(&m);
  EXPECT_EQ(v.x, 0.0);
  VEKTOR w(1000, 0, 0);
  m.t1 = -999.5;
  w.transform(&m);
  EXPECT_NEAR(w.x, 0.5, 1e-9);
}

TEST_F(GeomTest, PointTests) {
  PUNKT o, a(0.0099, 0, 0), b(0.01, 0, 0);
  EXPECT_EQ(o.check_equal(&a), 1);
  EXPECT_EQ(o.check_equal(&b), 0);

  PUNKT p(3, 4, 0), q(-3, 4, 0);
  VEKTOR dx(1, 0, 0);
  expect_pt(p.lot_punkt(&o, &dx), 5, 0, 0);
  expect_pt(q.lot_punkt(&o, &dx), -5, 0, 0);
  EXPECT_NEAR(p.dist_line(&o, &dx), std::sqrt(20.0), 1e-12);

  PUNKT s0(0, 0, 0), s1(1, 0, 0), near(0.5, 0.0005, 0), beyond(1.5, 0, 0);
  EXPECT_EQ(near.check_on_line(&s0, &s1), 1);
  EXPECT_EQ(beyond.check_on_line(&s0, &s1), 0);
}

TEST_F(GeomTest, SchnittResults) {
  PUNKT o, p2(2, -1, 0), p3(0, 1, 0);
  VEKTOR dx(1, 0, 0), dy(0, 1, 0), dx2(-3, 0, 0);
  PUNKT r;
  // Return 1 is a crossing, 0 means parallel lines, with the point set to 9999999.9 as a mark, and
  // 2 a shared base point, which is then the result.
  EXPECT_EQ(r.schnitt(&o, &dx, &p2, &dy), 1);
  expect_pt(r, 2, 0, 0);
  EXPECT_EQ(r.schnitt(&o, &dx, &p3, &dx2), 0);
  expect_pt(r, 9999999.9, 9999999.9, 9999999.9);
  EXPECT_EQ(r.schnitt(&p2, &dx, &p2, &dy), 2);
  expect_pt(r, 2, -1, 0);
}

TEST_F(GeomTest, ArcMidPointAndCopies) {
  KREISBOGEN k;
  k.anfg = PUNKT(1, 0, 0);
  k.ende = PUNKT(0, 1, 0);
  const double h = std::sqrt(0.5);
  expect_pt(k.bogen_mitte(), h, h, 0, 1e-6);
  // The arc runs counterclockwise from anfg to ende, so swapping the ends gives the 270 degree
  // arc, with its middle at 225 degrees.
  std::swap(k.anfg, k.ende);
  expect_pt(k.bogen_mitte(), -h, -h, 0, 1e-6);
  EXPECT_DOUBLE_EQ(k.radius(), 1.0);

  KREISBOGEN dst;
  dst.radius_wert = 7;
  dst.cp(&k);
  EXPECT_EQ(dst.radius_wert, 7);
  expect_pt(dst.anfg, 0, 1, 0);

  EXPECT_EQ(ELLIPSENBOGEN::atan_grad(0, -1), 270);
  EXPECT_EQ(ELLIPSENBOGEN::atan_grad(-1, 0), 180);
  EXPECT_DOUBLE_EQ(ELLIPSENBOGEN::atan_grad(1, -1), -45);
}

TEST_F(GeomTest, EllipsePolygonCounts) {
  ELLIPSENBOGEN e;
  e.h_achse = 4;
  e.n_achse = 2;
  e.mitt = PUNKT(1, 1, 0);
  e.anfg = PUNKT(5, 1, 0);  // parameter 0
  struct Case {
    double deg;
    int n;
  };
  // Steps are at most 5 degrees: 92 / 5 = 18.4 needs 19 segments and so 20 points; 3 degrees still
  // need one segment with 2 points.
  for (const Case& c : {Case{90, 19}, Case{92, 20}, Case{3, 2}}) {
    const double t = c.deg * M_PI / 180.0;
    e.ende = e.bogen_punkt(t);
    EXPECT_EQ(e.ezge_poly(), c.n) << c.deg;
    ASSERT_EQ(e.poly_anzl(), c.n);
    for (double w : e.poly_wert) EXPECT_GE(w, 0.0);
    // The last point starts no segment, so its bulge is 0.
    EXPECT_EQ(e.poly_wert.back(), 0.0);
    expect_pt(e.poly_pnkt.back(), e.ende.x, e.ende.y, 0, 1e-6);
  }
  // On a circle each 5-degree segment has the bulge tan(5 deg / 4).
  ELLIPSENBOGEN c;
  c.h_achse = c.n_achse = 3;
  c.anfg = PUNKT(3, 0, 0);
  c.ende = PUNKT(0, 3, 0);
  ASSERT_EQ(c.ezge_poly(), 19);
  EXPECT_NEAR(c.poly_wert[3], std::tan(1.25 * M_PI / 180.0), 1e-9);

  ELLIPSENBOGEN copy;
  copy.ezge_poly();  // a polygon of its own
  const int own = copy.poly_anzl();
  copy.cp(&e);
  EXPECT_EQ(copy.poly_anzl(), own);
  EXPECT_EQ(copy.h_achse, 4);
}

TEST_F(GeomTest, ClosedEllipsePolygonCoversTheWholeEllipse) {
  ELLIPSENBOGEN e;
  e.h_achse = 2;
  e.n_achse = 1;
  e.winkel = 0.5;
  e.anfg = e.ende = e.bogen_punkt(0);
  // 360 / 22.5 gives 16 points. The start is not repeated at the end; the last bulge belongs to
  // the segment back to it and is therefore above 0, unlike in an open arc.
  ASSERT_EQ(e.ezge_poly(), 16);
  // Points at every 22.5 degrees of parameter: the last lies at 337.5.
  const PUNKT last = e.bogen_punkt(337.5 * M_PI / 180.0);
  expect_pt(e.poly_pnkt[15], last.x, last.y, 0, 1e-6);
  const PUNKT half = e.bogen_punkt(M_PI);
  expect_pt(e.poly_pnkt[8], half.x, half.y, 0, 1e-6);
  for (double w : e.poly_wert) EXPECT_GT(w, 0.0);
}
