/*
 * Turns conic arcs given by the coefficients A to F into statements of the QXL stream. Unless
 * toolkit mode supplies a ready ellipse, the conic is rotated until its mixed term vanishes and
 * shifted to its centre or vertex. An ellipse then gets centre, axis and end points, which are
 * transformed, tested against the view box and named by one statement. A hyperbola or parabola
 * becomes Bezier segments in definition space first, and only their control points are transformed
 * and written as cubic B-splines. Statement numbers come from the shared glob_elem_id, so points
 * are created before the statement that names them.
 */
#include "qxl/ses_elbg.h"

#include <cmath>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "qxl/conversion_state.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_line.h"
#include "qxl/ses_polynom.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_spli.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI_2 = 1.5707963267948966;
constexpr double PI_4 = 0.7853981633974483;
constexpr double TWO_PI = 6.283185307179586;
constexpr int HYPERBOLA_SEGMENTS = 12;

const IGES_PNKT& no_point() {
  static const IGES_PNKT p;
  return p;
}

// Hands back `result` unchanged, so a caller can warn and leave in one return statement, or pass 0
// and carry on.
int warning(long row, const char* modul, int number, int result) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa110_meld_warn(modul, number, 1);
  return result;
}

// Whether p lies on the conic: |v / F| at most eps. A conic through the
// origin (F = 0) measures v against its largest coefficient instead.
bool on_conic(const IGES_ELBG& k, const PUNKT& p) {
  const double v = k.A * p.x * p.x + k.B * p.x * p.y + k.C * p.y * p.y + k.D * p.x + k.E * p.y + k.F;
  if (k.F != 0.0) return std::fabs(v / k.F) <= ALLG_SYST_EPSL;
  double gross = 0.0;
  for (double c : {k.A, k.B, k.C, k.D, k.E}) gross = std::max(gross, std::fabs(c));
  return std::fabs(v) <= ALLG_SYST_EPSL * gross;
}

// The coefficients in a frame turned by theta: x' = c x + s y, y' = -s x + c y.
struct Rotated {
  double c = 1, s = 0, A = 0, C = 0, D = 0, E = 0;
  // No member holds the mixed term: it vanishes only if tan(2 theta) = B / (A - C), which the
  // callers have to ensure.
  Rotated(const IGES_ELBG& k, double theta) : c(std::cos(theta)), s(std::sin(theta)) {
    A = k.A * c * c + k.B * c * s + k.C * s * s;
    C = k.A * s * s - k.B * c * s + k.C * c * c;
    D = k.D * c + k.E * s;
    E = k.E * c - k.D * s;
  }
  PUNKT to_frame(const PUNKT& p) const { return PUNKT(c * p.x + s * p.y, -s * p.x + c * p.y, p.z); }
  PUNKT from_frame(double x, double y, double z) const { return PUNKT(x * c - y * s, x * s + y * c, z); }
};

}  // namespace

