/*
 * Computes feet of perpendiculars, distances, intersections, arc points and rotation matrices. The
 * intersection functions take a closed-form estimate and refine it: egr310 or egr300 finds the
 * nearest point on both curves, and the mean of the two is the next estimate. Pointer results live
 * in g_result_vec and g_result_real, which several functions here overwrite, so nested calls copy
 * what they need first. A null matrix and one with ident set both count as the identity. Most
 * tolerances are fractions of eps().
 */
#include "igesmodel/egr_vec.h"

#include <cmath>
#include <vector>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc_ent.h"

namespace {
VEKTOR g_result_vec;
double g_result_real = 0.0;
int g_result_code = 0;

constexpr double kPi8 = 3.14159265;
constexpr double kHalfPi8 = 1.57079633;
constexpr double kThreeHalfPi8 = 4.71238898;
constexpr double kTwoPi = 6.283185307179586;

double eps() { return ALLG_SYST_EPSL; }
bool no_matrix(const IGES_TRMT* m) { return !m || m->ident; }
PUNKT as_punkt(const VEKTOR* v) { return PUNKT(*v); }
}  // namespace

// Scales the xy direction from c to a to length 1 and goes r along it. If a lies on c in xy there
// is no direction; the division is skipped and the result stays at the centre.
VEKTOR* egr200_VEC_get_cir_pnt(const VEKTOR* a, const VEKTOR* c, const double& r) {
  TrcScope trc("egr200");
  VEKTOR w = *a - *c;
  const double l = std::sqrt(w.x * w.x + w.y * w.y);
  if (l > 0.0) {
    w.x /= l;
    w.y /= l;
  }
  g_result_vec = *c + w * r;
  return &g_result_vec;
}

VEKTOR* egr210_VEC_get_lin_pnt(const VEKTOR* x, const VEKTOR* p, const VEKTOR* d) {
  TrcScope trc("egr210");
  const PUNKT px = as_punkt(x), pp = as_punkt(p);
  g_result_vec = px.lot_punkt(&pp, d);
  return &g_result_vec;
}

// u must have length 1, since the projection is not divided by its square. With a = (0,0,0), u =
// (1,0,0), c = (3,4,0) the foot is (3,0,0) and dist is 4.
VEKTOR* egr220_VEC_ppd_axs_pnt(const VEKTOR* a, const VEKTOR* u, const VEKTOR* c, double& dist) {
  TrcScope trc("egr220");
  const VEKTOR ca = *c - *a;
  const VEKTOR f = *a + *u * ca.skal_prod(u);
  dist = (f - *c).eucl_norm();
  g_result_vec = f;
  return &g_result_vec;
}

// Cuts the circle about m through b with the line from c through m and keeps the nearer of the two
// points. For m = (0,0), b = (5,0), c = (8,0) the cuts are x = 5 and x = -5, so out is (5,0) and
// dist 3.
int egr230_VEC_ppd_axs_pnt_cir(const VEKTOR* m, const VEKTOR* b, const VEKTOR* c, VEKTOR* out,
                               double& dist) {
  TrcScope trc("egr230");
  const PUNKT pm = as_punkt(m), pc = as_punkt(c);
  // At the centre all points of the circle are equally near and the line c-m has no direction.
  if (pm.check_equal(&pc)) {
    out->init();
    dist = 0.0;
    return -1;
  }
  const double r = m->dist(b);
  // A circle this small counts as the point m, so out and dist are still usable although the
  // result is -1.
  if (r < eps() / 100.0) {
    *out = *m;
    dist = m->dist(c);
    return -1;
  }
  VEKTOR i1, i2;
  const VEKTOR d = *m - *c;
  egr910_VEC_cir_isc_lin(m, r, c, &d, &i1, &i2);
  const double d1 = c->dist(&i1), d2 = c->dist(&i2);
  if (d2 > d1) {
    *out = i1;
    dist = d1;
  } else {
    *out = i2;
    dist = d2;
  }
  return 0;
}

