/*
 * Replaces entities that a release has no kind for by simpler ones that look alike. releaseHasKind
 * answers whether an entity can stay as it is, and substitutesFor builds the replacements: curves,
 * leaders and hatch boundaries become polylines, formatted text becomes single text lines, and
 * endless lines become long finite ones. The source entity is never changed, and the result may be
 * empty. copyCommon gives new entities the properties of their source.
 */
#include "kit/release_convert.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Handle and owner are not among the copied properties, so a substitute never passes for its
// source. Thickness is not either; the case that needs it copies it itself.
void copyCommon(const Entity& from, Entity& to) {
  to.layer = from.layer;
  to.linetype = from.linetype;
  to.color = from.color;
  to.lineweight = from.lineweight;
  to.linetypeScale = from.linetypeScale;
  to.visible = from.visible;
  to.paperSpace = from.paperSpace;
  to.extrusion = from.extrusion;
}

// Points that all share the z of the first give a flat polyline with that elevation; a single
// differing z makes it 3D. A bulge list shorter than the points leaves the remaining vertices at
// their default.
std::unique_ptr<Polyline> polylineThrough(const Entity& src, const std::vector<Vec3>& pts, bool closed,
                                          const std::vector<double>* bulges = nullptr) {
  auto pl = std::make_unique<Polyline>();
  copyCommon(src, *pl);
  bool flat = true;
  for (const auto& p : pts)
    if (!pts.empty() && p.z != pts.front().z) flat = false;
  pl->setFlags((closed ? Polyline::Closed : 0) | (flat ? 0 : Polyline::Is3d));
  if (flat && !pts.empty()) pl->elevation = pts.front().z;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    auto v = std::make_unique<Vertex>();
    copyCommon(src, *v);
    v->position = pts[i];
    // Every vertex of a 3D polyline carries this flag, matching Is3d on the polyline itself.
    if (!flat) v->flags = 32;
    if (bulges && i < bulges->size()) v->bulge = (*bulges)[i];
    pl->vertices.push_back(std::move(v));
  }
  return pl;
}

// Points of an elliptic arc from t0 to t1 (counter-clockwise), both ends included.
std::vector<Vec3> ellipsePoints(const Vec3& c, const Vec3& major, double ratio, double t0, double t1) {
  // Angles of a file may be anything: the span is taken modulo a full turn.
  double span = t1 - t0;
  // The span was taken before this repair, so a start that is not finite also makes the span not
  // finite and yields a full turn from 0.
  if (!std::isfinite(t0)) t0 = 0.0;
  if (!std::isfinite(span)) span = kTwoPi;
  // fmod keeps the sign: a span of -90 degrees stays -90 and becomes 270 below, while 900 degrees
  // becomes 180. An exact full turn is left alone.
  if (span > kTwoPi || span < 0.0) span = std::fmod(span, kTwoPi);
  // Equal angles, and whole multiples of a turn, mean the full ellipse and not an empty arc.
  if (span <= 0.0) span += kTwoPi;
  t1 = t0 + span;
  // One segment for each 5 degrees, but at least 8: a quarter turn gives 18 segments and 19
  // points, a full turn 72 and 73.
  int n = std::max(8, static_cast<int>(std::ceil(72.0 * span / kTwoPi)));
  // The major axis turned 90 degrees counter-clockwise and scaled, for an ellipse in the XY plane:
  // (2, 0) with ratio 0.5 gives (0, 1).
  Vec3 minor{-major.y * ratio, major.x * ratio, 0.0};
  std::vector<Vec3> pts;
  for (int i = 0; i <= n; ++i) {
    double t = t0 + (t1 - t0) * i / n;
    pts.push_back(c + major * std::cos(t) + minor * std::sin(t));
  }
  return pts;
}

// The boundary of one hatch loop as points (the closing point left out).
std::vector<Vec3> loopPoints(const HatchLoop& loop, std::vector<double>& bulges, double z) {
  std::vector<Vec3> pts;
  bulges.clear();
  // A polyline loop keeps its arcs as bulges. A loop of edges returns no bulges, its curves being
  // broken into short straight segments.
  if (loop.isPolyline()) {
    for (const auto& v : loop.vertices) pts.push_back({v.x, v.y, z});
    bulges = loop.bulges;
    return pts;
  }
  for (const auto& e : loop.edges) {
    // Stays empty for an unknown edge type, which then adds no points.
    std::vector<Vec3> part;
    switch (e.type) {
      case HatchEdge::LineEdge: part = {e.start, e.end}; break;
      case HatchEdge::ArcEdge: {
        double a0 = e.startAngle, a1 = e.endAngle;
        // ellipsePoints runs counter-clockwise only. A clockwise arc from 90 to 0 degrees is
        // sampled from 0 to 90 and then reversed, so that it starts where the edge before it
        // ended.
        if (!e.counterClockwise) std::swap(a0, a1);
        part = ellipsePoints(e.center, Vec3{e.radius, 0, 0}, 1.0, a0, a1);
        if (!e.counterClockwise) std::reverse(part.begin(), part.end());
        break;
      }
      case HatchEdge::EllipseEdge: {
        double a0 = e.startAngle, a1 = e.endAngle;
        if (!e.counterClockwise) std::swap(a0, a1);
        // For an ellipse edge the radius member holds the ratio of the axes, not a length.
        part = ellipsePoints(e.center, e.majorAxis, e.radius, a0, a1);
        if (!e.counterClockwise) std::reverse(part.begin(), part.end());
        break;
      }
      case HatchEdge::SplineEdge: {
        // A temporary spline borrows the sampling that spline entities use.
        Spline s;
        s.degree = e.degree;
        s.knots = e.knots;
        s.controlPoints = e.controlPoints;
        s.weights = e.weights;
        if (e.rational) s.flags |= Spline::Rational;
        s.fitPoints = e.fitPoints;
        part = s.sample(8);
        break;
      }
      default: break;
    }
    // Each edge contributes all its points but the last (the next edge's start).
    for (std::size_t i = 0; i + 1 < part.size(); ++i) pts.push_back({part[i].x, part[i].y, z});
  }
  return pts;
}

}  // namespace

