/*
 * Solves polynomials up to degree four in closed form and uses them to fit the handles of a Bezier
 * segment. polynom4 drops vanishing leading coefficients and calls polynom3 for cubics and for the
 * resolvent of a quartic. HypBezier reads degree, kind and count to learn how many leading slots
 * to use, so these codes and the slot order must change together.
 */
#include "qxl/ses_polynom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;

// Keeps the sign, -8 giving -2, where pow would return NaN.
double cube_root(double x) { return std::cbrt(x); }

// The tolerance of a cubic x^3 + a x^2 + b x + c solved on the way: its
// discriminant grows with the sixth power of the roots, so the tolerance is
// taken relative to their scale (a tolerance fixed in absolute terms takes
// four real roots of a quartic with small coefficients for two).
double cubic_tolerance(double a, double b, double c, double tol) {
  // a, b and c grow as the first, second and third power of the roots, so s is of their size: x^3
  // - 8 gives s = 2 and a tolerance of 64 tol.
  const double s = std::max({std::fabs(a), std::sqrt(std::fabs(b)), std::cbrt(std::fabs(c))});
  // A scaled tolerance of 0 would make x^3 = 0 miss the test for a triple root.
  if (s == 0.0) return std::fabs(tol);
  const double s3 = s * s * s;
  return std::fabs(tol) * s3 * s3;
}

}  // namespace

Polynom3 polynom3(double a, double b, double c, double tol) {
  Polynom3 r;
  const double t = std::fabs(tol);
  // With x = y + g the cubic becomes y^3 - 3 o y - 2 l = 0, and the sign of D separates the cases.
  // For x^3 - 6x^2 + 11x - 6, g = 2, l = 0 and o = 1/3, so D = -1/27 and the roots are 1, 2 and 3.
  const double g = -a / 3.0;
  const double l = g * (g * g - b / 2.0) - c / 2.0;
  const double o = g * g - b / 3.0;
  const double D = l * l - o * o * o;
  if (D > t) {
    const double w = std::sqrt(D);
    const double s1 = cube_root(l + w), s2 = cube_root(l - w);
    r.v[0] = g + s1 + s2;
    r.v[1] = g - (s1 + s2) / 2.0;
    r.v[2] = std::fabs(s1 - s2) * std::sqrt(3.0) / 2.0;
    r.kind = 1;
  } else if (D < -t) {
    // o > 0 here, since l^2 >= 0 > l^2 - o^3.
    const double rr = std::sqrt(o);
    double q = l / (o * rr);
    // Rounding can push q just past 1 or -1, where acos gives NaN.
    if (q > 1.0) q = 1.0;
    if (q < -1.0) q = -1.0;
    const double phi = std::acos(q) / 3.0;
    // cos(phi + 4pi/3) <= cos(phi + 2pi/3) <= cos(phi) for phi in [0, pi/3].
    r.v[0] = g + 2.0 * rr * std::cos(phi + 2.0 * PI / 3.0);
    r.v[1] = g + 2.0 * rr * std::cos(phi + 4.0 * PI / 3.0);
    r.v[2] = g + 2.0 * rr * std::cos(phi);
    r.kind = 4;
  } else if (std::fabs(l) < t || o < 0.0) {
    r.v[0] = r.v[1] = r.v[2] = g;
    r.kind = 3;
  } else {
    // The sign of l tells on which side the double root lies: x^3 - 3x + 2 has l = -1 and o = 1,
    // which gives -2, 1, 1.
    const double rr = std::sqrt(o);
    if (l > 0.0) {
      r.v[0] = r.v[1] = g - rr;
      r.v[2] = g + 2.0 * rr;
    } else {
      r.v[0] = g - 2.0 * rr;
      r.v[1] = r.v[2] = g + rr;
    }
    r.kind = 2;
  }
  return r;
}

