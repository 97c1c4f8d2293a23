// Free curves as QXL statements: parametric splines cut into uniform
// B-spline pieces, rational B-splines, ellipses and elliptic arcs, and
// hyperbola and parabola arcs approximated by cubic Bezier segments.
#include <cmath>
#include <string>
#include <vector>

#include "qxl/ses_elbg.h"
#include "qxl/ses_spli.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

constexpr double TOL = 1e-6;

std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

class QxlKurve : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0});
    sitzung();
  }
  void TearDown() override {
    glob_unit_faktor = 1.0;
    QxlTest::TearDown();
  }
  std::string text() {
    const std::string t = glob_qxl.text();
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nMZ=1\nDZ=1\nZ0=1\nZ=1\nLY0=1\nE1=DTCreatePointOrigin(C0,\"\")\n" + t),
              "");
    return t;
  }
  // A spline of cubic segments given as Bezier points (4 per segment) over
  // the breakpoints t, turned into its power form.
  static IGES_SPLI spline(const std::vector<std::vector<PUNKT>>& bez, const std::vector<double>& t) {
    IGES_SPLI s;
    s.n_segm = static_cast<int>(bez.size());
    s.t_break = t;
    for (std::size_t j = 0; j < bez.size(); ++j) {
      const double L = t[j + 1] - t[j];
      const std::vector<PUNKT>& b = bez[j];
      auto koef = [&](double PUNKT::*c, std::vector<double>& out) {
        const double b0 = b[0].*c, b1 = b[1].*c, b2 = b[2].*c, b3 = b[3].*c;
        out.push_back(b0);
        out.push_back(3 * (b1 - b0) / L);
        out.push_back(3 * (b2 - 2 * b1 + b0) / (L * L));
        out.push_back((b3 - 3 * b2 + 3 * b1 - b0) / (L * L * L));
      };
      koef(&PUNKT::x, s.x_koef);
      koef(&PUNKT::y, s.y_koef);
    }
    s.z_koef.assign(s.x_koef.size(), 0.0);
    return s;
  }
  // The pieces of the conversion of s.
  static SPLI_ARBEIT pieces(const IGES_SPLI& s) {
    SPLI_ARBEIT w;
    w.n = s.n_segm;
    w.grad = ses951_spl_grad(s.x_koef, s.y_koef, w.n);
    EXPECT_EQ(ses952_poly_bez(s, w), 0);
    EXPECT_EQ(ses953_diff_grad(w), 0);
    EXPECT_EQ(ses954_grenzen(w), 0);
    EXPECT_EQ(ses955_bez_bsp(w), 0);
    return w;
  }
  static void gleich(const std::vector<PUNKT>& ist, const std::vector<PUNKT>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i) {
      EXPECT_NEAR(ist[i].x, soll[i].x, TOL) << i;
      EXPECT_NEAR(ist[i].y, soll[i].y, TOL) << i;
    }
  }
  ElemIds ids{2};
};

TEST_F(QxlKurve, SingleOpenCubicSegmentIsOnePieceOfItsBezierPoints) {
  // x = 10 + 3 s, y = 10 + 3 s^2 - 2 s^3 over [0, 1].
  IGES_SPLI s;
  s.n_segm = 1;
  s.t_break = {0, 1};
  s.x_koef = {10, 3, 0, 0};
  s.y_koef = {10, 0, 3, -2};
  s.z_koef = {0, 0, 0, 0};
  EXPECT_EQ(ses360_ezge_velm_spli(1, &s, nullptr, &ids), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,10,10,0,{0},{})\n"
            "E3=DTCreatePointSameY(E2,1,0,{0},{})\n"
            "E4=DTCreatePointRelative(E2,2,1,0,{0},{})\n"
            "E5=DTCreatePointRelative(E2,3,1,0,{0},{})\n"
            "E6=DTCreateSpline(Z0,{\"1\" 0.0001},\"nonper_urbs\",3, { E2 E3 E4 E5},0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{6}));
}