bool releaseHasKind(const Entity& e, Release r) {
  switch (e.kind()) {
    case EntityKind::Ellipse:
    case EntityKind::Spline:
    case EntityKind::MText:
    case EntityKind::Leader:
    case EntityKind::Hatch:
    case EntityKind::Ray:
    case EntityKind::Xline: return atLeast(r, Release::R13);
    case EntityKind::LwPolyline: return atLeast(r, Release::R14);
    case EntityKind::Table: return false;  // its cells are not kept
    default: break;
  }
  // A generic entity fits only releases of the same form, R12 or later, as the one its data is in.
  if (auto* g = dynamic_cast<const GenericEntity*>(&e)) return g->r12Form == isR12Form(r);
  return true;
}

// Braces and formatting codes are dropped, and \P starts a new line: "{\fArial|b0;A}\PB\~C" gives
// "A" and "B C". The result has at least one line, even for empty contents.
std::vector<std::string> mtextPlainLines(const std::string& contents) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < contents.size(); ++i) {
    char c = contents[i];
    if (c == '{' || c == '}') continue;
    // A backslash at the very end has no code after it and is kept as text.
    if (c != '\\' || i + 1 >= contents.size()) {
      lines.back() += c;
      continue;
    }
    // Stepping onto the code here keeps an escaped brace from meeting the test that drops braces.
    char code = contents[++i];
    switch (code) {
      case 'P': lines.emplace_back(); break;
      case '\\':
      case '{':
      case '}': lines.back() += code; break;
      case '~': lines.back() += ' '; break;
      // These switches take no argument and no ";". Under the default case they would swallow the
      // text up to the next one.
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {
        // Stacked text a^b, a/b or a#b: written as a/b.
        std::size_t end = contents.find(';', i);
        std::string stack = contents.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        for (char& s : stack)
          if (s == '^' || s == '#') s = '/';
        lines.back() += stack;
        // Left on the ";", which the loop then steps over. Without one, the rest of the contents
        // was the stack and the loop ends.
        i = end == std::string::npos ? contents.size() : end;
        break;
      }
      case 'U':
        // \U+xxxx escapes stay as they are.
        lines.back() += '\\';
        lines.back() += code;
        break;
      default: {
        // \A1; \H2.5; \fArial|b0; \C1; \T1.1; \Q15; \W0.8; ... up to ';'
        std::size_t end = contents.find(';', i);
        i = end == std::string::npos ? contents.size() : end;
        break;
      }
    }
  }
  return lines;
}