Polynom4 polynom4(double a, double b, double c, double d, double e, double tol) {
  Polynom4 r;
  // If only the constant is left, the degree is -1 when it differs from zero (no solution) and 0
  // when it vanishes too.
  const double t = std::fabs(tol);
  if (std::fabs(a) > t)
    r.grad = 4;
  else if (std::fabs(b) > t)
    r.grad = 3;
  else if (std::fabs(c) > t)
    r.grad = 2;
  else if (std::fabs(d) > t)
    r.grad = 1;
  else
    r.grad = std::fabs(e) <= t ? 0 : -1;

  switch (r.grad) {
    case 4: {
      // Shifting by v removes the cubic term, and a root L of the resolvent splits the rest into
      // two quadratics, with roots v - N +/- sqrt(L - P) and v + N +/- sqrt(L + P). For x^4 - 5x^2
      // + 4, F = 2.5, H = 0.5625 and L = 0.25, so N = 1.5, P = 0, R = 0.5 and the roots are -2,
      // -1, 1, 2.
      const double v = -b / (4.0 * a), w = -c / (4.0 * a), g = -d / (8.0 * a), h = -e / (4.0 * a);
      const double F = 2.0 * w + 3.0 * v * v;
      const double G = v * (w + v * v) + g;
      const double H = w * w + h + v * (2.0 * g + v * (4.0 * w + 3.0 * v * v));
      const double ra = -2.0 * F, rb = F * F + H, rc = G * G - F * H;
      const Polynom3 res = polynom3(ra, rb, rc, cubic_tolerance(ra, rb, rc, tol));
      const double L = res.v[0];
      const double N = std::sqrt(std::fabs(F - L));
      const double P = 2.0 * (G < 0.0 ? -1.0 : 1.0) * std::sqrt(std::fabs(L * (L - F) + H));
      // The absolute value also turns a negative L - P or L + P into the imaginary part that the
      // branches below store.
      const double R = std::sqrt(std::fabs(L - P)), R2 = std::sqrt(std::fabs(L + P));
      if (std::fabs(P) <= L) {
        r.x[0] = v - N - R;
        r.x[1] = v - N + R;
        r.x[2] = v + N - R2;
        r.x[3] = v + N + R2;
        r.kind = 2;
        r.count = 2;
      } else if (-std::fabs(P) > L) {
        r.x[0] = v - N;
        r.x[1] = R;
        r.x[2] = v + N;
        r.x[3] = R2;
        r.kind = 0;
        r.count = 0;
      } else {
        // One quadratic has real roots here; they go to slots 0 and 1, where HypBezier looks for
        // them.
        if (P > 0.0) {
          r.x[0] = v + N - R2;
          r.x[1] = v + N + R2;
          r.x[2] = v - N;
          r.x[3] = R;
        } else {
          r.x[0] = v - N - R;
          r.x[1] = v - N + R;
          r.x[2] = v + N;
          r.x[3] = R2;
        }
        r.kind = 2;
        r.count = 0;
      }
      break;
    }
    case 3: {
      const Polynom3 k = polynom3(c / b, d / b, e / b, cubic_tolerance(c / b, d / b, e / b, tol));
      if (k.kind == 1) {
        r.kind = 1;
        r.count = 0;
        r.x[0] = k.v[0];
        r.x[2] = k.v[1];
        r.x[3] = k.v[2];
      } else {
        r.kind = 2;
        r.count = 1;
        for (int i = 0; i < 3; ++i) r.x[i] = k.v[i];
      }
      break;
    }
    case 2: {
      const double disk = d * d - 4.0 * c * e;
      if (disk <= tol) {
        r.kind = 0;
        r.x[0] = -d / (2.0 * c);
        r.x[1] = std::sqrt(std::fabs(disk)) / (2.0 * c);
      } else {
        r.kind = 2;
        r.x[0] = (-d + std::sqrt(disk)) / (2.0 * c);
        r.x[1] = (-d - std::sqrt(disk)) / (2.0 * c);
      }
      break;
    }
    case 1:
      r.kind = 1;
      r.x[0] = -e / d;
      break;
    default:
      break;
  }
  return r;
}

namespace {

double cross(const VEKTOR& u, const VEKTOR& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

void HypBezier(VEKTOR p0, VEKTOR p3, VEKTOR t0, VEKTOR t1, double k0, double k1, double tol, VEKTOR seg[4]) {
  const VEKTOR sehne = p3 - p0;
  // The handle lengths solve b d0 + d d1^2 = f and b d1 + c d0^2 = e.
  const double b = cross(t0, t1), c = 15.0 * k0, d = 15.0 * k1;
  const double e = cross(t0, sehne), f = cross(sehne, t1);
  // Candidate handle lengths (d0, d1); slot 0 is used when none qualifies.
  double kand0[4] = {0, 0, 0, 0}, kand1[4] = {0, 0, 0, 0};
  int n = 0;
  // Parallel tangents uncouple the two equations, and each leaves a square root that needs
  // matching signs.
  if (std::fabs(b) <= tol) {
    if (c * e > 0.0 && d * f > 0.0) {
      kand0[0] = std::sqrt(e / c);
      kand1[0] = std::sqrt(f / d);
      n = 1;
    }
  } else {
    // Eliminating d0 leaves this quartic in d1; d0 then follows from the first equation.
    const Polynom4 p = polynom4(c * d * d, 0.0, -2.0 * c * d * f, b * b * b, c * f * f - b * b * e, tol);
    int reell = 0;
    switch (p.grad) {
      case 4:
        reell = p.kind == 2 ? (p.count == 2 ? 4 : 2) : 0;
        break;
      case 3:
        reell = p.kind == 1 ? 1 : 3;
        break;
      case 2:
        reell = p.kind == 2 ? 1 : 0;
        break;
      default:
        break;
    }
    kand1[0] = p.x[0];
    for (int i = 0; i < reell; ++i) {
      kand1[i] = p.x[i];
      kand0[i] = (f - d * p.x[i] * p.x[i]) / b;
    }
    n = reell;
  }
  int best = 0;
  double kleinst = 1e38;
  for (int i = 0; i < n; ++i) {
    // A handle of zero or negative length would not leave along its tangent.
    if (kand0[i] <= 0.0 || kand1[i] <= 0.0) continue;
    const double wert = std::fabs(kand0[i] * e) + std::fabs(kand1[i] * f);
    if (wert < kleinst) {
      kleinst = wert;
      best = i;
    }
  }
  const double d0 = kand0[best], d1 = kand1[best];
  seg[1] = VEKTOR(p0.x + d0 * t0.x, p0.y + d0 * t0.y, p0.z);
  // t1 points onward past p3, so the handle is laid backwards: p3 = (3,0), t1 = (1,0) and d1 = 1
  // give (2,0).
  seg[2] = VEKTOR(p3.x - d1 * t1.x, p3.y - d1 * t1.y, p0.z);
}
