/*
 * Converts ellipses, splines and polygon-like records into conic, parametric spline and point-list
 * entities. Each fetcher reads its parameters in file order and stops at the first that is missing
 * or unreadable. An ellipse is split into a conic about the origin and a matrix that turns and
 * places it. A spline takes two further steps: hse951 turns the control points into polynomial
 * coefficients for each segment, and hse952 fills the spline record, with its end values, from
 * those.
 */
#include "outbound/hse_hole_kurven.h"

#include <cmath>
#include <cstdio>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

void zeile_setzen(long row, int type, int form, const char* label) {
  if (row < 0 || row >= IGES_ELEM_LIST.kapazitaet()) return;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // Type 0 keeps the row's type, which hse710 relies on.
  if (type) z.iges_type = type;
  z.form = form;
  z.dirc_entr.set_label(label);
}

// Removes rounding residue: the cosine of a right angle comes out near 6e-17 and becomes an exact
// 0 if that lies below ALLG_SYST_EPSL.
double null_bei_klein(double v) { return std::fabs(v) < ALLG_SYST_EPSL ? 0.0 : v; }

}  // namespace

int hse320_hole_elbg_datn(long row, long posi, IGES_ELBG* e, IGES_TRMT* t) {
  TrcScope trc("hse320");
  e->A = 1.0;
  e->B = e->D = e->E = 0.0;
  e->zt = 0.0;
  e->zusa_ptr.clear();
  t->ident = 0;
  t->r13 = t->r23 = t->r31 = t->r32 = 0.0;
  t->r33 = 1.0;
  t->t3 = 0.0;
  t->zusa_ptr.clear();
  zeile_setzen(row, 104, 0, "ELBG    ");
  HSE_FOLGE f("hse320");
  HSE_WERTE w;
  if (!f.anfang(posi, w)) return -1;
  const bool ellips = w.keyword == "ellips", arc = w.keyword == "d_arc_ellips", voll = w.keyword == "d_ellips";
  if (!ellips && !arc && !voll) return -1;
  VELM_ATTR& a = e->attr;
  if (!f.vorne(a)) return -1;
  double cx = 0, cy = 0, ha = 0, hb = 0, theta = 0, sx = 0, sy = 0, ex = 0, ey = 0;
  char sinn = ' ';
  bool cir = false;
  if (ellips) {
    std::string marke;
    if (!f.geloescht(a) || !f.farbe(a) || !f.real(cx) || !f.real(cy) || !f.real(ha) || !f.real(hb) ||
        !f.real(theta) || !f.zeichen(sinn) || !f.wort(marke))
      return -1;
    cir = marke == "cir";
    // A full ellipse marked "cir" carries no end points; its next parameter is the z value.
    if (!cir) {
      if (!f.real(sx) || !f.real(sy) || !f.real(ex) || !f.real(ey)) return -1;
      // Version 2 inserts two more numbers here. They must be read even if unneeded, or the z
      // value would be taken from the wrong place.
      if (glob_elli_vers == 2 && (!f.real(e->real1) || !f.real(e->real2))) return -1;
    }
    if (!f.zwert(a) || !f.linie_form(a) || !f.dicke(a)) return -1;
  } else if (arc) {
    // In this layout the start and end points come before the half axes, unlike in "ellips".
    if (!f.real(cx) || !f.real(cy) || !f.real(sx) || !f.real(sy) || !f.real(ex) || !f.real(ey) || !f.real(ha) ||
        !f.real(hb) || !f.real(theta) || !f.zeichen(sinn) || !f.linie_form(a) || !f.dicke(a))
      return -1;
  } else {
    if (!f.real(cx) || !f.real(cy) || !f.real(ha) || !f.real(hb) || !f.real(theta) || !f.linie_form(a) ||
        !f.dicke(a))
      return -1;
  }
  // An ellipse without extent cannot be a conic.
  if (!(std::fabs(hb) > 0.0) || !std::isfinite(ha / hb)) {
    FEHL_MELD_STRC.zahl = 104;
    mfa110_meld_warn("hse320", 7205, 1);
    FEHL_MELD_STRC.clear();
    return -1;
  }
  // The centre less the reference point places both the conic and its
  // matrix; the definition-space points depend only on differences.
  const VEKTOR ref = hse101_hole_ref_world();
  ELLIPSENBOGEN& b = e->elbg;
  b.mitt = PUNKT(cx, cy, 0.0);
  b.h_achse = ha;
  b.n_achse = hb;
  b.winkel = theta;
  // With A = 1 the conic is x² + C·y² + F = 0. Half axes 4 and 2 give F = -16 and C = 4, which (4,
  // 0) and (0, 2) both satisfy.
  e->F = -ha * ha;
  e->C = (ha / hb) * (ha / hb);
  t->r11 = null_bei_klein(std::cos(theta));
  t->r21 = null_bei_klein(std::sin(theta));
  // Taken from the rounded values rather than computed anew, so that the four entries remain an
  // exact rotation pattern.
  t->r22 = t->r11;
  t->r12 = -t->r21;
  if (ellips && !cir) {
    b.anfg = PUNKT(sx, sy, 0.0);
    b.ende = PUNKT(ex, ey, 0.0);
    // Turns a point back by theta about the centre, the inverse of the matrix. With centre (0, 0)
    // and a right angle, (0, 4) becomes (4, 0), the end of the first half axis.
    auto lokal = [&](double x, double y) {
      return PUNKT((x - cx) * t->r11 + (y - cy) * t->r21, (y - cy) * t->r11 - (x - cx) * t->r21, 0.0);
    };
    e->anfg = lokal(sx, sy);
    e->ende = lokal(ex, ey);
  } else if (arc) {
    b.anfg = PUNKT(sx, sy, 0.0);
    b.ende = PUNKT(ex, ey, 0.0);
  } else {
    // A full ellipse starts and ends on its first half axis, which in definition space is (ha, 0).
    e->anfg = e->ende = PUNKT(ha, 0.0, 0.0);
    b.anfg = b.ende = ellips ? PUNKT(cx + ha * std::cos(theta), cy + ha * std::sin(theta), 0.0) : PUNKT(cx + ha, cy, 0.0);
  }
  b.mitt -= ref;
  b.anfg -= ref;
  b.ende -= ref;
  t->t1 = cx - ref.x;
  t->t2 = cy - ref.y;
  return 0;
}