int ses330_ezge_velm_elbg(long row, IGES_ELBG* conic, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses330");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const IGES_ELBG& k = *conic;
  const double eps = ALLG_SYST_EPSL;
  PUNKT C(0, 0, k.zt), P1(0, 0, k.zt), P2(0, 0, k.zt);
  PUNKT S = k.anfg, E = k.ende;
  if (TOOLKIT_MODE) {
    const ELLIPSENBOGEN& b = k.elbg;
    C = b.mitt;
    P1 = PUNKT(C.x + b.h_achse * std::cos(b.winkel), C.y + b.h_achse * std::sin(b.winkel), C.z);
    P2 = PUNKT(C.x + b.n_achse * std::cos(b.winkel + PI_2), C.y + b.n_achse * std::sin(b.winkel + PI_2), C.z);
    S = b.anfg;
    E = b.ende;
  } else {
    // An end off the ellipse only causes a warning here and the arc is still written, unlike in
    // ses341_kegel_segmente, which gives up.
    for (const PUNKT* p : {&k.anfg, &k.ende})
      if (!on_conic(k, *p)) warning(row, "ses330", 475, 0);
    const double theta = k.B == 0.0 ? 0.0 : std::atan2(k.B, k.A - k.C) / 2;
    const Rotated g(k, theta);
    // An ellipse has A' and C' of one sign; near 0 it is no real ellipse.
    if (std::fabs(g.A) <= 1e-300 || std::fabs(g.C) <= 1e-300) return warning(row, "ses330", 492, -1);
    const double x0 = -g.D / (2 * g.A), y0 = -g.E / (2 * g.C);
    // F2 is the value of the conic at its centre, so the shifted equation reads A' x^2 + C' y^2 =
    // -F2. For 0.25 x^2 + y^2 - 1 = 0, F2 is -1, which gives a = sqrt(1 / 0.25) = 2 and b = 2 /
    // sqrt(4) = 1.
    const double F2 = k.F + g.A * x0 * x0 + g.C * y0 * y0 + g.D * x0 + g.E * y0;
    // A real ellipse needs A' and C' of one sign and F2 of the other; F2 = 0 passes here with both
    // axes zero.
    if (g.A * F2 > 0 || g.C * F2 > 0 || g.A * g.C <= 0) return warning(row, "ses330", 492, -1);
    const double a = std::sqrt(-F2 / g.A), b = a / std::sqrt(g.C / g.A);
    C = g.from_frame(x0, y0, k.zt);
    P1 = g.from_frame(x0 + a, y0, k.zt);
    P2 = g.from_frame(x0, y0 + b, k.zt);
  }
  const VELM_ATTR& attr = k.attr;
  ses233_setz_layer_und_tiefe(row, attr);
  C.transform(m);
  P1.transform(m);
  P2.transform(m);
  S.transform(m);
  E.transform(m);
  // The box test of an ellipse only looks at its ends: centre and axis points
  // stay where they are.
  if (ses190_check_elli_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &S, &E) != 0) return -99;
  const long ec = ses1001_create_point(0, &no_point(), nullptr, &C);
  const long e1 = ec < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &P1);
  const long e2 = e1 < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &P2);
  if (e2 < 0) return -1;
  if (e1 == ec || e1 == e2 || e2 == ec) return warning(row, "ses330", 470, -88);
  long n = glob_elem_id;
  // Ends that coincide within the tolerance mean a full ellipse, not an empty arc.
  if (S.dist(&E) <= eps) {
    glob_qxl << "E" << n << "=DTCreateEllipse(";
    ses_curve_arguments(row, attr);
    glob_qxl << ",\"no_axes\",E" << ec << ",E" << e1 << ",E" << e2;
  } else {
    long es = ses1001_create_point(0, &no_point(), &C, &S);
    long ee = es < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &E);
    if (ee < 0) return -1;
    if (es == ec || es == ee || ee == ec) return warning(row, "ses330", 470, -1);
    // A negative r33 turns the plane over and reverses the sense of rotation; swapping the ends
    // keeps the same piece of the ellipse instead of its complement.
    if (m && !m->ident && m->r33 < 0) std::swap(es, ee);
    // Creating the end points may have used up numbers, so the number is read again.
    n = glob_elem_id;
    glob_qxl << "E" << n << "=DTCreateEllipseArc(";
    ses_curve_arguments(row, attr);
    glob_qxl << ",\"no_axes\",E" << ec << ",E" << e1 << ",E" << e2 << ",E" << es << ",E" << ee;
  }
  ses_statement_end(row, attr);
  ses1100_store_id(n, ids);
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}

