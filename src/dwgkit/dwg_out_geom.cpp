// The geometry builders of the drawing writer: points, lines, the three
// readings of copious data, circles and arcs, ellipses and splines, with
// curve-fit polylines where the mode asks for a substitute.
#include <cmath>
#include <memory>

#include "driver/globals.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_msg.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "kit/database.h"

namespace DwgOut {
namespace {

kit::Vec3 vec(const PUNKT& p) { return {p.x, p.y, p.z}; }
// Drops z for entities and boundary curves that are written in the xy plane.
kit::Vec3 flat(const PUNKT& p) { return {p.x, p.y, 0.0}; }

double dist(const PUNKT& a, const PUNKT& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Appends an entity to the current block; the entity, or null when the kit
// refused it.
template <class T>
T* append(std::unique_ptr<T> e) {
  kit::Database* db = database();
  if (!db) return nullptr;
  // Kept because the move empties e. The database owns the entity from then on, so callers may
  // change it through this pointer but must not delete it.
  T* raw = e.get();
  return db->appendEntity(currentBlock(), std::move(e)).isNull() ? nullptr : raw;
}

// A polyline of vertices (x, y, 0) with their bulges and its sequence end;
// -88, or -1 when any part was refused. A refused polyline stops at once
// when stopOnRefusal is set, else the vertices still follow.
int polyline(VELM_ATTR& attr, int curveType, const std::vector<PUNKT>& points, const std::vector<double>& bulges,
             bool closed, bool stopOnRefusal) {
  kit::Database* db = database();
  if (!db) return -1;
  int result = -88;
  // The parts go into the current block one after another: header, vertices, sequence end.
  // Vertices are appended only under an accepted header; after a refusal without stopOnRefusal
  // just the sequence end follows and the result is -1.
  auto* p = append(std::make_unique<kit::Polyline>());
  if (!p) {
    if (stopOnRefusal) return -1;
    result = -1;
  } else {
    applyAttributes(&attr, *db, *p);
    p->setFlags(curveType == 1 ? kit::Polyline::CurveFit : kit::Polyline::SplineFit);
    p->curveType = curveType == 2 ? 5 : 0;
    // Adds the bit to the flags just set; passing Closed alone would lose the fit kind.
    if (closed) p->setFlags(p->flags | kit::Polyline::Closed);
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto v = std::make_unique<kit::Vertex>();
      db->applyDefaults(*v);
      // Set after the defaults, so that each vertex lies on the layer the polyline received from
      // its attributes.
      v->layer = p->layer;
      v->position = flat(points[i]);
      // The bulge list may be shorter than the points or empty, as for splines; a vertex without a
      // finite bulge keeps its default.
      if (i < bulges.size() && std::isfinite(bulges[i])) v->bulge = bulges[i];
      if (!append(std::move(v))) result = -1;
    }
  }
  if (!append(std::make_unique<kit::SequenceEnd>())) result = -1;
  return result;
}

double angleOf(const PUNKT& p, const PUNKT& centre) { return DwgBase::atan2Eps(p.y - centre.y, p.x - centre.x); }

// Boundary curves of a hatch loop (z dropped).
void boundaryLine(const PUNKT& a, const PUNKT& b) {
  kit::HatchEdge e;
  e.type = kit::HatchEdge::LineEdge;
  e.start = flat(a);
  e.end = flat(b);
  addBoundary(e);
}

void boundaryArc(const PUNKT& centre, double r, double a1, double a2) {
  kit::HatchEdge e;
  e.type = kit::HatchEdge::ArcEdge;
  e.center = flat(centre);
  e.radius = r;
  e.startAngle = a1;
  e.endAngle = a2;
  addBoundary(e);
}

}  // namespace

int createPoint(IGES_PNKT& rec) {
  auto e = std::make_unique<kit::Point>();
  e->position = {rec.pnkt.x, rec.pnkt.y, 0.0};
  auto* p = append(std::move(e));
  if (!p) return -1;
  applyAttributes(&rec.attr, *database(), *p);
  return 0;
}

int createLine(IGES_LINE& rec) {
  // While a hatch loop is open, the line becomes a boundary curve only: no entity is appended and
  // its attributes are not used.
  if (collectingLoop()) {
    boundaryLine(rec.line.anfg, rec.line.ende);
    return 0;
  }
  auto e = std::make_unique<kit::Line>();
  e->start = vec(rec.line.anfg);
  e->end = vec(rec.line.ende);
  auto* l = append(std::move(e));
  if (!l) return -1;
  applyAttributes(&rec.attr, *database(), *l);
  return 0;
}

namespace {
// One line per pair (first, first + 1), first = start, start + step, ...
void linesOf(IGES_COPD& rec, std::size_t start, std::size_t step) {
  // With five points numbered 0 to 4, start 0 and step 1 give four joined lines; start 0 and step
  // 2 give 0-1 and 2-3; start 1 and step 2 give 1-2 and 3-4. The test on i + 1 drops a last point
  // without a partner, and an empty list gives nothing. Since createLine does the work, the lines
  // join an open hatch loop like single ones.
  IGES_LINE l;
  l.attr = rec.attr;
  for (std::size_t i = start; i + 1 < rec.pnkt.size(); i += step) {
    l.line.anfg = rec.pnkt[i];
    l.line.ende = rec.pnkt[i + 1];
    createLine(l);
  }
}
}  // namespace

int createWitnessLines(IGES_COPD& rec) {
  linesOf(rec, 1, 2);
  return 0;
}

int createPolylineLines(IGES_COPD& rec) {
  linesOf(rec, 0, 1);
  return 0;
}

int createSegmentLines(IGES_COPD& rec) {
  linesOf(rec, 0, 2);
  return 0;
}

int createArc(IGES_KRBG& rec) {
  const KREISBOGEN& k = rec.krbg;
  // The radius comes from the start point alone; the end point contributes only its angle.
  const double r = dist(k.mitt, k.anfg);
  std::unique_ptr<kit::Entity> e;
  // Start and end within the tolerance mean a full circle, not an arc of no length.
  if (dist(k.anfg, k.ende) < ALLG_SYST_EPSL) {
    if (collectingLoop()) {
      boundaryArc(k.mitt, r, 0.0, DwgBase::kTwoPi);
      return 0;
    }
    auto c = std::make_unique<kit::Circle>();
    c->center = vec(k.mitt);
    c->radius = r;
    e = std::move(c);
  } else {
    double a1 = angleOf(k.anfg, k.mitt);
    double a2 = angleOf(k.ende, k.mitt);
    // The end is shifted along with the start, so the sweep between them is kept: -90 and 45
    // degrees become 270 and 405. An end that alone is negative is shifted too: 30 and -30 become
    // 30 and 330.
    const bool shifted = a1 < 0.0;
    if (shifted) a1 += DwgBase::kTwoPi;
    if (a2 < 0.0 || shifted) a2 += DwgBase::kTwoPi;
    if (collectingLoop()) {
      boundaryArc(k.mitt, r, a1, a2);
      return 0;
    }
    auto a = std::make_unique<kit::Arc>();
    a->center = vec(k.mitt);
    a->radius = r;
    a->startAngle = a1;
    a->endAngle = a2;
    e = std::move(a);
  }
  auto* p = append(std::move(e));
  if (!p) return -1;
  applyAttributes(&rec.attr, *database(), *p);
  return 0;
}

// Turns the point into the frame of the axes, where x = a cos t; the height on the auxiliary
// circle then follows from x alone, so the minor radius is not needed. For a = 5, theta = 0 and
// the point (3, -2), rest is 16, yy is -4 and t is atan2(-4, 3) + 2pi, about 5.356.
double ellipseParameter(const PUNKT& p, double a, double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double x = p.x * c + p.y * s;
  const double y = -p.x * s + p.y * c;
  double rest = a * a - x * x;
  // On or beyond the auxiliary circle: the point lies on the major axis.
  if (std::fabs(rest) < ALLG_SYST_EPSL || rest < 0.0) rest = 0.0;
  // The root loses the side of the axis; the sign of y restores it and so picks the right half of
  // the ellipse.
  const double yy = std::copysign(std::sqrt(rest), y);
  double t = std::atan2(yy, x);
  if (!std::isfinite(t)) return 0.0;
  if (t < 0.0) t += DwgBase::kTwoPi;
  // Adding a full turn to a tiny negative angle can round to exactly 2pi, which is returned as 0
  // to keep the range half open.
  return t >= DwgBase::kTwoPi ? 0.0 : t;
}

int createConic(IGES_ELBG& rec) {
  // Boundary curves of a hatch loop whatever the mode: a substitute
  // entity would leave the loop open.
  const bool collecting = collectingLoop();
  if (!collecting && ellipseMode() == 1) return createConicPolyline(rec);
  if (!collecting && ellipseMode() != 0) return -99;
  ELLIPSENBOGEN& b = rec.elbg;
  double major = b.h_achse, minor = b.n_achse, theta = b.winkel;
  // The larger radius must be the major axis so that the ratio stays at most 1. Radii 2 and 5 at
  // angle 0 become major 5 and minor 2 at 90 degrees.
  if (b.n_achse > b.h_achse) {
    major = b.n_achse;
    minor = b.h_achse;
    theta = b.winkel + DwgBase::kHalfPi;
  }
  // An ellipse without an axis is no ellipse.
  if (!(major > 0.0) || !(minor > 0.0) || !std::isfinite(minor / major)) {
    // The negated comparisons above also catch axes that are not numbers, which a plain "<= 0"
    // would let through.
    dwgMsg("DwgOut::createConic_1", "Ellipse without an axis not written");
    dwgMsgFlush(kMsgWarning, kNumNotWritten);
    return -1;
  }
  PUNKT s(b.anfg.x - b.mitt.x, b.anfg.y - b.mitt.y, 0.0);
  PUNKT t(b.ende.x - b.mitt.x, b.ende.y - b.mitt.y, 0.0);
  double t1 = ellipseParameter(s, major, theta);
  double t2 = ellipseParameter(t, major, theta);
  // Equal parameters stand for the whole ellipse, not for an empty arc.
  if (std::fabs(t1 - t2) < ALLG_SYST_EPSL) {
    t1 = 0.0;
    t2 = DwgBase::kTwoPi;
  }
  if (collecting) {
    // Exact comparison works here: the full ellipse was given these very values, and
    // ellipseParameter itself never returns 2pi.
    if (t1 == 0.0 && t2 == DwgBase::kTwoPi) {
      kit::HatchEdge e;
      e.type = kit::HatchEdge::EllipseEdge;
      e.center = {b.mitt.x, b.mitt.y, 0.0};
      e.majorAxis = {major * std::cos(theta), major * std::sin(theta), 0.0};
      // For an elliptical edge the radius field carries the ratio of the axes, not a length.
      e.radius = minor / major;
      e.startAngle = 0.0;
      e.endAngle = DwgBase::kTwoPi;
      addBoundary(e);
      return 0;
    }
    // An open elliptical arc: the segments of its polygon, from the exact
    // start to the exact end.
    b.ezge_poly();
    // A copy, so that putting in the exact end points leaves the record's polygon unchanged.
    std::vector<PUNKT> pts = b.poly_pnkt;
    // A polygon of fewer than two points has no segment; the chord from start to end keeps the
    // loop connected.
    if (pts.size() < 2) {
      boundaryLine(b.anfg, b.ende);
      return 0;
    }
    pts.front() = b.anfg;
    pts.back() = b.ende;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) boundaryLine(pts[i], pts[i + 1]);
    return 0;
  }
  auto e = std::make_unique<kit::Ellipse>();
  e->center = {b.mitt.x, b.mitt.y, 0.0};
  e->majorAxis = {major * std::cos(theta), major * std::sin(theta), 0.0};
  e->ratio = minor / major;
  e->startParam = t1;
  e->endParam = t2;
  auto* p = append(std::move(e));
  if (!p) return -1;
  applyAttributes(&rec.attr, *database(), *p);
  return 0;
}

