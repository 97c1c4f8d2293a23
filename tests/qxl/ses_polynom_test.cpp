// Root solvers and the cubic segment fit: literal polynomials of every kind
// and fits whose handle lengths are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qxl/ses_polynom.h"

namespace {

constexpr double TOL = 1e-6;

struct Fall3 {
  double a, b, c;
  int kind;
  std::vector<double> v;
};

TEST(Polynom, CubicOfEveryKind) {
  const Fall3 faelle[] = {
      {-6, 11, -6, 4, {1, 2, 3}},                              // three distinct real roots, ascending
      {0, 1, 1, 1, {-0.6823278038, 0.3411639019, 1.1615413999}},  // one real root and a complex pair
      {-3, 3, -1, 3, {1, 1, 1}},                               // (x - 1)^3
      {-4, 5, -2, 2, {1, 1, 2}},                               // (x - 1)^2 (x - 2): l > 0
      {-5, 8, -4, 2, {1, 2, 2}},                               // (x - 1) (x - 2)^2: l < 0
  };
  for (const Fall3& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.a << " " << f.b << " " << f.c);
    const Polynom3 r = polynom3(f.a, f.b, f.c, 1e-12);
    EXPECT_EQ(r.kind, f.kind);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.v[i], f.v[static_cast<std::size_t>(i)], TOL);
  }
}

struct Fall4 {
  double a, b, c, d, e;
  int grad, kind, count;
  std::vector<double> x;
};

TEST(Polynom, QuarticAndLowerDegrees) {
  const Fall4 faelle[] = {
      {1, -10, 35, -50, 24, 4, 2, 2, {1, 2, 3, 4}},
      {1, 0, 1, 0, 1, 4, 0, 0, {-0.5, 0.8660254038, 0.5, 0.8660254038}},
      // Roots far below 1: still four real ones with the fit's tolerance.
      {1, -0.1, 0.0035, -5e-5, 2.4e-7, 4, 2, 2, {0.01, 0.02, 0.03, 0.04}},
      {1, 0, 0, 0, -1, 4, 2, 0, {-1, 1, 0, 1}},  // x^4 = 1: +/-1 and the pair 0 +/- i
      {0, 1, -6, 11, -6, 3, 2, 1, {1, 2, 3, 0}},
      {0, 1, 0, 1, 1, 3, 1, 0, {-0.6823278038, 0, 0.3411639019, 1.1615413999}},
      {0, 0, 1, -3, 2, 2, 2, -1, {2, 1, 0, 0}},
      {0, 0, 1, 0, 1, 2, 0, -1, {0, 1, 0, 0}},
      {0, 0, 0, 2, -4, 1, 1, -1, {2, 0, 0, 0}},
      {0, 0, 0, 0, 0, 0, -1, -1, {0, 0, 0, 0}},
      {0, 0, 0, 0, 3, -1, -1, -1, {0, 0, 0, 0}},
  };
  for (const Fall4& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.a << " " << f.b << " " << f.c << " " << f.d << " " << f.e);
    const Polynom4 r = polynom4(f.a, f.b, f.c, f.d, f.e, 1e-10);
    EXPECT_EQ(r.grad, f.grad);
    EXPECT_EQ(r.kind, f.kind);
    EXPECT_EQ(r.count, f.count);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.x[i], f.x[static_cast<std::size_t>(i)], TOL);
  }
}

TEST(Polynom, SegmentFit) {
  // Parallel tangents: d0 = sqrt(e / c), d1 = sqrt(f / d).
  VEKTOR seg[4] = {{0, 0, 2}, {}, {}, {10, 4, 0}};
  HypBezier(seg[0], seg[3], VEKTOR(1, 0, 0), VEKTOR(1, 0, 0), 0.1, 0.2, 1e-9, seg);
  // e = cross((1,0),(10,4)) = 4, f = cross((10,4),(1,0)) = -4: f / d < 0, no candidate.
  EXPECT_NEAR(seg[1].x, 0, TOL);
  EXPECT_NEAR(seg[2].x, 10, TOL);
  HypBezier(seg[0], seg[3], VEKTOR(1, 0, 0), VEKTOR(-1, 0, 0), 0.1, 0.2, 1e-9, seg);
  // f = cross((10,4),(-1,0)) = 4: d0 = sqrt(4 / 1.5), d1 = sqrt(4 / 3).
  EXPECT_NEAR(seg[1].x, std::sqrt(4 / 1.5), TOL);
  EXPECT_NEAR(seg[1].z, 2, TOL);
  EXPECT_NEAR(seg[2].x, 10 + std::sqrt(4 / 3.0), TOL);
  EXPECT_NEAR(seg[2].z, 2, TOL);

  // A quarter of the unit circle with the fit's own curvature values: the
  // handles come out symmetric and positive, near the known 0.5523.
  VEKTOR q[4] = {{1, 0, 0}, {}, {}, {0, 1, 0}};
  HypBezier(q[0], q[3], VEKTOR(0, 1, 0), VEKTOR(-1, 0, 0), 1.0 / 15, 1.0 / 15, 1e-12, q);
  const double d0 = q[1].y, d1 = q[2].x;
  EXPECT_GT(d0, 0);
  EXPECT_NEAR(d0, d1, TOL);
  EXPECT_NEAR(q[1].x, 1, TOL);
  // c d0^2 = e - b d1 with b = 1, c = 1, e = 1: d0^2 + d0 - 1 = 0.
  EXPECT_NEAR(d0, (std::sqrt(5.0) - 1) / 2, TOL);

  // Opposite tangents whose handles would point away from the chord: no
  // candidate, point 1 stays on P0.
  VEKTOR w[4] = {{0, 0, 0}, {}, {}, {1, 0, 0}};
  HypBezier(w[0], w[3], VEKTOR(0, 1, 0), VEKTOR(0, -1, 0), 1, 1, 1e-12, w);
  EXPECT_NEAR(w[1].x, 0, TOL);
  EXPECT_NEAR(w[1].y, 0, TOL);
}

}  // namespace
