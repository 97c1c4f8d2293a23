/*
 * Does the vector, matrix and curve arithmetic of the model with one shared state, the global
 * tolerance read through eps(). Points inherit the vector operations, so a difference of two
 * points is a vector that can be normalised, rotated or mapped. The line tests and the
 * intersection rest on lot_punkt, matrix products map their translation through VEKTOR::transform,
 * and the arcs get their points by rotating a vector about the centre. Results below a tolerance
 * are set to exactly 0, so that rounding noise does not build up over chained operations.
 */
#include "igesmodel/geom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "driver/globals.h"

namespace {
// The eight-decimal values serve angle_x, so its results can differ from the exact angle by some
// 1e-9; compare them with a tolerance. The long constants serve angle and the ellipse code.
constexpr double kPi8 = 3.14159265;
constexpr double kHalfPi8 = 1.57079633;
constexpr double kThreeHalfPi8 = 4.71238898;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

double eps() { return ALLG_SYST_EPSL; }
// The limit is absolute, not relative to the size of the other coordinates.
double snap(double v) { return std::fabs(v) <= eps() / 100.0 ? 0.0 : v; }
}  // namespace

// ---- VEKTOR ----

VEKTOR::VEKTOR(const PUNKT& p) : x(p.x), y(p.y), z(p.z) {}

double VEKTOR::eucl_norm() const { return std::sqrt(x * x + y * y + z * z); }

double VEKTOR::norm() {
  const double l = eucl_norm();
  if (l > eps() / 100.0) {
    x /= l;
    y /= l;
    z /= l;
  } else {
    x = y = z = 0.0;
  }
  return l;
}

VEKTOR VEKTOR::norm(double* len) const {
  VEKTOR v = *this;
  const double l = v.norm();
  if (len) *len = l;
  return v;
}

// The axis limits are absolute, so the answer depends on the vector's length; angle normalises
// first for that reason. Off the axes atan gives only the slope and the signs choose the quadrant:
// (-1, -1) gives 0.785 + 3.142 = 3.927, and (1, -1) gives -0.785 + 6.283 = 5.498.
double VEKTOR::angle_x() const {
  const double e10 = 10.0 * eps();
  if (std::fabs(y) < e10) return x >= 0.0 ? 0.0 : kPi8;
  if (std::fabs(x) < e10) return y > 0.0 ? kHalfPi8 : kThreeHalfPi8;
  const double a = std::atan(y / x);
  if (x > 0.0 && y > 0.0) return a;
  if (x < 0.0) return a + kPi8;
  return a + 2.0 * kPi8;
}

double VEKTOR::angle(const VEKTOR* o) const {
  double l = 0.0;
  const double a1 = norm(&l).angle_x();
  const double a2 = o->norm(&l).angle_x();
  double d = a2 - a1;
  // The turn passes the x axis here: from (1, -1) to (1, 1) the difference is 0.785 - 5.498 =
  // -4.712, which becomes 1.571.
  if (a1 > a2) d += kTwoPi;
  // Almost equal directions can come out just below a full turn; they count as no turn at all.
  if (std::fabs(d - kTwoPi) < eps() / 100.0) d = 0.0;
  return d;
}