// The substitutes are plain kinds that releaseHasKind accepts for every release. Kinds without a
// case here, and shapes with too few points, give an empty list.
std::vector<std::unique_ptr<Entity>> substitutesFor(const Entity& e, Release r) {
  std::vector<std::unique_ptr<Entity>> out;
  switch (e.kind()) {
    case EntityKind::Ellipse: {
      const auto& el = static_cast<const Ellipse&>(e);
      double span = el.endParam - el.startParam;
      // Equal parameters count as a full ellipse, as do those a turn apart within rounding.
      bool full = std::fabs(std::fabs(span) - kTwoPi) < 1e-9 || span == 0.0;
      auto pts = ellipsePoints(el.center, el.majorAxis, el.ratio, el.startParam, full ? el.startParam + kTwoPi : el.endParam);
      // The last point repeats the first; the Closed flag draws that segment, so 73 points become
      // 72.
      if (full) pts.pop_back();
      out.push_back(polylineThrough(e, pts, full));
      break;
    }
    case EntityKind::Spline: {
      const auto& s = static_cast<const Spline&>(e);
      auto pts = s.sample(16);
      // The flag alone is not enough: the sampled ends must also meet, or dropping the last point
      // would lose a real one.
      bool closed = s.closed() && pts.size() > 2 && distance(pts.front(), pts.back()) < 1e-9;
      if (closed) pts.pop_back();
      if (pts.size() >= 2) out.push_back(polylineThrough(e, pts, closed));
      break;
    }
    case EntityKind::MText: {
      const auto& m = static_cast<const MText&>(e);
      auto lines = mtextPlainLines(m.contents);
      double angle = std::atan2(m.direction.y, m.direction.x);
      // Lines stand 5/3 of the text height apart at factor 1: a height of 3 gives a step of 5.
      double step = m.height * 5.0 / 3.0 * m.lineSpacingFactor;
      // Values outside 1 to 9 count as top left, which keeps col and row within 0 to 2. Attachment
      // 6 gives col 2 and row 1.
      const int attachment = m.attachment >= 1 && m.attachment <= 9 ? m.attachment : 1;
      int col = (attachment - 1) % 3;  // 0 left, 1 center, 2 right
      int row = (attachment - 1) / 3;  // 0 top, 1 middle, 2 bottom
      // The text direction turned 90 degrees clockwise, so the lines of rotated text still stack
      // below one another; at angle 0 this is (0, -1).
      Vec3 down{std::sin(angle), -std::cos(angle), 0.0};
      for (std::size_t i = 0; i < lines.size(); ++i) {
        auto t = std::make_unique<Text>();
        copyCommon(e, *t);
        t->text = lines[i];
        t->height = m.height;
        t->rotation = angle;
        t->style = m.style;
        t->horizontalMode = col;
        // DXF text counts the other way round: 3 is top, 2 middle and 1 bottom.
        t->verticalMode = row == 0 ? 3 : row == 1 ? 2 : 1;
        t->position = m.location + down * (step * static_cast<double>(i));
        t->alignment = t->position;
        out.push_back(std::move(t));
      }
      break;
    }
    case EntityKind::Leader: {
      const auto& l = static_cast<const Leader&>(e);
      // Only the path of the leader is kept, and one point makes no path.
      if (l.vertices.size() >= 2) out.push_back(polylineThrough(e, l.vertices, false));
      break;
    }
    case EntityKind::Hatch: {
      const auto& h = static_cast<const Hatch&>(e);
      for (const auto& loop : h.loops) {
        std::vector<double> bulges;
        auto pts = loopPoints(loop, bulges, h.elevation);
        // loopPoints leaves out the closing point of an edge loop, so such a loop must always be
        // closed here; a polyline loop follows its own flag. Each boundary becomes a polyline,
        // without the fill.
        if (pts.size() >= 2) out.push_back(polylineThrough(e, pts, loop.closed || !loop.isPolyline(), &bulges));
      }
      break;
    }
    case EntityKind::Ray:
    case EntityKind::Xline: {
      const auto& ray = static_cast<const Ray&>(e);
      double len = ray.direction.length();
      // Scaled to length 1 so that reach counts in drawing units; a zero direction falls back to
      // the X axis.
      Vec3 dir = len > 0 ? ray.direction * (1.0 / len) : Vec3{1, 0, 0};
      auto line = std::make_unique<Line>();
      copyCommon(e, *line);
      const double reach = 1.0e6;
      // A ray starts at its base, an Xline runs both ways. From (0, 0) along (3, 4) the end is
      // (600000, 800000), and an Xline starts at the opposite point.
      line->start = e.kind() == EntityKind::Xline ? ray.base - dir * reach : ray.base;
      line->end = ray.base + dir * reach;
      out.push_back(std::move(line));
      break;
    }
    case EntityKind::Table: {
      // The reference of the block that draws it.
      auto ref = std::make_unique<BlockReference>(static_cast<const BlockReference&>(e));
      // The copy still carries the kind Table, which no release accepts, so it has to be changed
      // before the reference can be written.
      ref->setReferenceKind(EntityKind::BlockReference);
      out.push_back(std::move(ref));
      break;
    }
    // Nothing is approximated here: bulges and widths go over vertex by vertex, which
    // polylineThrough could not do for widths.
    case EntityKind::LwPolyline: {
      const auto& lw = static_cast<const LwPolyline&>(e);
      auto pl = std::make_unique<Polyline>();
      copyCommon(e, *pl);
      pl->thickness = lw.thickness;
      pl->setFlags(lw.closed() ? Polyline::Closed : 0);
      pl->elevation = lw.elevation;
      // The constant width becomes the default of the whole polyline, beside the widths of the
      // single vertices.
      pl->defaultStartWidth = pl->defaultEndWidth = lw.constantWidth;
      for (const auto& v : lw.vertices) {
        auto vx = std::make_unique<Vertex>();
        copyCommon(e, *vx);
        vx->position = {v.x, v.y, lw.elevation};
        vx->startWidth = v.startWidth;
        vx->endWidth = v.endWidth;
        vx->bulge = v.bulge;
        pl->vertices.push_back(std::move(vx));
      }
      out.push_back(std::move(pl));
      break;
    }
    default: break;
  }
  (void)r;
  return out;
}

}  // namespace kit