TEST_F(QxlKurve, PiecesOfParametricSplines) {
  {
    SCOPED_TRACE("segments of different lengths keep their exact Bezier points");
    const std::vector<std::vector<PUNKT>> bez = {{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}};
    const SPLI_ARBEIT w = pieces(spline(bez, {2, 7}));
    EXPECT_EQ(w.grad, 3);
    gleich(w.bez[0], bez[0]);
  }
  {
    SCOPED_TRACE("two cubic segments joined only in position: two pieces of 4");
    const SPLI_ARBEIT w = pieces(spline({{{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}},
                                         {{3, 0, 0}, {4, 2, 0}, {5, -1, 0}, {6, 0, 0}}},
                                        {0, 1, 3}));
    EXPECT_EQ(w.grad, 3);
    EXPECT_EQ(w.periodisch, 0);
    ASSERT_EQ(w.stuecke.size(), 2u);
    gleich(w.stuecke[0], {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}});
    gleich(w.stuecke[1], {{3, 0, 0}, {4, 2, 0}, {5, -1, 0}, {6, 0, 0}});
  }
  {
    SCOPED_TRACE("linear segments end to end: one piece through the joints");
    IGES_SPLI s;
    s.n_segm = 3;
    s.t_break = {0, 1, 2, 4};
    s.x_koef = {0, 1, 0, 0, 1, 0, 0, 0, 1, -0.5, 0, 0};
    s.y_koef = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    const SPLI_ARBEIT w = pieces(s);
    EXPECT_EQ(w.grad, 1);
    ASSERT_EQ(w.stuecke.size(), 1u);
    gleich(w.stuecke[0], {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  }
  // A closed smooth cubic spline of the de Boor points d, segment i over
  // d[i] .. d[i+3].
  const std::vector<PUNKT> d = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  std::vector<std::vector<PUNKT>> bez;
  for (std::size_t i = 0; i < 4; ++i) {
    const PUNKT &a = d[i], &b = d[(i + 1) % 4], &c = d[(i + 2) % 4], &e = d[(i + 3) % 4];
    auto mix = [](const PUNKT& p, double f, const PUNKT& q, double g, const PUNKT& r, double h) {
      return PUNKT(f * p.x + g * q.x + h * r.x, f * p.y + g * q.y + h * r.y, 0);
    };
    bez.push_back({mix(a, 1.0 / 6, b, 4.0 / 6, c, 1.0 / 6), mix(b, 2.0 / 3, c, 1.0 / 3, e, 0),
                   mix(b, 1.0 / 3, c, 2.0 / 3, e, 0), mix(b, 1.0 / 6, c, 4.0 / 6, e, 1.0 / 6)});
  }
  {
    SCOPED_TRACE("a closed smooth cubic spline: one periodic piece of its de Boor points");
    const SPLI_ARBEIT w = pieces(spline(bez, {0, 1, 2, 3, 4}));
    EXPECT_EQ(w.periodisch, 1);
    ASSERT_EQ(w.stuecke.size(), 1u);
    gleich(w.stuecke[0], d);
  }
  {
    SCOPED_TRACE("smooth through the closure, broken inside: the last piece runs on into the first segments");
    std::vector<std::vector<PUNKT>> versetzt = bez;
    for (PUNKT& p : versetzt[2]) p.x += 1;  // joints 2 and 3 break
    const SPLI_ARBEIT w = pieces(spline(versetzt, {0, 1, 2, 3, 4}));
    EXPECT_EQ(w.periodisch, 0);
    EXPECT_EQ(w.grenzen, (std::vector<long>{-1, 2, 3}));
    ASSERT_EQ(w.stuecke.size(), 2u);
    // Segments 3, 0, 1: m + 3 points from segment 3's start to segment 1's end.
    ASSERT_EQ(w.stuecke[0].size(), 6u);
    gleich({w.stuecke[0].front(), w.stuecke[0][2], w.stuecke[0][3], w.stuecke[0].back()},
           {bez[3][0], d[1], d[2], bez[1][3]});
    gleich(w.stuecke[1], versetzt[2]);
  }
}

TEST_F(QxlKurve, BlankedSplineOfThreePiecesAndSplinesWithoutExtent) {
  IGES_SPLI s;  // three separate linear segments
  s.n_segm = 3;
  s.t_break = {0, 1, 2, 3};
  s.x_koef = {0, 1, 0, 0, 5, 1, 0, 0, 10, 1, 0, 0};
  s.y_koef = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  s.attr.status.blank = 1;
  EXPECT_EQ(ses360_ezge_velm_spli(1, &s, nullptr, &ids), 0);
  ASSERT_EQ(ids.count(), 3);
  const std::string t = text();
  EXPECT_EQ(anzahl(t, "=DTCreateSpline("), 3u);
  EXPECT_TRUE(hat(t, "DTSetInVisible({E" + std::to_string(ids.ids[0]) + ",E" + std::to_string(ids.ids[1]) + ",E" +
                         std::to_string(ids.ids[2]) + "})"))
      << t;
  EXPECT_NE(t.find(",\"nonper_urbs\",1, {"), std::string::npos);

  // Every segment a single point (degree 0), no coefficient at all, no segment.
  IGES_SPLI punkt;
  punkt.n_segm = 2;
  punkt.t_break = {0, 1, 2};
  punkt.x_koef = {1, 0, 0, 0, 2, 0, 0, 0};
  punkt.y_koef = {1, 0, 0, 0, 2, 0, 0, 0};
  IGES_SPLI null_koef = punkt, ohne;
  null_koef.x_koef.assign(8, 0.0);
  null_koef.y_koef.assign(8, 0.0);
  for (IGES_SPLI* f : {&punkt, &null_koef, &ohne}) {
    meldungen.clear();
    EXPECT_EQ(ses360_ezge_velm_spli(1, f, nullptr, &ids), -1);
    EXPECT_TRUE(gemeldet(f == &ohne ? 7421 : 7420));
  }
  EXPECT_EQ(ids.count(), 3);
}

TEST_F(QxlKurve, RationalBSplineKeepsItsControlPoints) {
  IGES_BSPL b;
  b.K = 5;
  b.M = 5;
  b.prop2 = 0;
  for (int i = 0; i <= 5; ++i) b.ctrl.emplace_back(10 + i, 10 + (i % 2), 0);
  b.knots.assign(12, 0.0);
  b.weights.assign(6, 1.0);
  IGES_TRMT m;
  m.ident = 0;
  m.r11 = m.r22 = m.r33 = 1;
  m.t1 = 5;
  EXPECT_EQ(ses380_ezge_velm_bspl(1, &b, &m, &ids), 0);
  const std::string t = text();
  EXPECT_EQ(t.rfind("E2=DTCreatePointRelative(E1,15,10,"), 0u) << t;  // moved by the matrix
  EXPECT_NE(t.find("=DTCreateSpline(Z0,{\"1\" 0.0001},\"nonper_urbs\",4, { E2 E3 E4 E5 E6 E7},0,{0},{})"),
            std::string::npos)
      << t;
  b.prop2 = 1;
  EXPECT_EQ(ses380_ezge_velm_bspl(1, &b, nullptr, &ids), 0);
  EXPECT_NE(glob_qxl.text().find("\"periodic_urbs\",4,"), std::string::npos);
  IGES_BSPL leer;
  const long vorher = glob_elem_id;
  EXPECT_EQ(ses380_ezge_velm_bspl(1, &leer, nullptr, &ids), -1);
  EXPECT_EQ(glob_elem_id, vorher);
}

IGES_ELBG kegel(double A, double B, double C, double D, double E, double F, PUNKT s, PUNKT e) {
  IGES_ELBG k;
  k.A = A, k.B = B, k.C = C, k.D = D, k.E = E, k.F = F;
  k.anfg = s;
  k.ende = e;
  return k;
}

TEST_F(QxlKurve, EllipsesAndEllipticArcs) {
  // x^2/4 + y^2 = 1 about (10, 10), closed, input in inches.
  glob_unit_faktor = 25.4;
  IGES_ELBG voll = kegel(0.25, 0, 1, -5, -20, 124, PUNKT(12, 10, 0), PUNKT(12, 10, 0));
  EXPECT_EQ(ses330_ezge_velm_elbg(1, &voll, nullptr, &ids), 0);
  std::string t = text();
  EXPECT_EQ(t,
            "E2=DTCreatePointRelative(E1,254,254,0,{0},{})\n"
            "E3=DTCreatePointSameY(E2,50.8,0,{0},{})\n"
            "E4=DTCreatePointSameX(E2,25.4,0,{0},{})\n"
            "E5=DTCreateEllipse(Z0,{\"1\" 0.0001},\"no_axes\",E2,E3,E4,0,{0},{})\n");
  EXPECT_TRUE(meldungen.empty());
  glob_unit_faktor = 1.0;

  // Turned by 45 degrees: the axis points lie on the ellipse.
  glob_qxl.open_memory();
  IGES_ELBG schraeg = kegel(0.625, -0.75, 0.625, 0, 0, -1, PUNKT(1, 1, 0), PUNKT(1, 1, 0));
  EXPECT_EQ(ses330_ezge_velm_elbg(1, &schraeg, nullptr, &ids), 0);
  t = glob_qxl.text();
  EXPECT_NE(t.find("(E1,0.7071067812,-0.7071067812,"), std::string::npos) << t;
  EXPECT_NE(t.find("(E1,1.414213562,1.414213562,"), std::string::npos) << t;
  EXPECT_TRUE(gemeldet(475));  // (1, 1) does not lie on it; the writer goes on

  // An arc under a mirroring matrix: its last two points exchanged.
  glob_qxl.open_memory();
  IGES_ELBG bogen = kegel(1, 0, 1, 0, 0, -25, PUNKT(3, 4, 0), PUNKT(-4, 3, 0));
  IGES_TRMT m;
  m.ident = 0;
  m.r11 = m.r22 = 1;
  m.r33 = -1;
  EXPECT_EQ(ses330_ezge_velm_elbg(1, &bogen, &m, &ids), 0);
  t = text();  // the arc's number follows its end points
  const std::size_t p = t.find("=DTCreateEllipseArc(");
  ASSERT_NE(p, std::string::npos) << t;
  const std::size_t a = t.find(",E", t.find("no_axes", p));
  std::vector<std::string> e;
  for (std::size_t q = a; q != std::string::npos && e.size() < 5; q = t.find(",E", q + 1)) e.push_back(t.substr(q + 1, t.find_first_of(",)", q + 1) - q - 1));
  ASSERT_EQ(e.size(), 5u);
  // Centre E1, the axis points, then the end (written after the start) before the start.
  EXPECT_EQ(e[0], "E1");
  EXPECT_GT(std::stol(e[3].substr(1)), std::stol(e[4].substr(1)));
  EXPECT_GT(std::stol(e[4].substr(1)), std::stol(e[2].substr(1)));

  // No real ellipse; axes that fall together; arc ends on one point.
  IGES_ELBG imaginaer = kegel(1, 0, 1, 0, 0, 1, PUNKT(1, 0, 0), PUNKT(1, 0, 0));
  EXPECT_EQ(ses330_ezge_velm_elbg(1, &imaginaer, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(492));
  IGES_ELBG winzig = kegel(1, 0, 1, 0, 0, -1e-10, PUNKT(1e-5, 0, 0), PUNKT(1e-5, 0, 0));
  EXPECT_EQ(ses330_ezge_velm_elbg(1, &winzig, nullptr, &ids), -88);
  EXPECT_TRUE(gemeldet(470));
}

// Point of the cubic Bezier segment at t.
PUNKT bezier(const std::vector<PUNKT>& b, double t) {
  const double u = 1 - t;
  const double f[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  PUNKT p(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    p.x += f[i] * b[static_cast<std::size_t>(i)].x;
    p.y += f[i] * b[static_cast<std::size_t>(i)].y;
  }
  return p;
}
double wert(const IGES_ELBG& k, const PUNKT& p) {
  return k.A * p.x * p.x + k.B * p.x * p.y + k.C * p.y * p.y + k.D * p.x + k.E * p.y + k.F;
}

TEST_F(QxlKurve, HyperbolaArcsAsTwelveFittedSegments) {
  // x^2 - y^2/4 = 1 moved to (3, -2) and turned by 30 degrees; the arc runs
  // over the vertex from t = -1.2 to t = 0.8 (x = cosh t, y = 2 sinh t).
  const double w = 0.5235987755982988, c = std::cos(w), s = std::sin(w);
  auto lage = [&](double x, double y) { return PUNKT(3 + x * c - y * s, -2 + x * s + y * c, 0); };
  // With X = x - 3, Y = y + 2: A0 (c X + s Y)^2 + C0 (-s X + c Y)^2 - 1 = 0.
  const double A0 = 1, C0 = -0.25;
  IGES_ELBG k;
  k.A = A0 * c * c + C0 * s * s;
  k.B = 2 * c * s * (A0 - C0);
  k.C = A0 * s * s + C0 * c * c;
  k.D = -6 * k.A + 2 * k.B;
  k.E = 4 * k.C - 3 * k.B;
  k.F = 9 * k.A - 6 * k.B + 4 * k.C - 1;
  for (double* v : {&k.A, &k.B, &k.C, &k.D, &k.E, &k.F}) *v = -*v;  // F stored not positive
  k.anfg = lage(std::cosh(-1.2), 2 * std::sinh(-1.2));
  k.ende = lage(std::cosh(0.8), 2 * std::sinh(0.8));
  ASSERT_NEAR(wert(k, k.anfg), 0, 1e-9);
  std::vector<std::vector<PUNKT>> segs;
  ASSERT_EQ(ses341_kegel_segmente(1, k, KEGEL_HYPERBEL, segs), 0);
  ASSERT_EQ(segs.size(), 12u);
  // The segments join, run from one end to the other and stay near the curve.
  EXPECT_NEAR(std::min(segs.front()[0].dist(&k.anfg), segs.front()[0].dist(&k.ende)), 0, TOL);
  EXPECT_NEAR(std::min(segs.back()[3].dist(&k.anfg), segs.back()[3].dist(&k.ende)), 0, TOL);
  // The handles are fitted to scaled curvature values, so the segments keep
  // within a small part of their chord, not within rounding.
  double groesst = 0;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    const double sehne = segs[i][0].dist(&segs[i][3]);
    if (i > 0) {
      EXPECT_NEAR(segs[i][0].dist(&segs[i - 1][3]), 0, TOL);
    }
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const PUNKT p = bezier(segs[i], t);
      // Distance from the curve, to first order.
      const double gx = 2 * k.A * p.x + k.B * p.y + k.D, gy = 2 * k.C * p.y + k.B * p.x + k.E;
      groesst = std::max(groesst, std::fabs(wert(k, p)) / std::hypot(gx, gy) / sehne);
    }
  }
  EXPECT_LT(groesst, 0.01);

  // Through the writer: 12 splines of 4 control points each.
  EXPECT_EQ(ses340_ezge_velm_hypa(1, &k, nullptr, KEGEL_HYPERBEL, &ids), 0);
  EXPECT_EQ(ids.count(), 12);
  const std::string t = text();
  EXPECT_EQ(anzahl(t, "=DTCreateSpline(Z0,{\"1\" 0.0001},\"nonper_urbs\",3, { E"), 12u);

  // Ends on the two branches; an end off the curve.
  IGES_ELBG zwei = k;
  zwei.ende = lage(-std::cosh(0.8), 2 * std::sinh(0.8));
  EXPECT_EQ(ses340_ezge_velm_hypa(1, &zwei, nullptr, KEGEL_HYPERBEL, &ids), -88);
  EXPECT_TRUE(gemeldet(540));
  IGES_ELBG daneben = k;
  daneben.ende.x += 0.5;
  EXPECT_EQ(ses340_ezge_velm_hypa(1, &daneben, nullptr, KEGEL_HYPERBEL, &ids), -1);
  EXPECT_TRUE(gemeldet(475));
}

TEST_F(QxlKurve, DegenerateHyperbolasAndParabolasDivideByNothing) {
  struct Fall {
    const char* name;
    IGES_ELBG k;
    long kind;
  };
  const Fall faelle[] = {
      // Two crossing lines (K = 0), through the origin (F = 0).
      {"x^2 - y^2 = 0", kegel(1, 0, -1, 0, 0, 0, PUNKT(1, 1, 0), PUNKT(2, 2, 0)), KEGEL_HYPERBEL},
      // Two parallel lines: no E' for the vertex.
      {"x^2 = 1", kegel(1, 0, 0, 0, 0, -1, PUNKT(1, 0, 0), PUNKT(1, 5, 0)), KEGEL_PARABEL},
      {"nothing", kegel(0, 0, 0, 0, 0, 0, PUNKT(1, 0, 0), PUNKT(1, 5, 0)), KEGEL_PARABEL},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    meldungen.clear();
    std::vector<std::vector<PUNKT>> segs;
    EXPECT_EQ(ses341_kegel_segmente(1, f.k, f.kind, segs), -88);
    EXPECT_TRUE(gemeldet(470));
    EXPECT_TRUE(segs.empty());
  }
}

TEST_F(QxlKurve, ParabolaArcIsOneExactSegment) {
  struct Fall {
    const char* name;
    double winkel;
  };
  for (const Fall& f : {Fall{"upright", 0.0}, Fall{"lying", 1.5707963267948966}, Fall{"turned", 0.4}}) {
    SCOPED_TRACE(f.name);
    // y = x^2 / 4 - 1, turned by the angle about the origin.
    const double c = std::cos(f.winkel), s = std::sin(f.winkel);
    // x' = c x + s y, y' = -s x + c y: x'^2 / 4 - y' - 1 = 0.
    IGES_ELBG k;
    k.A = c * c / 4;
    k.B = 2 * c * s / 4;
    k.C = s * s / 4;
    k.D = s;
    k.E = -c;
    k.F = -1;
    auto lage = [&](double x) {
      const double y = x * x / 4 - 1;
      return PUNKT(x * c - y * s, x * s + y * c, 0);
    };
    k.anfg = lage(-3);
    k.ende = lage(5);
    std::vector<std::vector<PUNKT>> segs;
    ASSERT_EQ(ses341_kegel_segmente(1, k, KEGEL_PARABEL, segs), 0);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_NEAR(segs[0][0].dist(&k.anfg), 0, TOL);
    EXPECT_NEAR(segs[0][3].dist(&k.ende), 0, TOL);
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) EXPECT_NEAR(wert(k, bezier(segs[0], t)), 0, TOL) << t;
  }
}

}  // namespace