double VEKTOR::dist(const VEKTOR* o) const {
  const double dx = x - o->x, dy = y - o->y, dz = z - o->z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double VEKTOR::dist2d(const VEKTOR* o) const {
  const double dx = x - o->x, dy = y - o->y;
  return std::sqrt(dx * dx + dy * dy);
}

void VEKTOR::vekt_prod(const VEKTOR* a, const VEKTOR* b) {
  // All three results are formed before any is stored, so a or b may be this vector itself.
  const double nx = a->y * b->z - a->z * b->y;
  const double ny = a->z * b->x - a->x * b->z;
  const double nz = a->x * b->y - a->y * b->x;
  x = nx;
  y = ny;
  z = nz;
}

double VEKTOR::skal_prod(const VEKTOR* o) const { return x * o->x + y * o->y + z * o->z; }

void VEKTOR::skal(double f) {
  x *= f;
  y *= f;
  z *= f;
}

void VEKTOR::skal(double f, const VEKTOR* o) {
  *this = *o;
  skal(f);
}

void VEKTOR::rotate(double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double nx = c * x - s * y;
  const double ny = s * x + c * y;
  x = snap(nx);
  y = snap(ny);
}

int VEKTOR::check_parallel(const VEKTOR* o) const {
  const double la = eucl_norm(), lb = o->eucl_norm();
  // One limit serves twice, as the shortest usable length and as the slack of the cosine. Near 1
  // the cosine is about 1 - w*w/2 for an angle w, so a slack of 1e-8 already accepts about 1.4e-4
  // radians.
  const double e = eps() / 10.0;
  if (la < e || lb < e) return 0;
  const double c = skal_prod(o) / (la * lb);
  if (c <= e - 1.0) return -1;
  if (c >= 1.0 - e) return 1;
  return 0;
}

namespace {
// The exponent frexp gives v, read from its bits where v is a normal number.
int binary_exponent(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  // frexp scales the mantissa to [0.5, 1), hence 1022 and not the usual bias 1023: 1.0 has the
  // biased exponent 1023 and gives 1. Zero, subnormal and non-finite values go to frexp below.
  if (biased != 0 && biased != 0x7ff) return biased - 1022;
  int e = 0;
  std::frexp(v, &e);
  return e;
}

// One output coordinate of a matrix map with the cancellation rule: a sum
// far smaller than its terms is noise and becomes 0.
double map_row(double a, double b, double c, double t) {
  const double s = a + b + c + t;
  if (s == 0.0) return 0.0;
  const int es = binary_exponent(s);
  int emax = INT_MIN;
  if (std::isfinite(s)) {
    // Every term is finite: the largest exponent is that of the largest
    // magnitude.
    emax = binary_exponent(std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(t)}));
  } else {
    for (double term : {a, b, c, t}) {
      if (term == 0.0) continue;
      const int e = binary_exponent(term);
      if (e > emax) emax = e;
    }
  }
  // A gap of more than 35 binary digits means the sum is below roughly 3e-11 of its largest term.
  // Terms near 1000 (exponent 10) that leave 1e-9 (exponent -29) differ by 39 and give 0; a rest
  // of 1e-6 (exponent -19) differs by 29 and stays.
  if (emax != INT_MIN && emax - es > 35) return 0.0;
  return s;
}
}  // namespace

void VEKTOR::transform(const MATRIX* m) {
  if (!m || m->ident) return;
  // Each row needs the old coordinates, so they are saved before x is overwritten.
  const double ox = x, oy = y, oz = z;
  const double nx = map_row(m->r11 * ox, m->r12 * oy, m->r13 * oz, m->t1);
  const double ny = map_row(m->r21 * ox, m->r22 * oy, m->r23 * oz, m->t2);
  const double nz = map_row(m->r31 * ox, m->r32 * oy, m->r33 * oz, m->t3);
  x = snap(nx);
  y = snap(ny);
  z = snap(nz);
}

void VEKTOR::transform(const VEKTOR* v, const MATRIX* m) {
  *this = *v;
  transform(m);
}

VEKTOR& VEKTOR::operator+=(VEKTOR o) {
  x += o.x;
  y += o.y;
  z += o.z;
  return *this;
}
VEKTOR& VEKTOR::operator-=(VEKTOR o) {
  x -= o.x;
  y -= o.y;
  z -= o.z;
  return *this;
}
VEKTOR VEKTOR::operator+(VEKTOR o) const { return {x + o.x, y + o.y, z + o.z}; }
VEKTOR VEKTOR::operator-(VEKTOR o) const { return {x - o.x, y - o.y, z - o.z}; }
VEKTOR VEKTOR::operator*(double f) const { return {x * f, y * f, z * f}; }
VEKTOR VEKTOR::operator/(double f) const { return {x / f, y / f, z / f}; }

// ---- PUNKT ----

int PUNKT::check_equal(const PUNKT* o) const {
  const double e = 100.0 * eps();
  return (std::fabs(x - o->x) < e && std::fabs(y - o->y) < e && std::fabs(z - o->z) < e) ? 1 : 0;
}

int PUNKT::check_in_box(const PUNKT* a, const PUNKT* b) const {
  const double xmin = std::fmin(a->x, b->x), xmax = std::fmax(a->x, b->x);
  const double ymin = std::fmin(a->y, b->y), ymax = std::fmax(a->y, b->y);
  const double e = eps() / 100.0;
  // A box thinner than this in x is tested in y only, since exact x bounds would refuse a point
  // beside it by mere rounding. check_on_line has limited the distance from the line before it
  // asks.
  if (xmax - xmin < e) return (ymin <= y && y <= ymax) ? 1 : 0;
  if (ymax - ymin < e) return (xmin <= x && x <= xmax) ? 1 : 0;
  return (xmin <= x && x <= xmax && ymin <= y && y <= ymax) ? 1 : 0;
}