// Converts a B-spline of degree k with n control points into one polynomial per segment, with a
// parameter from 0 to 1. Each segment gets four coefficients per axis in ascending powers; those
// above k stay 0. A periodic curve needs its first k points repeated after the n-th, and y must be
// as long as x. Invalid input answers -1 with 0 segments and leaves the coefficient vectors
// untouched.
int hse951_bspli_poly(const std::vector<double>& x, const std::vector<double>& y, int n, int k, int periodic,
                      int* segments, std::vector<double>* x_koef, std::vector<double>* y_koef) {
  TrcScope trc("hse951");
  *segments = 0;
  if (k < 1 || k > 3 || n <= k || static_cast<int>(x.size()) < n + (periodic ? k : 0)) return -1;
  const int segm = periodic ? n : n - k;
  std::vector<double> t;
  // Periodic knots are evenly spaced. Otherwise the end knots are repeated k + 1 times so that the
  // curve meets its first and last points: n = 5, k = 3 gives 0 0 0 0 1 2 2 2 2 and two segments.
  if (periodic) {
    t.resize(static_cast<std::size_t>(n + 2 * k + 1));
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<double>(i);
  } else {
    t.assign(static_cast<std::size_t>(n + k + 1), 0.0);
    for (int i = k + 1; i <= n - 1; ++i) t[i] = i - k;
    for (int i = n; i <= n + k; ++i) t[i] = segm;
  }
  static constexpr double BINOM[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  x_koef->assign(static_cast<std::size_t>(4 * segm), 0.0);
  y_koef->assign(static_cast<std::size_t>(4 * segm), 0.0);
  for (int i = 0; i < segm; ++i) {
    for (int achse = 0; achse < 2; ++achse) {
      const std::vector<double>& p = achse == 0 ? x : y;
      double q[4] = {0, 0, 0, 0};
      for (int m = 0; m <= k; ++m) q[m] = p[i + m];
      for (int j = 1; j <= k; ++j)
        for (int m = k; m >= j; --m) q[m] = (q[m] - q[m - 1]) / (t[i + k + m + 1 - j] - t[i + m]);
      // Moves the expansion to the start knot of the segment, so that its parameter begins at 0.
      // With k + 1 equal start knots, d is 0 in the first segment and nothing changes.
      for (int j = 1; j <= k - 1; ++j) {
        const double d = t[i + k] - t[i + j];
        for (int m = j - 1; m >= 0; --m) q[m] = d * q[m + 1] + q[m];
      }
      // The binomial factors yield plain power coefficients. Three points 0, 1, 4 with k = 2, not
      // periodic, give 0, 2, 2, which is 4 at parameter 1, the last point.
      for (int j = 0; j <= k; ++j) q[j] *= BINOM[k][j];
      std::vector<double>& out = achse == 0 ? *x_koef : *y_koef;
      for (int j = 0; j < 4; ++j) out[4 * i + j] = q[j];
    }
  }
  *segments = segm;
  return 0;
}

// Needs at least one segment and 4 coefficients per segment in both vectors, as hse951 delivers
// them; the end values are taken from the last four.
int hse952_spli_struk(const std::vector<double>& xk, const std::vector<double>& yk, int segments, int k,
                      IGES_SPLI* s) {
  TrcScope trc("hse952");
  s->ctype = 6;
  s->h_grad = k - 1;
  s->ndim = 2;
  s->n_segm = segments;
  s->zusa_ptr.clear();
  s->t_break.resize(static_cast<std::size_t>(segments + 1));
  for (int i = 0; i <= segments; ++i) s->t_break[i] = i;
  s->x_koef = xk;
  s->y_koef = yk;
  s->z_koef.assign(xk.size(), 0.0);
  const std::size_t l = 4 * static_cast<std::size_t>(segments - 1);
  const std::vector<double>* ks[2] = {&xk, &yk};
  for (int achse = 0; achse < 2; ++achse) {
    const double a = (*ks[achse])[l], b = (*ks[achse])[l + 1], c = (*ks[achse])[l + 2], d = (*ks[achse])[l + 3];
    // Value, first derivative, half the second and a sixth of the third derivative at parameter 1
    // of the last segment. Coefficients 0, 2, 2, 0 give 4, 6, 2, 0.
    s->end_data[4 * achse] = a + b + c + d;
    s->end_data[4 * achse + 1] = b + 2 * c + 3 * d;
    s->end_data[4 * achse + 2] = c + 3 * d;
    s->end_data[4 * achse + 3] = d;
  }
  for (int i = 8; i < 12; ++i) s->end_data[i] = 0.0;
  s->anfg = PUNKT(xk[0], yk[0], 0.0);
  // Uses the end values of x and y computed above, so it must follow that loop.
  s->ende = PUNKT(s->end_data[0], s->end_data[4], 0.0);
  return 0;
}

int hse360_hole_spli_datn(long row, long posi, IGES_SPLI* s) {
  TrcScope trc("hse360");
  HSE_FOLGE f("hse360");
  HSE_WERTE w;
  if (!f.anfang(posi, w) || w.keyword != "spline") return -1;
  VELM_ATTR& a = s->attr;
  std::string form;
  long k = 0, n = 0;
  if (!f.vorne(a) || !f.geloescht(a) || !f.farbe(a) || !f.dicke(a) || !f.wort(form) || !f.zahl(k) || !f.zwert(a) ||
      !f.anzahl(n, 2))
    return -1;
  // Any word other than this one makes the curve periodic.
  s->periodic = form == "non_periodic_urbs" ? 0 : 1;
  // Checked before the points are read: with n <= k there would be no complete segment, and hse951
  // handles degrees 1 to 3 only.
  if (k < 1 || k > 3 || n <= k) {
    FEHL_MELD_STRC.zahl = 112;
    mfa110_meld_warn("hse360", 7205, 1);
    FEHL_MELD_STRC.clear();
    return -1;
  }
  std::vector<double> x, y;
  x.reserve(static_cast<std::size_t>(n + k));
  y.reserve(static_cast<std::size_t>(n + k));
  for (long i = 0; i < n; ++i) {
    double px = 0, py = 0;
    if (!f.real(px) || !f.real(py)) return -1;
    x.push_back(px);
    y.push_back(py);
  }
  // Closes the curve: with n = 4 and k = 2 the points run 0 1 2 3 0 1, from which hse951 makes 4
  // segments instead of 2.
  if (s->periodic)
    for (long i = 0; i < k; ++i) {
      x.push_back(x[i]);
      y.push_back(y[i]);
    }
  int segm = 0;
  std::vector<double> xk, yk;
  if (hse951_bspli_poly(x, y, static_cast<int>(n), static_cast<int>(k), s->periodic, &segm, &xk, &yk) != 0) return -1;
  hse952_spli_struk(xk, yk, segm, static_cast<int>(k), s);
  // Set only after success, so a spline that fails leaves the row's type, form and label
  // unchanged.
  zeile_setzen(row, 112, 0, "SPLINE  ");
  return 0;
}

int hse710_hole_copd_daten(long row, long posi, IGES_COPD* c) {
  TrcScope trc("hse710");
  c->zusa_ptr.clear();
  c->pnkt.clear();
  c->attr.status.use = 1;
  const VEKTOR ref = hse101_hole_ref_world();
  HSE_FOLGE f("hse710");
  HSE_WERTE w;
  if (!f.anfang(posi, w)) return -99;
  VELM_ATTR& a = c->attr;
  struct ART {
    const char* keyword;
    const char* label;
    int form;
  };
  static constexpr ART ARTEN[] = {{"d_multiline", "MULTILIN", 31}, {"d_polyline", "POLYLINE", 11},
                                  {"d_fill_polygon", "POLYGON ", 63}, {"d_rectangle", "BOX     ", 11},
                                  {"d_fill_rectangle", "BOX     ", 63}, {"d_triangle", "TRIANGLE", 63},
                                  {"d_nonfill_triangle", "TRIANGLE", 11}, {"hatch", "HATCH   ", 31}};
  const ART* art = nullptr;
  for (const ART& x : ARTEN)
    if (w.keyword == x.keyword) art = &x;
  if (!art) {
    if (IGES_TEST_ART > 4) std::printf("hse710 : Unbekannter CAD-Typ '%s'\n", w.keyword.c_str());
    return -99;
  }
  if (!f.vorne(a) || !f.geloescht(a) || !f.farbe(a)) return -1;
  c->ip = 1;
  // Comes before the points are read, so the form and label are changed even if the record then
  // fails.
  zeile_setzen(row, 0, art->form, art->label);
  const std::string& kw = w.keyword;
  // n pairs read into the slots from the last to the first.
  auto paare_rueckwaerts = [&](long n) {
    c->pnkt.assign(static_cast<std::size_t>(n), PUNKT());
    for (long i = n - 1; i >= 0; --i) {
      double x = 0, y = 0;
      if (!f.real(x) || !f.real(y)) return false;
      c->pnkt[i] = PUNKT(x - ref.x, y - ref.y, -ref.z);
    }
    return true;
  };
  auto paar = [&](PUNKT& p) {
    double x = 0, y = 0;
    if (!f.real(x) || !f.real(y)) return false;
    p = PUNKT(x - ref.x, y - ref.y, -ref.z);
    return true;
  };
  long n = 0;
  if (kw == "d_multiline" || kw == "d_polyline") {
    if (!f.linie_form(a) || !f.dicke(a) || !f.anzahl(n, 2)) return -1;
    // An empty list must end here, and likewise in the branches below, before a first point is
    // used.
    if (n == 0) return -99;
    if (!paare_rueckwaerts(n)) return -1;
  } else if (kw == "d_fill_polygon") {
    long weg = 0;
    if (!f.zahl(weg)) return -1;
    // A filled polygon has neither line form nor width in its record, so both get the values for
    // 0.
    a.line_form = zti220_hole_iges_line_form(0);
    a.line_dick = static_cast<std::int32_t>(zti320_hole_iges_line_dick(0.0));
    if (!f.anzahl(n, 2)) return -1;
    if (n == 0) return -99;
    if (!paare_rueckwaerts(n)) return -1;
    // Appends the first point again unless the ends already coincide within the tolerance, so an
    // open list of 4 points becomes 5.
    if (c->pnkt[0].dist(&c->pnkt[n - 1]) > ALLG_SYST_EPSL) c->pnkt.push_back(c->pnkt[0]);
  } else if (kw == "d_rectangle" || kw == "d_fill_rectangle") {
    c->pnkt.assign(5, PUNKT());
    double bw = 0, bh = 0;
    if (!paar(c->pnkt[0]) || !f.real(bw) || !f.real(bh)) return -1;
    PUNKT* p = c->pnkt.data();
    // Corner (1, 2) with width 3 and height 4 gives (1, 2), (4, 2), (4, 6), (1, 6) and again (1,
    // 2), a closed outline.
    p[1] = PUNKT(p[0].x + bw, p[0].y, 0.0);
    p[2] = PUNKT(p[1].x, p[1].y + bh, 0.0);
    p[3] = PUNKT(p[0].x, p[2].y, 0.0);
    p[4] = PUNKT(p[0].x, p[0].y, 0.0);
    if (!f.linie_form(a) || !f.dicke(a)) return -1;
  } else if (kw == "d_triangle" || kw == "d_nonfill_triangle") {
    c->pnkt.assign(4, PUNKT());
    if (!paar(c->pnkt[0]) || !paar(c->pnkt[1]) || !paar(c->pnkt[2])) return -1;
    // The fourth point repeats the first to close the triangle.
    c->pnkt[3] = c->pnkt[0];
    if (!f.linie_form(a) || !f.dicke(a)) return -1;
  } else {  // hatch
    // Hatches are fetched only with both mode bits set or in toolkit mode; otherwise the answer is
    // the same -99 as for an unknown keyword.
    if (!((SYST_MODE & 0x4) && (SYST_MODE & 0x8)) && !TOOLKIT_MODE) return -99;
    if (!f.zwert(a) || !f.linie_form(a) || !f.dicke(a) || !f.anzahl(n, 2)) return -1;
    if (n == 0) return -99;
    if (!paare_rueckwaerts(n)) return -1;
  }
  return 0;
}
