/*
 * Computes a dimension's position point and how far its text sits from a reference point on the
 * dimension line. The kind letter picks the path: 'r' works from centre and arrowhead, 'w' from a
 * point on the arc, 'c' stops after the position, and the others take the middle between two
 * points. The reference point and the text's middle are projected into one line frame, and their
 * difference is the offset. On -1 the output may be partly filled.
 */
#include "qxl/dimension_placement.h"

#include <cmath>
#include <cstdio>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "qxl/dimension_text_piece.h"

namespace {

constexpr int SPEZ_PROREN = 7;

Vect2D flat(const VEKTOR& v) { return {v.x, v.y}; }
Vect2D add(Vect2D a, Vect2D b) { return {a.x + b.x, a.y + b.y}; }
Vect2D times(Vect2D a, double f) { return {a.x * f, a.y * f}; }

}  // namespace

int ses503_mass_pos_lage(const DimensionPlacementInput& in, DimensionPlacement& out) {
  TrcScope trc("ses503");
  const double EPS = ALLG_SYST_EPSL;
  if (!in.leader1 && !in.leader2) return -1;
  double sx = 1.0, sy = 1.0;
  const IGES_MSPF& lead = in.leader1 ? *in.leader1 : *in.leader2;
  const Vect2D h = flat(lead.pfeil);
  // The first segment point, or the second when the first lies on the
  // arrowhead; a leader without segment points has its arrowhead.
  Vect2D s = h;
  if (lead.anzl() >= 1) {
    s = flat(lead.pnkt[0]);
    if (lead.pnkt[0].dist(&lead.pfeil) < EPS && lead.anzl() > 1) s = flat(lead.pnkt[1]);
  }
  const Vect2D p = in.measured ? flat(*in.measured) : Vect2D{};
  const double len = in.text_length;
  Vect2D t = h, bp{};
  if (in.kind == 'r') {
    bool inside = false;
    // The leader lies on the centre's side of the arrowhead when this product is not negative.
    // With centre (0,0) and arrowhead (10,0), a segment point (4,0) gives 60 and position (5,0),
    // while (14,0) gives -40 and position (15,0).
    if ((h - p).dot(h - s) >= 0) {
      t = times(add(p, h), 0.5);
      inside = true;
    } else {
      t = add(p, times(h - p, 1.5));
    }
    bool lang = false;
    for (const PUNKT& q : lead.pnkt)
      if (std::fabs(q.x - p.x) < EPS && std::fabs(q.y - p.y) < EPS) {
        lang = true;
        break;
      }
    out.radius_kind = lang ? "\"is_longradiusmeasure\"" : "\"is_shortradiusmeasure\"";
    if (IGES_TEST_ART >= 4) std::printf("   in und lang %d %d\n", inside ? 1 : 0, lang ? 1 : 0);
    if (inside && lang)
      bp = t;
    else
      bp = add(h, times((h - p).unit(), (inside ? -0.5 : 0.5) * len));
  }
  Vect2D a{}, b{};
  double d12 = 0.0;
  Vect2D h1{}, h2{};
  if (in.leader1 && in.leader2) {
    VEKTOR d = in.leader2->pfeil - in.leader1->pfeil;
    d.norm();
    if (d.x < 0) sx = -1.0;
    if (d.y < 0) sy = -1.0;
    h1 = flat(in.leader1->pfeil);
    h2 = flat(in.leader2->pfeil);
    d12 = (h2 - h1).length();
  }
  if (d12 >= EPS) {
    a = h1;
    b = h2;
  } else {
    b = h;
    a = in.kind == 'r' ? p : s;
    if ((b - a).length() < EPS) return -1;
  }
  if (IGES_TEST_ART >= 4) std::printf("   ml before: %f %f %f %f\n", a.x, a.y, b.x, b.y);
  if (in.kind == 'w') {
    // v is the chord from a to b turned by a right angle. Scaled to the arc radius it leads from
    // the vertex to the middle of the arc: (10,0), (0,10) and radius 10 give about (7.07,7.07).
    const Vect2D v{b.y - a.y, a.x - b.x};
    if (v.length() < EPS) return -1;
    bp = add(p, times(v, in.arc_radius / v.length()));
  } else if (in.kind != 'r') {
    bp = times(add(a, b), 0.5);
  }
  const Vect2D tm = add(flat(in.text_point), times(Vect2D{std::cos(in.text_angle), std::sin(in.text_angle)}, len / 2));
  out.x = t.x;
  out.y = t.y;
  out.along = out.across = 0.0;
  if (in.kind == 'c') return 0;
  if ((b - a).length() < EPS) return -1;
  // The frame of the dimension line from a to b.
  Line2D f(a, b);
  if (in.kind != 'r') f.orient();
  if (IGES_TEST_ART >= 4) {
    std::printf("   ml after: %f %f %f %f\n", a.x, a.y, b.x, b.y);
    std::printf("   mtb : %f %f %f %f %f\n", len, a.x, a.y, b.x, b.y);
    std::printf("   ta  : %f %f %f %f\n", in.text_point.x, in.text_point.y, tm.x, tm.y);
  }
  const Vect2D pt = f.project(tm), pb = f.project(bp);
  const Vect2D proj{pt.x - pb.x, pt.y - pb.y};
  if (IGES_TEST_ART >= 4) std::printf("   bp  : %f %f %f %f %f %f\n", bp.x, bp.y, tm.x, tm.y, proj.x, proj.y);
  if (IGES_SPEZ_ART == SPEZ_PROREN && in.kind == 'a') return 0;
  // The along sign flips only when the second arrowhead lies below the first and not to its left;
  // the other three sign combinations end with sx = 1.
  if (sy < 0 || sx < 0) sx = -sx;
  // Offsets up to 1.2 text heights count as none: at height 3.5 the limit is 4.2.
  if (std::fabs(proj.x) > 1.2 * in.text_height) out.along = proj.x * sx;
  if (std::fabs(proj.y) > 1.2 * in.text_height) out.across = proj.y * sy;
  return 0;
}