// This is not the foot of the perpendicular: the distance from p is kept and laid off along d, on
// the side where this point lies. For p = (0, 0), d = (1, 0) and the point (3, 4) the result is
// (5, 0), not (3, 0). d need not be normalised.
PUNKT PUNKT::lot_punkt(const PUNKT* p, const VEKTOR* d) const {
  const VEKTOR s = *this - *p;
  const double l = s.eucl_norm();
  if (l <= eps() / 1e10) return *p;
  double dummy = 0.0;
  const VEKTOR u = d->norm(&dummy);
  const VEKTOR v = s.norm(&dummy);
  const double sigma = u.skal_prod(&v) < 0.0 ? -1.0 : 1.0;
  return PUNKT(*p + u * (sigma * l));
}

// Measured to the point of lot_punkt, so it is never shorter than the perpendicular distance in
// exact arithmetic and comes close to it only for points near the line.
double PUNKT::dist_line(const PUNKT* p, const VEKTOR* d) const {
  const PUNKT f = lot_punkt(p, d);
  return dist(&f);
}

int PUNKT::schnitt(const PUNKT* p1, const VEKTOR* d1, const PUNKT* p2, const VEKTOR* d2) {
  // Tested before the directions, so equal base points give 2 even for parallel lines.
  if (p1->check_equal(p2)) {
    *this = *p1;
    return 2;
  }
  VEKTOR u = *d1, v = *d2;
  u.norm();
  v.norm();
  if (u.check_parallel(&v) != 0) {
    x = y = z = 9999999.9;
    return 0;
  }
  const double den = u.x * v.y - u.y * v.x;
  if (std::fabs(den) <= eps() / 1e6) return 0;
  const VEKTOR w = *p1 - *p2;
  // Crossing p1 + s*u = p2 + k*v with u removes s and leaves k. With p1 = (0, 0), u = (1, 0), p2 =
  // (3, -2), v = (0, 1): den = 1, w = (-3, 2), k = 2, and the point is (3, 0).
  const double k = (u.x * w.y - u.y * w.x) / den;
  x = p2->x + k * v.x;
  y = p2->y + k * v.y;
  z = 0.0;
  // Refines the closed solution; at most ten passes, and the result is 1 even if the gap has not
  // fallen below the limit by then.
  for (int i = 0; i < 10; ++i)
    if (schnitt_itr(p1, &u, p2, &v) < eps() / 1e10) break;
  return 1;
}

double PUNKT::schnitt_itr(const PUNKT* p1, const VEKTOR* d1, const PUNKT* p2, const VEKTOR* d2) {
  // Both line points must come from the old position; this then moves to their midpoint and the
  // gap tells schnitt when to stop.
  const PUNKT f1 = lot_punkt(p1, d1);
  const PUNKT f2 = lot_punkt(p2, d2);
  const double gap = (f1 - f2).eucl_norm();
  *this = PUNKT((f1 + f2) * 0.5);
  return gap;
}

int PUNKT::check_on_line(const PUNKT* a, const PUNKT* b) const {
  if (a->check_equal(b)) return check_equal(a);
  // The ends are tested first with the wider tolerance of check_equal, because the exact box below
  // would refuse a point lying just beyond an end.
  if (check_equal(a) || check_equal(b)) return 1;
  VEKTOR d = *b - *a;
  d.norm();
  if (dist_line(a, &d) > 10.0 * eps()) return 0;
  return check_in_box(a, b);
}

int PUNKT::check_on_circle(const PUNKT* a, const PUNKT* b, const PUNKT* /*c*/) const {
  return (check_equal(a) || check_equal(b)) ? 1 : 0;
}

// ---- MATRIX ----

void MATRIX::init() {
  ident = 0;
  r11 = r12 = r13 = r21 = r22 = r23 = r31 = r32 = r33 = 0.0;
  t1 = t2 = t3 = 0.0;
}

void MATRIX::copy(const MATRIX* src) {
  if (!src) {
    init();
    ident = 1;
    return;
  }
  ident = src->ident;
  r11 = src->r11, r12 = src->r12, r13 = src->r13;
  r21 = src->r21, r22 = src->r22, r23 = src->r23;
  r31 = src->r31, r32 = src->r32, r33 = src->r33;
  t1 = src->t1, t2 = src->t2, t3 = src->t3;
}