double* egr300_VEC_lin_cir_itr(const VEKTOR* x, const VEKTOR* p, const VEKTOR* d,
                               const VEKTOR* m, const double& r, VEKTOR* out) {
  TrcScope trc("egr300");
  // The dereference copies the foot, because egr200 writes the same static g_result_vec.
  const VEKTOR q = *egr210_VEC_get_lin_pnt(x, p, d);
  const VEKTOR s = *egr200_VEC_get_cir_pnt(x, m, r);
  *out = (q + s) * 0.5;
  g_result_real = q.dist2d(&s);
  return &g_result_real;
}

double* egr310_VEC_lin_lin_itr(const VEKTOR* x, const VEKTOR* p1, const VEKTOR* d1,
                               const VEKTOR* p2, const VEKTOR* d2, VEKTOR* out) {
  TrcScope trc("egr310");
  const VEKTOR q1 = *egr210_VEC_get_lin_pnt(x, p1, d1);
  const VEKTOR q2 = *egr210_VEC_get_lin_pnt(x, p2, d2);
  *out = (q1 + q2) * 0.5;
  g_result_real = (q1 - q2).eucl_norm();
  return &g_result_real;
}

// Solves p1 + s*u = p2 + k*v in xy and then refines in space. For p1 = (0,0), d1 = (1,0), p2 =
// (2,-3), d2 = (0,1): w = (-2,3), den = 1, k = 3, and the estimate is (2,0).
int egr320_VEC_lin_isc_lin(const VEKTOR* p1, const VEKTOR* d1, const VEKTOR* p2,
                           const VEKTOR* d2, VEKTOR* out) {
  TrcScope trc("egr320");
  VEKTOR u = *d1, v = *d2;
  u.norm();
  v.norm();
  const VEKTOR w = *p1 - *p2;
  const double e6 = eps() / 1e6;
  // Tested before the directions, so parallel lines with one base point give 2 and not 0.
  if (std::fabs(w.x) < e6 && std::fabs(w.y) < e6 && std::fabs(w.z) < e6) {
    *out = *p1;
    return g_result_code = 2;
  }
  if (u.check_parallel(&v) != 0) {
    *out = VEKTOR(9999999.0, 9999999.0, 9999999.0);
    return g_result_code = 0;
  }
  const double den = u.x * v.y - u.y * v.x;
  // Lines can cross in space and still coincide in direction when seen in xy: (1,0,0) and (0,0,1)
  // give den 0. out is left untouched here.
  if (std::fabs(den) <= e6) return g_result_code = -1;
  const double k = (u.x * w.y - u.y * w.x) / den;
  VEKTOR est(p2->x + k * v.x, p2->y + k * v.y, 0.0);
  *out = est;
  // Starting from z = 0, each pass moves the estimate to the middle between its feet on both
  // lines. At most ten passes run, and the result is 1 whatever gap is left.
  for (int i = 0; i < 10; ++i) {
    VEKTOR next;
    const double gap = *egr310_VEC_lin_lin_itr(&est, p1, &u, p2, &v, &next);
    est = next;
    *out = next;
    if (gap < eps() / 1e10) break;
  }
  return g_result_code = 1;
}

// Adds the angle to ang, so the caller must have set ang before. Sine and cosine come from -r12
// and r11 as a quotient, so a common positive scale drops out.
int egr355_VEC_trf_ang(double& ang, const IGES_TRMT* m) {
  TrcScope trc("egr355");
  if (no_matrix(m)) return 0;
  const double a = -m->r12, b = m->r11;
  double th = 0.0;
  if (std::fabs(b) > eps() / 100.0) {
    // atan covers just the right half plane; the two corrections bring th into 0 to 2 pi. For r11
    // = r12 = 0.7071 the quotient is -1, atan gives -pi/4, and th becomes 7/4 pi.
    th = std::atan(a / b);
    if (b < 0.0) th += kPi8;
    if (th < 0.0) th += kTwoPi;
  } else {
    th = a > 0.0 ? kHalfPi8 : kThreeHalfPi8;
  }
  ang += th;
  return 0;
}

