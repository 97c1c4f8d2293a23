// Hatches of a read drawing: one sectioned-area row (230) with its fill,
// one contour row (102) per boundary loop beneath it, and the loop's
// segment rows (lines, arcs, elliptical arcs) beneath each contour.
#include <cmath>
#include <iterator>
#include <string_view>

#include "driver/globals.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_in.h"
#include "dwgkit/dwg_in_walk.h"
#include "dwgkit/dwg_msg.h"
#include "igesmodel/kont_segm.h"

namespace DwgIn::walk_detail {
namespace {

// The first line family of the predefined patterns: angle (degrees) and
// offset; the spacing is the offset's length.
struct PatternFamily {
  std::string_view name;
  double angle, dx, dy;
};

// Names are matched exactly and case-sensitively by convertHatch. A pattern that is not listed is
// no error: its scale and angle are then used directly.
constexpr PatternFamily kPatterns[] = {
    {"ANGLE", 0, 0, 0.275},
    {"ANSI31", 45, 0, 0.125},
    {"ANSI32", 45, 0, 0.375},
    {"ANSI33", 45, 0, 0.25},
    {"ANSI34", 45, 0, 0.75},
    {"ANSI35", 45, 0, 0.25},
    {"ANSI36", 45, 0.21875, 0.125},
    {"ANSI37", 45, 0, 0.125},
    {"ANSI38", 45, 0, 0.125},
    {"AR-B816", 0, 0, 8},
    {"AR-B816C", 0, 8, 8},
    {"AR-B88", 0, 0, 8},
    {"AR-BRELM", 0, 0, 5.334},
    {"AR-BRSTD", 0, 0, 2.667},
    {"AR-CONC", 50, 4.12975034, -5.89789472},
    {"AR-HBONE", 45, 4, 4},
    {"AR-PARQ1", 90, 12, 12},
    {"AR-RROOF", 0, 2.2, 1},
    {"AR-RSHKE", 0, 25.5, 12},
    {"AR-SAND", 37.5, 1.123, 1.567},
    {"BOX", 90, 0, 1},
    {"BRASS", 0, 0, 0.25},
    {"BRICK", 0, 0, 0.25},
    {"BRSTONE", 0, 0, 0.33},
    {"CLAY", 0, 0, 0.1875},
    {"CORK", 135, 0, 0.125},
    {"CROSS", 0, 0.25, 0.25},
    {"DASH", 0, 0.125, 0.125},
    {"DOLMIT", 0, 0, 0.25},
    {"DOTS", 0, 0.03125, 0.0625},
    {"EARTH", 0, 0.25, 0.25},
    {"ESCHER", 60, -0.6, 1.039230484},
    {"FLEX", 0, 0, 0.25},
    {"GRASS", 90, 0.707106781, 0.707106781},
    {"GRATE", 0, 0, 0.03125},
    {"HEX", 0, 0, 0.216506351},
    {"HONEY", 0, 0.1875, 0.108253175},
    {"HOUND", 0, 0.25, 0.0625},
    {"INSUL", 0, 0, 0.375},
    {"ACAD_ISO02W100", 0, 0, 5},
    {"ACAD_ISO03W100", 0, 0, 5},
    {"ACAD_ISO04W100", 0, 0.5, 24},
    {"ACAD_ISO05W100", 0, 24, -3},
    {"ACAD_ISO06W100", 0, 24, -3},
    {"ACAD_ISO07W100", 0, 0.5, -3},
    {"ACAD_ISO08W100", 0, 24, -3},
    {"ACAD_ISO09W100", 0, 24, -3},
    {"ACAD_ISO10W100", 0, 12, -3},
    {"ACAD_ISO11W100", 0, 0.5, -12},
    {"ACAD_ISO12W100", 0, 12, -3},
    {"ACAD_ISO13W100", 0, 12, -3},
    {"ACAD_ISO14W100", 0, 12, -3},
    {"ACAD_ISO15W100", 0, 12, -3},
    {"LINE", 0, 0, 0.125},
    {"MUDST", 0, 0.25, 0.25},
    {"NET", 0, 0, 0.125},
    {"NET3", 0, 0, 0.125},
    {"PLAST", 0, 0, 0.25},
    {"PLASTI", 0, 0, 0.25},
    {"SACNCR", 45, 0, 0.09375},
    {"SQUARE", 0, 0, 0.125},
    {"STARS", 0, 0, 0.216506351},
    {"STEEL", 45, 0, 0.125},
    {"SWAMP", 0, 0.5, 0.866025403},
    {"TRANS", 0, 0, 0.25},
    {"TRIANG", 60, 0.1875, 0.324759526},
    {"ZIGZAG", 0, 0.125, 0.125},
};
// Adding or dropping a table entry stops the build until this count is changed with it.
static_assert(std::size(kPatterns) == 67);

// Pattern angles are turned into radians with pi to eight places.
constexpr double kPatternPi = 3.14159265;

bool finite2d(const kit::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Why an edge cannot be converted; null when it can.
const char* edgeProblem(const kit::HatchEdge& e) {
  // Every value that edgeLoop calculates with is tested here, before any row exists, so edgeLoop
  // itself checks nothing.
  switch (e.type) {
    case kit::HatchEdge::LineEdge:
      return finite2d(e.start) && finite2d(e.end) ? nullptr : "boundary values not numbers";
    case kit::HatchEdge::ArcEdge:
      if (!finite2d(e.center) || !std::isfinite(e.radius) || !std::isfinite(e.startAngle) ||
          !std::isfinite(e.endAngle))
        return "boundary values not numbers";
      return e.radius > ALLG_SYST_EPSL ? nullptr : "boundary arc without radius";
    case kit::HatchEdge::EllipseEdge:
      if (!finite2d(e.center) || !finite2d(e.majorAxis) || !std::isfinite(e.radius) || !std::isfinite(e.startAngle) ||
          !std::isfinite(e.endAngle))
        return "boundary values not numbers";
      // For an ellipse edge, radius holds the ratio of minor to major axis, not a length. It is
      // therefore compared with 0 and not with the length tolerance, and edgeLoop divides by it.
      return std::hypot(e.majorAxis.x, e.majorAxis.y) > ALLG_SYST_EPSL && e.radius > 0.0 ? nullptr
                                                                                        : "boundary ellipse without axes";
    case kit::HatchEdge::SplineEdge:
      return "spline boundary edge";
    default:
      return "boundary edge of unknown type";
  }
}

// A loop that makes no rows: an edge loop without edges, a polyline loop
// with fewer than two vertices.
bool emptyLoop(const kit::HatchLoop& loop) {
  // Shared by the row count and the conversion so that both skip the same loops.
  return loop.isPolyline() ? loop.vertices.size() < 2 : loop.edges.empty();
}

// The rows the hatch takes (area, contours, segments) into rows; why it
// cannot be converted, or null.
const char* hatchRows(const kit::Hatch& h, std::int64_t* rows) {
  *rows = 1;
  // Stays false when the hatch has no loops or only empty ones, and the hatch is then rejected as
  // a whole.
  bool any = false;
  for (const kit::HatchLoop& loop : h.loops) {
    if (emptyLoop(loop)) continue;
    any = true;
    if (loop.isPolyline()) {
      for (const kit::Vec3& v : loop.vertices)
        if (!finite2d(v)) return "boundary values not numbers";
      // The bulge list may be shorter or longer than the vertex list. Surplus bulges are never
      // used, so they are not tested.
      for (std::size_t i = 0; i < loop.bulges.size() && i < loop.vertices.size(); ++i)
        if (!std::isfinite(loop.bulges[i])) return "boundary values not numbers";
      *rows += 1 + static_cast<std::int64_t>(loop.vertices.size()) - 1 + (loop.closed ? 1 : 0);
    } else {
      // One bad edge rejects the whole hatch, not just its loop. *rows is then only partly summed,
      // and convertHatch does not use it.
      for (const kit::HatchEdge& e : loop.edges)
        if (const char* p = edgeProblem(e)) return p;
      *rows += 1 + static_cast<std::int64_t>(loop.edges.size());
    }
  }
  return any ? nullptr : "no boundary";
}

}  // namespace

// Both passes go through hatchRows first, so a hatch is refused before its first row is made and
// the counting pass gets its number without making rows. A closed polyline loop of 4 vertices
// gives 1 contour and 4 segments, 6 rows with the area.
std::int64_t Walk::convertHatch(const kit::Hatch& h, int parent) {
  std::int64_t rows = 0;
  if (const char* problem = hatchRows(h, &rows)) {
    if (!countOnly) {
      ignored(6054, h);
      leftOut("DwgIn::convertHatch_1", "Hatches not converted: ", problem, kNumNotConverted);
    }
    return 0;
  }
  if (countOnly) return rows;
  auto* f = row<IGES_FLAECHE>(230, 0, h, parent);
  if (!f) return rows;
  // Kept at once, because lastRow_ moves on with the next row and every contour needs the area as
  // its parent. The contour row below is kept for its segments in the same way.
  const int area = lastRow_;
  // A solid fill takes a fixed distance and angle; the pattern name, scale and angle of the
  // drawing are not consulted.
  if (h.solidFill) {
    f->pattern = 0;
    f->abst = 2.0;
    f->wnkl = kit::toRadians(45.0);
    dwgGraphAttr().GetFillColor(db_, h, f->attr_ptr());
  } else {
    f->pattern = 1;
    const PatternFamily* family = nullptr;
    for (const PatternFamily& p : kPatterns)
      if (p.name == h.pattern) family = &p;
    // The sign of the offset does not matter, only its length: 24 and -3 give about 24.19.
    const double spacing = family ? std::hypot(family->dx, family->dy) : 0.0;
    // Without a table entry the spacing is 0, and the scale itself becomes the line distance.
    if (spacing < ALLG_SYST_EPSL) {
      f->abst = h.patternScale;
      f->wnkl = h.patternAngle;
    } else {
      // ANSI31 at scale 2 gives a distance of 2 * 0.125 = 0.25 and adds 45 degrees, about 0.7854,
      // to the pattern angle, which is in radians.
      f->abst = h.patternScale * spacing;
      f->wnkl = h.patternAngle + family->angle * kPatternPi / 180.0;
    }
  }
  for (const kit::HatchLoop& loop : h.loops) {
    // Reached only while converting, so a skipped loop is reported once; hatchRows has left it out
    // of the count as well.
    if (emptyLoop(loop)) {
      leftOut("DwgIn::convertHatch_2", "Hatch boundary loops skipped: ",
              loop.isPolyline() ? "polyline loop with fewer than two vertices" : "edge loop without edges",
              kNumConvertedInPart);
      continue;
    }
    if (!row<IGES_KONTUR>(102, 0, h, area)) return rows;
    const int contour = lastRow_;
    if (loop.isPolyline()) {
      const auto& v = loop.vertices;
      // Bulge i belongs to the segment that starts at vertex i. A missing one counts as 0, a
      // straight segment.
      auto bulge = [&](std::size_t i) { return i < loop.bulges.size() ? loop.bulges[i] : 0.0; };
      auto at = [&](std::size_t i) { return PUNKT(v[i].x, v[i].y, 0.0); };
      for (std::size_t i = 1; i < v.size() && !failed_; ++i) makeBulgeSegmentRow(h, at(i - 1), bulge(i - 1), at(i), contour);
      // The closing segment runs from the last vertex back to the first with the last vertex's
      // bulge; it is the extra row hatchRows adds for a closed loop.
      if (loop.closed && !failed_) makeBulgeSegmentRow(h, at(v.size() - 1), bulge(v.size() - 1), at(0), contour);
    } else {
      edgeLoop(h, loop, contour);
    }
    if (failed_) break;
  }
  return rows;
}

// Collects all edges of the loop in one segment list, lets the list work on the contour as a
// whole, and only then makes rows from the list.
void Walk::edgeLoop(const kit::Hatch& h, const kit::HatchLoop& loop, int contour) {
  KONT_SEGM_LIST list;
  for (const kit::HatchEdge& e : loop.edges) {
    // A clockwise arc keeps its angles mirrored at the x axis; it is taken
    // as the counter-clockwise arc from its end back to its start.
    double start = e.startAngle, end = e.endAngle;
    // Stored angles 0 to 90 degrees, clockwise, become -90 to 0 counter-clockwise. Line edges do
    // not use these values.
    if (!e.counterClockwise) {
      start = -e.endAngle;
      end = -e.startAngle;
    }
    const PUNKT centre(e.center.x, e.center.y, 0.0);
    if (e.type == kit::HatchEdge::LineEdge) {
      const PUNKT a(e.start.x, e.start.y, 0.0), b(e.end.x, e.end.y, 0.0);
      list.add_line(&a, &b);
    } else if (e.type == kit::HatchEdge::ArcEdge) {
      // Going through cosine and sine drops whole turns, so -90 and 270 degrees name the same
      // direction. The returned n is used as a one-based position.
      const int n = list.add_krbg(&centre, e.radius, vectorAngle(std::cos(start), std::sin(start)),
                                  vectorAngle(std::cos(end), std::sin(end)), 1);
      list.segm[static_cast<std::size_t>(n - 1)].arc->calc_end_pkte();
    } else {
      // The angles are measured from the major axis; the segment takes the
      // ellipse's parameters.
      const double ratio = e.radius;
      // With ratio 0.5, an angle of 45 degrees becomes atan2(1.414, 0.707), about 63.4 degrees;
      // angles on the axes keep their direction. The atan2 form keeps the quadrant, which a plain
      // arc tangent would lose.
      auto param = [ratio](double a) { return std::atan2(std::sin(a) / ratio, std::cos(a)); };
      const VEKTOR axis(e.majorAxis.x, e.majorAxis.y, 0.0);
      const int n = list.add_elbg(&centre, &axis, ratio, param(start), param(end), 1);
      list.segm[static_cast<std::size_t>(n - 1)].ell->calc_end_pkte();
    }
  }
  // Must follow the last edge and precede the row making, since the rows below are read from the
  // list and not from the loop's edges.
  list.ezge_kontur();
  for (int i = 0; i < list.count() && !failed_; ++i) {
    const KONT_SEGM& s = list.segm[static_cast<std::size_t>(i)];
    if (s.kind == KONT_SEGM::LINE) {
      makeLineRow(h, s.line->anfg, s.line->ende, contour);
    } else if (s.kind == KONT_SEGM::ARC) {
      makeArcRow(h, s.arc->mitt, s.arc->anfg, s.arc->ende, contour);
    } else if (s.kind == KONT_SEGM::ELLIPSE) {
      // Filled directly from the list's segment, as makeConicRow takes a different arc type.
      // Without a row the segment is passed over.
      if (auto* r = row<IGES_ELBG>(104, 1, h, contour)) {
        const ELBG_SEGM& el = *s.ell;
        r->elbg.anfg = el.anfg;
        r->elbg.ende = el.ende;
        r->elbg.mitt = el.mitt;
        r->elbg.h_achse = el.h_achse;
        r->elbg.n_achse = el.n_achse;
        r->elbg.winkel = el.winkel;
      }
    }
  }
}

}  // namespace DwgIn::walk_detail