namespace {

// The polar angle of (x, y) about the focus, in [0, 2 pi).
double polar_angle(double x, double y) {
  // Near x = 0 the quotient is unusable, and the focus itself also comes out as 3 pi / 2.
  // Otherwise (-1, 1) gives -pi/4 + pi = 3 pi/4, and (1, -1) gives 7 pi/4.
  if (std::fabs(x) < ALLG_SYST_EPSL) return y > 0 ? PI_2 : 3 * PI_2;
  double w = std::atan(y / x);
  if (x < 0)
    w += PI;
  else if (y < 0)
    w += TWO_PI;
  return w;
}

// The right branch of x^2/a^2 - y^2/b^2 = 1 with its right focus as origin, where p = b^2/a and e
// = f/a. The vertex lies at phi = pi, and r is finite and positive only while e cos(phi) < 1.
struct Hyperbola {
  double a, b, p, f, e, zt;
  PUNKT point(double phi) const {
    const double r = p / (1 - e * std::cos(phi));
    return PUNKT(r * std::cos(phi), r * std::sin(phi), zt);
  }
  // Unit tangent in the direction of growing phi: downwards at the vertex, towards smaller x above
  // the axis and larger x below it. S is the slope dy/dx.
  VEKTOR tangent(const PUNKT& q) const {
    const double R = q.y > 0 ? -1.0 : 1.0;
    if (q.y == 0.0) return VEKTOR(0, -1, 0);
    const double S = (p / a) * (q.x + f) / q.y;
    const double n = std::sqrt(S * S + 1);
    return VEKTOR(R / n, R * S / n, 0);
  }
  double curvature(const PUNKT& q) const { return a * b / std::pow(b * b + q.y * q.y, 1.5); }
};

}  // namespace

