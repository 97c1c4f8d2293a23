/*
 * Tests points, lines and arcs against the rectangle of a view and shortens lines and arcs to it
 * in place. Each entry point first gets the transformed rectangle, then tests the element's points
 * against it: 0 accepts, -1 rejects. A view that yields no rectangle accepts everything unchanged.
 */
#include "qxl/ses_box.h"

#include <cmath>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"

namespace {

// The box of a view after its transformation: false when it has none.
bool box(long view_row, const IGES_TRMT* t, PUNKT* p, PUNKT* q) {
  if (view_row <= 0 || view_row > IGES_ELEM_ANZ) return false;
  const auto* v = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[view_row].elem.get());
  if (!v || !v->p1 || !v->p2) return false;
  PUNKT a = *v->p1, b = *v->p2;
  // The transformation can swap the corners, so they are sorted afterwards: a quarter turn takes
  // (0,0), (4,2) to (0,0), (-2,4), giving p = (-2,0), q = (0,4).
  a.transform(t);
  b.transform(t);
  *p = PUNKT(std::fmin(a.x, b.x), std::fmin(a.y, b.y), 0);
  *q = PUNKT(std::fmax(a.x, b.x), std::fmax(a.y, b.y), 0);
  return true;
}

// Inside the closed box; a box narrower than EPS/100 in one direction tests
// the other coordinate only.
bool inside(const PUNKT& x, const PUNKT& p, const PUNKT& q) {
  const double e = ALLG_SYST_EPSL / 100.0;
  const bool nx = q.x - p.x < e, ny = q.y - p.y < e;
  const bool in_x = x.x >= p.x && x.x <= q.x;
  const bool in_y = x.y >= p.y && x.y <= q.y;
  if (nx && !ny) return in_y;
  if (ny && !nx) return in_x;
  return in_x && in_y;
}

// The four edge lines in the order x = p.x, x = q.x, y = q.y, y = p.y.
void edge(int k, const PUNKT& p, const PUNKT& q, PUNKT* punkt, VEKTOR* richtung) {
  switch (k) {
    case 0: *punkt = p, *richtung = VEKTOR(0, 1, 0); break;
    case 1: *punkt = q, *richtung = VEKTOR(0, 1, 0); break;
    case 2: *punkt = q, *richtung = VEKTOR(1, 0, 0); break;
    default: *punkt = p, *richtung = VEKTOR(1, 0, 0); break;
  }
}

}  // namespace

// Each edge line that meets the segment replaces one end, a while it is outside, else b. With a
// box from 0 to 10, (-5,5)-(15,5) becomes (0,5)-(15,5) at k = 0 and (0,5)-(10,5) at k = 1. On -1
// an end may already have been moved.
int ses190_check_line_in_view(long view_row, const IGES_TRMT* t, PUNKT* a, PUNKT* b) {
  TrcScope trc("ses190");
  PUNKT p, q;
  if (!box(view_row, t, &p, &q)) return 0;
  if (inside(*a, p, q) && inside(*b, p, q)) return 0;
  for (int k = 0; k < 4; ++k) {
    PUNKT kp;
    VEKTOR kd;
    edge(k, p, q, &kp, &kd);
    // Taken anew for each edge, since the previous one may have moved an end.
    const VEKTOR d = *b - *a;
    PUNKT s;
    if (s.schnitt(&kp, &kd, a, &d) > 0 && s.check_on_line(a, b)) {
      if (!inside(*a, p, q))
        *a = s;
      else
        *b = s;
    }
    if (inside(*a, p, q) && inside(*b, p, q)) return 0;
  }
  return -1;
}

int ses190_check_krbg_in_view(long view_row, const IGES_TRMT* t, PUNKT* a, const PUNKT* m, PUNKT* b) {
  TrcScope trc("ses190");
  PUNKT p, q;
  if (!box(view_row, t, &p, &q)) return 0;
  const bool ia = inside(*a, p, q), ib = inside(*b, p, q);
  if (ia && ib) return 0;
  // With both ends outside, the arc is rejected without looking for crossings.
  if (!ia && !ib) return -1;
  const double r = a->dist(m);
  for (int k = 0; k < 4; ++k) {
    PUNKT kp;
    VEKTOR kd;
    edge(k, p, q, &kp, &kd);
    VEKTOR s1, s2;
    const int n = egr910_VEC_cir_isc_lin(m, r, &kp, &kd, &s1, &s2);
    for (int j = 0; j < n; ++j) {
      const VEKTOR& s = j == 0 ? s1 : s2;
      // The edge line is unbounded and cuts the full circle, so only a point on the arc itself may
      // replace the outer end.
      if (!egr975_VEC_tst_cir_pnt(a, b, m, &s)) continue;
      if (ia)
        *b = PUNKT(s);
      else
        *a = PUNKT(s);
      return 0;
    }
  }
  // No cut found: the arc is accepted with its ends unchanged.
  return 0;
}

int ses190_check_text_in_view(long view_row, const IGES_TRMT* t, const PUNKT* x) {
  TrcScope trc("ses190");
  PUNKT p, q;
  if (!box(view_row, t, &p, &q)) return 0;
  return x && inside(*x, p, q) ? 0 : -1;
}

int ses190_check_mass_in_view(long view_row, const IGES_TRMT* t, const PUNKT* a, const PUNKT* b) {
  TrcScope trc("ses190");
  PUNKT p, q;
  if (!box(view_row, t, &p, &q)) return 0;
  return a && b && inside(*a, p, q) && inside(*b, p, q) ? 0 : -1;
}

// One end inside is enough here, and a null point counts as outside.
int ses190_check_elli_in_view(long view_row, const IGES_TRMT* t, const PUNKT* a, const PUNKT* b) {
  TrcScope trc("ses190");
  PUNKT p, q;
  if (!box(view_row, t, &p, &q)) return 0;
  return (a && inside(*a, p, q)) || (b && inside(*b, p, q)) ? 0 : -1;
}