int egr356_VEC_get_trf_ang_mir(const IGES_TRMT* m, double& ang, int& mir, double& scale) {
  TrcScope trc("egr356");
  // The mirror comes from the sign of egr390, not from that of the determinant, as a mirrored
  // plane matrix can have determinant +1.
  mir = egr390_VEC_det_mat(m) > 0.0 ? 0 : 1;
  egr990_VEC_get_trm_det(m, scale);
  // A uniform scale s gives determinant s cubed: 8 leads back to 2. The sign is taken out first
  // because pow has no real result for a negative base with a fractional exponent.
  scale = scale > 0.0 ? std::pow(scale, 0.3333333333333333) : -std::pow(-scale, 0.3333333333333333);
  // ang is changed only for a matrix that does not mix z with x and y; otherwise it keeps the
  // caller's value.
  if (!no_matrix(m) && m->r13 == 0.0 && m->r23 == 0.0 && m->r31 == 0.0 && m->r32 == 0.0)
    egr355_VEC_trf_ang(ang, m);
  return 0;
}

void egr360_VEC_rot_pnt(VEKTOR* v, const IGES_TRMT* m) {
  TrcScope trc("egr360");
  if (no_matrix(m)) return;
  // Both sums are formed before v is written, since ny needs the old x. Translation and z are left
  // out.
  const double nx = m->r11 * v->x + m->r12 * v->y;
  const double ny = m->r21 * v->x + m->r22 * v->y;
  const double e = eps() / 100.0;
  v->x = std::fabs(nx) <= e ? 0.0 : nx;
  v->y = std::fabs(ny) <= e ? 0.0 : ny;
}

void egr365_VEC_rot_pnt_ang(VEKTOR* v, double a) {
  TrcScope trc("egr365");
  v->rotate(a);
}

namespace {
// Rotation by a with the mirror of mode; tiny elements become 0.
void fill_rotation(double a, int mode, IGES_TRMT* m) {
  const double c = std::cos(a), s = std::sin(a);
  m->ident = 0;
  m->r11 = c, m->r12 = -s, m->r13 = 0.0;
  m->r21 = s, m->r22 = c, m->r23 = 0.0;
  m->r31 = 0.0, m->r32 = 0.0, m->r33 = 1.0;
  // Mode 1 turns the second row round, mode 2 the first. r33 changes sign with it, so the
  // determinant stays +1 and r33 alone shows the mirror.
  if (mode == 1) {
    m->r21 = -m->r21;
    m->r22 = -m->r22;
    m->r33 = -1.0;
  } else if (mode == 2) {
    m->r11 = -m->r11;
    m->r12 = -m->r12;
    m->r33 = -1.0;
  }
  const double e = eps() / 100.0;
  for (double* r : {&m->r11, &m->r12, &m->r13, &m->r21, &m->r22, &m->r23, &m->r31, &m->r32, &m->r33})
    if (std::fabs(*r) < e) *r = 0.0;
}
}  // namespace

// Builds the matrix that turns by a and then carries o to the origin: t is minus the turned o. For
// a = 0, mode 0 and o = (2,3) it is (-2,-3).
void egr380_VEC_ezg_inv_mtr(const VEKTOR* o, double& a, int mode, IGES_TRMT* m) {
  TrcScope trc("egr380");
  const double e = eps() / 100.0;
  if (std::fabs(a) <= e && mode == 0 && (!o || (std::fabs(o->x) <= e && std::fabs(o->y) <= e))) {
    // The other fields keep their old contents, so readers must look at ident first.
    m->ident = 1;
    return;
  }
  fill_rotation(a, mode, m);
  // Cleared before transform gets m, so that no shift left from an earlier use enters w.
  m->t1 = m->t2 = m->t3 = 0.0;
  if (o) {
    VEKTOR w;
    w.transform(o, m);
    m->t1 = -w.x;
    m->t2 = -w.y;
    m->t3 = 0.0;
  }
}