int ses341_kegel_segmente(long row, const IGES_ELBG& k, long kind, std::vector<std::vector<PUNKT>>& segmente) {
  const double eps = ALLG_SYST_EPSL;
  segmente.clear();
  for (const PUNKT* p : {&k.anfg, &k.ende})
    if (!on_conic(k, *p)) return warning(row, "ses340", 475, -1);

  double theta;
  // atan may deliver either axis first, so the branches below find out which is which (gedreht).
  // With A = C the angle is 45 degrees: xy = 1 gives A' = 0.5, C' = -0.5, K = 1 and a = b =
  // sqrt(2).
  if (k.A != k.C)
    theta = std::atan(k.B / (k.A - k.C)) / 2;
  else
    theta = k.B > 0 ? PI_4 : -PI_4;
  const Rotated g(k, theta);
  double A = g.A, Cc = g.C, D = g.D, E = g.E;
  PUNKT s = g.to_frame(k.anfg), e = g.to_frame(k.ende);

  try {
    if (kind == KEGEL_HYPERBEL) {
      if (A == 0.0 || Cc == 0.0) return warning(row, "ses340", 470, -88);
      double x0 = -D / (2 * A), y0 = -E / (2 * Cc);
      const double K = A * x0 * x0 + Cc * y0 * y0 - k.F;
      double a, b;
      // When A'K is not positive the curve opens along y; a quarter turn of the frame lets the
      // rest deal only with curves opening along x.
      const bool gedreht = !(A * K > 0);
      if (!gedreht) {
        a = std::sqrt(K / A);
        b = std::sqrt(-K / Cc);
      } else {
        a = std::sqrt(K / Cc);
        b = std::sqrt(-K / A);
        std::swap(A, Cc);
        const double d = D;
        D = E;
        E = -d;
        const double x = x0;
        x0 = y0;
        y0 = -x;
        s = PUNKT(s.y, -s.x, s.z);
        e = PUNKT(e.y, -e.x, e.z);
      }
      // Two crossing lines (K = 0) or coefficients of no hyperbola.
      if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return warning(row, "ses340", 470, -88);
      Hyperbola h{a, b, b * b / a, std::sqrt(a * a + b * b), 0, k.zt};
      h.e = h.f / a;
      s.x -= x0, s.y -= y0;
      e.x -= x0, e.y -= y0;
      if ((s.x < 0) != (e.x < 0) && s.x != 0 && e.x != 0) return warning(row, "ses340", 540, -88);
      double sigma = 1;
      // The left branch is turned by 180 degrees onto the right one; sigma turns the resulting
      // points back.
      if (s.x < 0) {
        sigma = -1;
        s = PUNKT(-s.x, -s.y, s.z);
        e = PUNKT(-e.x, -e.y, e.z);
      }
      s.x -= h.f;
      e.x -= h.f;
      double phi = polar_angle(s.x, s.y), ende = polar_angle(e.x, e.y);
      // The branch opens towards phi = 0, so the way from the smaller to the larger angle does not
      // cross the gap between the asymptotes. After a swap the segments run from the arc's end to
      // its start.
      if (phi > ende) std::swap(phi, ende);
      const double schritt = (ende - phi) / HYPERBOLA_SEGMENTS;
      segmente.reserve(HYPERBOLA_SEGMENTS);
      PUNKT p0 = h.point(phi);
      VEKTOR t0 = h.tangent(p0);
      double k0 = h.curvature(p0);
      for (int i = 0; i < HYPERBOLA_SEGMENTS; ++i) {
        phi += schritt;
        const PUNKT p3 = h.point(phi);
        // p0 stays where it is, so steps that are too short are joined to the next one; an arc of
        // no length yields no segments and still returns 0.
        if (p0.dist2d(&p3) < eps) continue;
        const VEKTOR t1 = h.tangent(p3);
        const double k1 = h.curvature(p3);
        VEKTOR seg[4] = {p0, {}, {}, p3};
        HypBezier(p0, p3, t0, t1, k0, k1, eps / 1000000, seg);
        std::vector<PUNKT> punkte;
        for (const VEKTOR& q : seg) {
          // Undoes the steps above in reverse: focus shift, half turn, centre shift, quarter turn,
          // rotation by theta.
          double x = sigma * (q.x + h.f) + x0, y = sigma * q.y + y0;
          if (gedreht) {
            const double t = x;
            x = -y;
            y = t;
          }
          punkte.push_back(g.from_frame(x, y, k.zt));
        }
        segmente.push_back(std::move(punkte));
        p0 = p3;
        t0 = t1;
        k0 = k1;
      }
    } else {
      // One of A', C' is 0 for a parabola; the smaller one is taken as that
      // 0, so that a rotated parabola is recognised in spite of rounding.
      const bool gedreht = std::fabs(A) < std::fabs(Cc);
      if (gedreht) {
        A = Cc;
        const double d = D;
        D = -E;
        E = d;
        s = PUNKT(-s.y, s.x, s.z);
        e = PUNKT(-e.y, e.x, e.z);
      }
      if (A == 0.0 || std::fabs(E) <= 1e-300) return warning(row, "ses340", 470, -88);
      const double sigma = A * E > 0 ? -1.0 : 1.0;
      const double x0 = -D / (2 * A), y0 = (D * D - 4 * A * k.F) / (4 * A * E), J = E / (2 * A);
      // In vertex form the curve is y = -x^2 / (2J). The inner control points lie a third of dx
      // along the end tangents, which reproduces a parabola exactly: y = x^2 from 0 to 3 has J =
      // -0.5 and the control points (0,0), (1,0), (2,3), (3,9).
      const double xs = s.x - x0, ys = s.y - y0, xe = e.x - x0, ye = e.y - y0;
      const double dx = xs - xe;
      const double cs = std::cos(std::atan(-xs / J)), ce = std::cos(std::atan(-xe / J));
      const double ss = std::sin(std::atan(-xs / std::fabs(J))), se = std::sin(std::atan(-xe / std::fabs(J)));
      const double ls = dx / (3 * cs), le = dx / (3 * ce);
      const double px[4] = {xs, xs - ls * cs, xe + le * ce, xe};
      const double py[4] = {ys, ys + sigma * ls * ss, ye - sigma * le * se, ye};
      std::vector<PUNKT> punkte;
      for (int i = 0; i < 4; ++i) {
        double x = px[i] + x0, y = py[i] + y0;
        if (gedreht) {
          const double t = x;
          x = y;
          y = -t;
        }
        punkte.push_back(g.from_frame(x, y, k.zt));
      }
      segmente.push_back(std::move(punkte));
    }
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("ses340", 370, 2);
    return -1;
  }
  return 0;
}

int ses340_ezge_velm_hypa(long row, IGES_ELBG* conic, IGES_TRMT* m, long kind, ElemIds* ids) {
  TrcScope trc("ses340");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const IGES_ELBG& k = *conic;
  ses_set_element_layer(row, k.attr);
  std::vector<std::vector<PUNKT>> segmente;
  const int result = ses341_kegel_segmente(row, k, kind, segmente);
  if (result != 0) return result;
  std::vector<std::vector<long>> numm;
  if (ses956_ezge_kontrollpkte(segmente, m, numm) != 0) return -1;
  return ses957_ezge_b_splines(numm, 3, 0, k.attr.level, row, k.attr, ids);
}