void MATRIX::multi(const MATRIX* o) {
  if (ident) {
    if (o) copy(o);
    return;
  }
  if (!o || o->ident) return;
  const double a[3][3] = {{r11, r12, r13}, {r21, r22, r23}, {r31, r32, r33}};
  const double b[3][3] = {{o->r11, o->r12, o->r13}, {o->r21, o->r22, o->r23}, {o->r31, o->r32, o->r33}};
  double c[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += a[i][k] * b[k][j];
      c[i][j] = std::fabs(s) < eps() / 100.0 ? 0.0 : s;
    }
  // The translation: o's translation mapped by this (old linear part).
  VEKTOR t(o->t1, o->t2, o->t3);
  // Must run before the r values are replaced below. transform also adds this matrix's own
  // translation, so t becomes R*t(o) + t; ident is 0 here, so the map is not skipped.
  t.transform(this);
  r11 = c[0][0], r12 = c[0][1], r13 = c[0][2];
  r21 = c[1][0], r22 = c[1][1], r23 = c[1][2];
  r31 = c[2][0], r32 = c[2][1], r33 = c[2][2];
  t1 = t.x, t2 = t.y, t3 = t.z;
  ident = 0;
}

void MATRIX::multi(const MATRIX* a, const MATRIX* b) {
  // Built in a temporary, so a or b may be this matrix. A null argument acts as the identity.
  MATRIX tmp;
  tmp.copy(a);
  tmp.multi(b);
  copy(&tmp);
}

// ---- LINIE ----

void LINIE::ini() {
  anfg.init();
  ende.init();
}
void LINIE::cp(const LINIE* o) {
  anfg = o->anfg;
  ende = o->ende;
}
double LINIE::laenge() const { return ende.dist(&anfg); }
double LINIE::laenge2D() const { return ende.dist2d(&anfg); }

// ---- KREISBOGEN ----

void KREISBOGEN::ini() {
  mitt.init();
  anfg.init();
  ende.init();
  radius_wert = 0.0;
}
void KREISBOGEN::cp(const KREISBOGEN* o) {
  mitt = o->mitt;
  anfg = o->anfg;
  ende = o->ende;
}
double KREISBOGEN::radius() const { return anfg.dist(&mitt); }

PUNKT KREISBOGEN::bogen_punkt(double a) const {
  VEKTOR v = anfg - mitt;
  // a is the whole opening angle, and the point lies half of it counter-clockwise from anfg: a =
  // pi turns a start at (1, 0) about the origin to (0, 1).
  v.rotate(a / 2.0);
  return PUNKT(mitt + v);
}

PUNKT KREISBOGEN::bogen_mitte() const {
  const VEKTOR va = anfg - mitt;
  const VEKTOR ve = ende - mitt;
  return bogen_punkt(va.angle(&ve));
}

// ---- ELLIPSENBOGEN ----

void ELLIPSENBOGEN::ini() {
  anfg.init();
  ende.init();
  mitt.init();
  h_achse = n_achse = winkel = 0.0;
  poly_pnkt.clear();
  poly_wert.clear();
}

void ELLIPSENBOGEN::rs() {
  poly_pnkt = {};
  poly_wert = {};
  ini();
}

void ELLIPSENBOGEN::cp(const ELLIPSENBOGEN* o) {
  mitt = o->mitt;
  anfg = o->anfg;
  ende = o->ende;
  h_achse = o->h_achse;
  n_achse = o->n_achse;
  winkel = o->winkel;
}

PUNKT ELLIPSENBOGEN::bogen_punkt(double t) const {
  VEKTOR v(h_achse, 0.0, 0.0);
  v.rotate(t);
  // Squeezes the circle of radius h_achse into the ellipse, giving (h_achse*cos t, n_achse*sin t).
  // t is therefore the ellipse parameter in radians, not the polar angle, and h_achse must not be
  // 0.
  v.y *= n_achse / h_achse;
  v.rotate(winkel);
  return PUNKT(mitt + v);
}

// Degrees from -90 to 270, so callers wanting [0, 360) must wrap the result, as ezge_poly does.
double ELLIPSENBOGEN::atan_grad(double dx, double dy) {
  if (dx == 0.0) return dy >= 0.0 ? 90.0 : 270.0;
  const double a = std::atan(dy / dx) * 180.0 / kPi;
  return dx > 0.0 ? a : a + 180.0;
}