void egr381_VEC_ezg_mtr(const VEKTOR* o, double a, double s, int mode, IGES_TRMT* m) {
  TrcScope trc("egr381");
  const double e = eps() / 100.0;
  if (std::fabs(a) <= e && mode == 0 && std::fabs(std::fabs(s) - 1.0) <= e &&
      (!o || (std::fabs(o->x) <= e && std::fabs(o->y) <= e && std::fabs(o->z) <= e))) {
    m->ident = 1;
    return;
  }
  // Scaling comes after the small elements were set to 0; a small s thus cannot push real elements
  // under that bound. r33 is scaled too, which makes the determinant s cubed.
  fill_rotation(a, mode, m);
  for (double* r : {&m->r11, &m->r12, &m->r13, &m->r21, &m->r22, &m->r23, &m->r31, &m->r32, &m->r33})
    *r *= s;
  if (o) {
    m->t1 = o->x;
    m->t2 = o->y;
    m->t3 = o->z;
  } else {
    m->t1 = m->t2 = m->t3 = 0.0;
  }
}

double egr390_VEC_det_mat(const IGES_TRMT* m) {
  TrcScope trc("egr390");
  if (no_matrix(m)) return 1.0;
  egr990_VEC_get_trm_det(m, g_result_real);
  const double det = g_result_real;
  // For mode 1 and a = 0 the matrix is diag(1,-1,-1): its determinant is 1, but r33 = -1 reports
  // the mirror. A matrix tilted out of the plane has no such reading and returns its determinant.
  if (det < 0.0 || m->r13 != 0.0 || m->r23 != 0.0 || m->r31 != 0.0 || m->r32 != 0.0) return det;
  return m->r33;
}

// Turns v by 90 degrees counterclockwise in xy and drops z: (3,4) becomes (-0.8,0.6).
VEKTOR* egr410_VEC_oth_nrm(const VEKTOR* v) {
  TrcScope trc("egr410");
  g_result_vec = VEKTOR(-v->y, v->x, 0.0);
  g_result_vec.norm();
  return &g_result_vec;
}

// Finds the middle of the counterclockwise arc from p1 to p2 about c, in xy with z 0. The radius
// is that of p1. Equal p1 and p2 count as an arc of length 0, not as a full circle, and give p1.
int egr440_VEC_get_arc_bis_point(VEKTOR c, const VEKTOR* p1, VEKTOR* p2, VEKTOR* out) {
  TrcScope trc("egr440");
  VEKTOR e1(p1->x - c.x, p1->y - c.y, 0.0);
  VEKTOR e2(p2->x - c.x, p2->y - c.y, 0.0);
  double l1 = e1.eucl_norm(), l2 = e2.eucl_norm();
  // A length near 0 is replaced by 1 to keep the quotient l1 / l2 finite.
  if (l1 < eps()) l1 = 1.0;
  if (l2 < eps()) l2 = 1.0;
  // The caller's p2 is moved onto the radius of p1.
  if (std::fabs(l1 - l2) > eps()) {
    e2.skal(l1 / l2);
    p2->x = c.x + e2.x;
    p2->y = c.y + e2.y;
  }
  const double f = e1.x * e2.x + e1.y * e2.y;
  const double g = e1.x * e2.y - e2.x * e1.y;
  // For nearly opposite radii e1 + e2 would vanish, so beyond a right angle the difference is used
  // and later turned by 90 degrees. For (1,0) and (-1,0) about the origin: h = 2, w = (1,0), and
  // the result is (0,1).
  if (f < -1e-10) e2.skal(-1.0);
  const double h = std::sqrt(2.0 * (std::fabs(f) + l1 * l1));
  VEKTOR w = (e1 + e2) * (l1 / h);
  if (f > -1e-10) {
    // A negative cross product means a sweep of more than half a turn, so the middle lies
    // opposite. From (0,1) to (1,0), 270 degrees, w = (0.707,0.707) is turned into
    // (-0.707,-0.707).
    if (g < -1e-10) w.skal(-1.0);
    out->x = c.x + w.x;
    out->y = c.y + w.y;
  } else {
    out->x = c.x - w.y;
    out->y = c.y + w.x;
  }
  out->z = 0.0;
  return 0;
}