int createConicPolyline(IGES_ELBG& rec) {
  ELLIPSENBOGEN& b = rec.elbg;
  b.ezge_poly();
  // ezge_poly must have run before this, since the points and bulges passed on are read from the
  // record's polygon lists.
  const bool closed = dist(b.anfg, b.ende) < ALLG_SYST_EPSL;
  return polyline(rec.attr, 1, b.poly_pnkt, b.poly_wert, closed, false);
}

int createSpline(IGES_SPLI& rec) {
  if (splineMode() == 1) return createSplinePolyline(rec);
  if (splineMode() != 0) return -99;
  kit::Database* db = database();
  auto* s = append(std::make_unique<kit::Spline>());
  // Covers a missing database as well, because append returns null then; db can be used without a
  // test of its own below.
  if (!s) return -1;
  applyAttributes(&rec.attr, *db, *s);
  const bool closed = dist(rec.anfg, rec.ende) < ALLG_SYST_EPSL;
  s->degree = rec.h_grad > 0 ? rec.h_grad : 3;
  s->flags = kit::Spline::Planar | (closed ? kit::Spline::Closed : 0) | (rec.periodic ? kit::Spline::Periodic : 0);
  s->knotTolerance = 1e-9;
  s->controlTolerance = 0.0;
  // Takes element 4 * i of each list as the point where segment i begins: three segments read the
  // indices 0, 4 and 8, and with the end point added there are four fit points. The loop stops
  // early when either list is shorter than n_segm asks for.
  for (int i = 0; i < rec.n_segm && static_cast<std::size_t>(4 * i) < rec.x_koef.size() &&
                  static_cast<std::size_t>(4 * i) < rec.y_koef.size();
       ++i)
    s->fitPoints.push_back({rec.x_koef[4 * i], rec.y_koef[4 * i], 0.0});
  s->fitPoints.push_back(flat(rec.ende));
  return 0;
}

int createSplinePolyline(IGES_SPLI& rec) {
  std::vector<PUNKT> points;
  for (int i = 0; i < rec.n_segm && static_cast<std::size_t>(4 * i) < rec.x_koef.size() &&
                  static_cast<std::size_t>(4 * i) < rec.y_koef.size();
       ++i)
    points.emplace_back(rec.x_koef[4 * i], rec.y_koef[4 * i], 0.0);
  // Its z is dropped later by polyline, which flattens each vertex.
  points.push_back(rec.ende);
  return polyline(rec.attr, 2, points, {}, dist(rec.anfg, rec.ende) < ALLG_SYST_EPSL, true);
}

}  // namespace DwgOut