namespace {
// Normal slope of the axis-parallel ellipse conic at (px, py).
double normal_slope(double A, double C, double D, double E, double px, double py) {
  double y1 = 0.0, y2 = 0.0;
  const double w = 2.0 * C * py + E;
  if (std::fabs(w) <= 1e-9) {
    y1 = 1e21;
    y2 = 1e21;
  } else {
    // First and second derivative of A*x*x + C*y*y + D*x + E*y + F = 0 by implicit
    // differentiation; they give the centre of curvature (xc, yc), and the normal runs from it to
    // the point. On the unit circle at (0.6, 0.8) y1 = -0.75, y2 = -1.953, the centre is (0, 0)
    // and the slope 1.333. 1e21 stands for a vertical slope.
    y1 = -(2.0 * A * px + D) / w;
    y2 = -(2.0 * A + 2.0 * C * y1 * y1) / w;
  }
  double xc = 1e21, yc = 1e21;
  if (std::fabs(y2) > 1e-9) {
    xc = px - (1.0 + y1 * y1) * y1 / y2;
    yc = py + (1.0 + y1 * y1) / y2;
  }
  if (std::fabs(px - xc) <= 1e-9) return 1e21;
  return (py - yc) / (px - xc);
}
}  // namespace

int ELLIPSENBOGEN::ezge_poly() {
  poly_pnkt.clear();
  poly_wert.clear();
  const double c = std::cos(winkel), s = std::sin(winkel);
  constexpr double step_open = 5.0;
  double step = step_open;
  double t1 = 0.0, t2 = 0.0;
  int n = 0;
  const bool open = anfg.dist(&ende) > eps();
  if (open) {
    auto param = [&](const PUNKT& p) {
      const double dx = p.x - mitt.x, dy = p.y - mitt.y;
      const double x1 = dx * c + dy * s;
      const double y1 = -dx * s + dy * c;
      // Takes the height on the circle of radius h_achse, so the angle is the ellipse parameter:
      // with axes 2 and 1 the point (1.2, 0.8) gives 1.6 and 53.13 degrees. fabs keeps the root
      // defined when rounding puts x1 slightly beyond the axis.
      double y1c = std::sqrt(std::fabs(h_achse * h_achse - x1 * x1));
      if (y1 < 0.0) y1c = -y1c;
      return atan_grad(x1, y1c);
    };
    t1 = std::fmod(param(anfg) + 360.0, 360.0);
    t2 = std::fmod(param(ende) + 360.0, 360.0);
    // The arc runs counter-clockwise, so 350 to 20 degrees becomes 350 to 380.
    if (t2 < t1) t2 += 360.0;
    const double d = std::fabs(t2 - t1);
    // Counts both ends: 10 degrees give 3 points (0, 5, 10), 12 degrees give 4 (0, 5, 10, 12), the
    // last step being shorter.
    n = static_cast<int>(std::trunc(d / 5.0)) + (std::fmod(d, 5.0) == 0.0 ? 1 : 2);
  } else {
    // The closed ellipse: 16 points spread over the whole turn.
    n = 16;
    t1 = 0.0;
    step = 360.0 / n;
  }
  poly_pnkt.assign(static_cast<size_t>(n), PUNKT());
  poly_wert.assign(static_cast<size_t>(n), 0.0);
  const double A = n_achse * n_achse, C = h_achse * h_achse;
  const double D = -2.0 * n_achse * n_achse * mitt.x;
  const double E = -2.0 * h_achse * h_achse * mitt.y;
  double th = t1;
  for (int i = 0; i < n; ++i) {
    double thn = th + step;
    // Keeps the final point exactly on t2. Its own step is then empty, so its bulge is 0; in the
    // closed ellipse the last bulge belongs to the segment back to the first point.
    if (open && thn >= t2) thn = t2;
    const double r = th * kPi / 180.0, rn = thn * kPi / 180.0;
    PUNKT& p = poly_pnkt[static_cast<size_t>(i)];
    p.x = mitt.x + h_achse * std::cos(r) * c - n_achse * std::sin(r) * s;
    p.y = mitt.y + h_achse * std::cos(r) * s + n_achse * std::sin(r) * c;
    p.z = 0.0;
    // The slopes are taken on the unrotated ellipse, since winkel turns both normals alike and
    // leaves the angle between them unchanged.
    const double m1 = normal_slope(A, C, D, E, h_achse * std::cos(r) + mitt.x, n_achse * std::sin(r) + mitt.y);
    const double m2 = normal_slope(A, C, D, E, h_achse * std::cos(rn) + mitt.x, n_achse * std::sin(rn) + mitt.y);
    const double q = (m1 - m2) / (m1 * m2 + 1.0);
    // q is the tangent of the angle between the two normals, and the bulge is the tangent of a
    // quarter of it, without sign. A circular step of 5 degrees gives tan(1.25) = 0.0218.
    poly_wert[static_cast<size_t>(i)] = std::fabs(std::tan(std::atan(q) / 4.0));
    th = thn;
  }
  return n;
}