int egr456_VEC_swp_pnt(VEKTOR* a, VEKTOR* b) {
  const VEKTOR t = *a;
  *a = *b;
  *b = t;
  return 0;
}

VEKTOR* egr660_VEC_get_vec_prd(const VEKTOR* a, const VEKTOR* b) {
  TrcScope trc("egr660");
  g_result_vec.vekt_prod(a, b);
  return &g_result_vec;
}

// u is the signed distance of the centre from the line, F the foot and V half the chord. For m =
// (0,0), r = 5 and the line through (0,3) along (1,0): u = -3, F = (0,3), V = 4, giving (-4,3) and
// (4,3). Without an intersection the outputs stay untouched.
int egr910_VEC_cir_isc_lin(const VEKTOR* m, const double& r, const VEKTOR* p, const VEKTOR* d,
                           VEKTOR* out1, VEKTOR* out2) {
  TrcScope trc("egr910");
  const double e = eps() / 100.0;
  VEKTOR n(-d->y, d->x, d->z);
  n.norm();
  const double u = (*m - *p).skal_prod(&n);
  VEKTOR uh = *d;
  uh.norm();
  if (std::fabs(u) > r + e) return g_result_code = 0;
  int result = 0;
  // Through the centre out1 lies ahead along d, in the general case below it lies behind, so
  // callers must not rely on the order of the two points.
  if (std::fabs(u) < e) {
    *out1 = *m + uh * r;
    *out2 = *m - uh * r;
    result = 2;
  } else {
    const VEKTOR F = *m - VEKTOR(-uh.y, uh.x, uh.z) * u;
    if (std::fabs(r - std::fabs(u)) < e) {
      *out1 = F;
      *out2 = F;
      result = 1;
    } else {
      double q = r * r - u * u;
      if (q < 0.0) {
        if (-q < 1e-10)
          q = 0.0;
        else
          return g_result_code = 0;
      }
      const double V = std::sqrt(q);
      *out1 = F - uh * V;
      *out2 = F + uh * V;
      result = 2;
    }
  }
  for (int i = 0; i < 10; ++i) {
    VEKTOR n1, n2;
    const double g1 = *egr300_VEC_lin_cir_itr(out1, p, d, m, r, &n1);
    const double g2 = *egr300_VEC_lin_cir_itr(out2, p, d, m, r, &n2);
    *out1 = n1;
    *out2 = n2;
    // The refinement ends as soon as one of the two points has settled.
    if (g1 < eps() / 1e10 || g2 < eps() / 1e10) break;
  }
  return g_result_code = result;
}

// Fills an arc by repeated halving. n is the number of slots asked for and returns the number of
// points used; the working size N is the power of two not above it, so n = 10 gives N = 8.
int egr950_VEC_gen_arc_ipo(const VEKTOR* m, const VEKTOR* a, const VEKTOR* e, int& n,
                           VEKTOR* pts) {
  TrcScope trc("egr950");
  if (n < 4) return -1;
  const int N = 1 << static_cast<int>(std::trunc(std::log(static_cast<double>(n)) / std::log(2.0)));
  pts[0] = *a;
  if (N < 3) {
    pts[1] = *e;
    n = 2;
    return -2;
  }
  // kept marks a slot that holds a point, done one that needs no more work. Each pass settles one
  // slot, so the loop ends.
  std::vector<char> kept(static_cast<size_t>(N), 0), done(static_cast<size_t>(N), 0);
  pts[N - 1] = *e;
  kept[0] = done[0] = 1;
  kept[static_cast<size_t>(N - 1)] = done[static_cast<size_t>(N - 1)] = 1;
  for (;;) {
    int i = 0;
    int last_kept = 0;
    while (i < N && done[static_cast<size_t>(i)]) {
      if (kept[static_cast<size_t>(i)]) last_kept = i;
      ++i;
    }
    if (i >= N) break;
    int j = i + 1;
    while (j < N && !done[static_cast<size_t>(j)]) ++j;
    // The middle of the first open stretch is taken next. With N = 8 the slots come in the order
    // 4, 2, 1, 3, 6, 5 if all get a point.
    const int k = (i + j) / 2;
    if (k >= N) break;
    int q = k + 1;
    while (q < N && !kept[static_cast<size_t>(q)]) ++q;
    if (q >= N) q = N - 1;
    // Copies, because egr440 may move its second point and the stored points must stay as they
    // are.
    VEKTOR P = pts[last_kept];
    VEKTOR Q = pts[q];
    VEKTOR B;
    egr440_VEC_get_arc_bis_point(*m, &P, &Q, &B);
    const double h = P.dist(&Q) / 2.0;
    const double c = P.dist(&B);
    // s is the height of B over the chord P-Q. For P = (4,-3), Q = (4,3), B = (5,0): h = 3, c
    // squared = 10, s = 1. Below eps() the chord is close enough and the slot stays empty.
    const double s2 = c * c - h * h;
    const double s = s2 > 0.0 ? std::sqrt(s2) : 0.0;
    if (s < eps() || c < eps() / 10.0) {
      done[static_cast<size_t>(k)] = 1;
    } else {
      pts[k] = B;
      kept[static_cast<size_t>(k)] = done[static_cast<size_t>(k)] = 1;
    }
  }
  // cnt does not run ahead of i, so closing the gaps overwrites no point still to be read.
  int cnt = 0;
  for (int i = 0; i < N; ++i)
    if (kept[static_cast<size_t>(i)]) pts[cnt++] = pts[i];
  n = cnt;
  return 0;
}

int egr975_VEC_tst_cir_pnt(const VEKTOR* a, const VEKTOR* b, const VEKTOR* m, const VEKTOR* t) {
  TrcScope trc("egr975");
  const PUNKT pa = as_punkt(a), pb = as_punkt(b), pt = as_punkt(t);
  // Both ends are accepted here because the angle test of egr985 is strict and would refuse b.
  if (pt.check_equal(&pa) || pt.check_equal(&pb)) return 1;
  VEKTOR nearest;
  double d = 0.0;
  if (egr230_VEC_ppd_axs_pnt_cir(m, a, t, &nearest, d) != 0) return 0;
  if (d > eps() / 100.0) return 0;
  // Equal ends mean the full circle, where lying on the circle is enough.
  if (pa.check_equal(&pb)) return 1;
  return egr985_VEC_tst_pnt_cir(a, b, m, t);
}

// Compares angles measured from a and ignores the distance from m, so t must already be known to
// lie on the circle.
int egr985_VEC_tst_pnt_cir(const VEKTOR* a, const VEKTOR* b, const VEKTOR* m, const VEKTOR* t) {
  TrcScope trc("egr985");
  const VEKTOR va = *a - *m, vb = *b - *m, vt = *t - *m;
  return va.angle(&vt) < va.angle(&vb) ? 1 : 0;
}

int egr990_VEC_get_trm_det(const IGES_TRMT* m, double& det) {
  TrcScope trc("egr990");
  if (no_matrix(m)) {
    det = 1.0;
    return 0;
  }
  det = m->r11 * m->r22 * m->r33 + m->r12 * m->r23 * m->r31 + m->r13 * m->r21 * m->r32 -
        m->r31 * m->r22 * m->r13 - m->r32 * m->r11 * m->r23 - m->r33 * m->r12 * m->r21;
  // Only a determinant near +1 snaps; one near -1 keeps its sign, so that
  // a mirror stays a mirror.
  if (std::fabs(det - 1.0) < eps() / 100.0) {
    det = 1.0;
    return 0;
  }
  return -1;
}

double dmod(double a, double b) {
  g_result_real = a - b * std::trunc(std::trunc(a) / b);
  return g_result_real;
}

double int_pow(double a, double e) {
  TrcScope trc("int_pow");
  // The exponent loses its fraction: int_pow(3, 2.9) is 9.
  const int n = static_cast<int>(std::trunc(e));
  if (n == 0) {
    g_result_real = 1.0;
    return g_result_real;
  }
  if (n < 0) return a;  // no caller passes a negative exponent
  double r = a;
  for (int i = 1; i < n; ++i) r *= a;
  g_result_real = r;
  return r;
}
