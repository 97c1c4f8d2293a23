/*
 * Kind lookups, curve and text geometry, deep copies and kind selection for the drawing entities.
 * One constant table, indexed by enumeration value, ties a kind to its DXF name and parent; name
 * lookup, parent lookup and the isKindOf walk all read it. The geometry methods compute points
 * from the record's current fields and cache nothing. Polylines, dimensions and generic entities
 * derive their kind from flags, a type number or a name, so changing polyline flags directly
 * leaves the kind behind.
 */
#include "kit/entities.h"

#include <array>
#include <algorithm>
#include <cmath>

namespace kit {
namespace {

struct KindRow {
  EntityKind kind;
  std::string_view dxf;
  EntityKind parent;
};

// Rows are found by position, so a new kind needs its row at the same place as its enumerator.
// Entity is its own parent, which ends a walk up the parents.
constexpr std::array<KindRow, static_cast<std::size_t>(EntityKind::Count_)> kKinds{{
    {EntityKind::Entity, "", EntityKind::Entity},
    {EntityKind::Point, "POINT", EntityKind::Entity},
    {EntityKind::Line, "LINE", EntityKind::Entity},
    {EntityKind::Circle, "CIRCLE", EntityKind::Entity},
    {EntityKind::Arc, "ARC", EntityKind::Entity},
    {EntityKind::Ellipse, "ELLIPSE", EntityKind::Entity},
    {EntityKind::Spline, "SPLINE", EntityKind::Entity},
    {EntityKind::Text, "TEXT", EntityKind::Entity},
    {EntityKind::AttributeDefinition, "ATTDEF", EntityKind::Text},
    {EntityKind::Attribute, "ATTRIB", EntityKind::Text},
    {EntityKind::MText, "MTEXT", EntityKind::Entity},
    {EntityKind::Dimension, "DIMENSION", EntityKind::Entity},
    {EntityKind::RotatedDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::AlignedDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::Angular2LineDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::DiametricDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::RadialDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::Angular3PointDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::OrdinateDimension, "DIMENSION", EntityKind::Dimension},
    {EntityKind::Solid, "SOLID", EntityKind::Entity},
    {EntityKind::Trace, "TRACE", EntityKind::Entity},
    {EntityKind::Face3d, "3DFACE", EntityKind::Entity},
    {EntityKind::BlockReference, "INSERT", EntityKind::Entity},
    {EntityKind::Polyline2d, "POLYLINE", EntityKind::Entity},
    {EntityKind::Polyline3d, "POLYLINE", EntityKind::Entity},
    {EntityKind::PolygonMesh, "POLYLINE", EntityKind::Entity},
    {EntityKind::PolyFaceMesh, "POLYLINE", EntityKind::Entity},
    {EntityKind::Vertex, "VERTEX", EntityKind::Entity},
    {EntityKind::SequenceEnd, "SEQEND", EntityKind::Entity},
    {EntityKind::LwPolyline, "LWPOLYLINE", EntityKind::Entity},
    {EntityKind::Viewport, "VIEWPORT", EntityKind::Entity},
    {EntityKind::Leader, "LEADER", EntityKind::Entity},
    {EntityKind::Hatch, "HATCH", EntityKind::Entity},
    {EntityKind::Ray, "RAY", EntityKind::Entity},
    {EntityKind::Xline, "XLINE", EntityKind::Entity},
    {EntityKind::BlockBegin, "BLOCK", EntityKind::Entity},
    {EntityKind::BlockEnd, "ENDBLK", EntityKind::Entity},
    {EntityKind::Table, "ACAD_TABLE", EntityKind::BlockReference},
    {EntityKind::Shape, "SHAPE", EntityKind::Entity},
    {EntityKind::Solid3d, "3DSOLID", EntityKind::Entity},
    {EntityKind::Body, "BODY", EntityKind::Entity},
    {EntityKind::Region, "REGION", EntityKind::Entity},
    {EntityKind::Mline, "MLINE", EntityKind::Entity},
    {EntityKind::Tolerance, "TOLERANCE", EntityKind::Entity},
    {EntityKind::Other, "", EntityKind::Entity},
}};

// A forgotten row is caught too: the array's size comes from Count_, and a missing last row is
// zero-filled, so its kind reads as Entity instead of its index.
constexpr bool kindsInOrder() {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  return true;
}
static_assert(kindsInOrder(), "kind table rows must follow the enumeration");

}  // namespace

// The index is not checked: Count_ has no row and must not be passed here or to parentKind.
std::string_view dxfName(EntityKind k) { return kKinds[static_cast<std::size_t>(k)].dxf; }
EntityKind parentKind(EntityKind k) { return kKinds[static_cast<std::size_t>(k)].parent; }

// The match is exact and case-sensitive. "DIMENSION" gives Dimension and "POLYLINE" gives
// Polyline2d. Empty names are skipped because the Entity row has one and would otherwise answer
// for an empty input, which yields Other.
EntityKind kindFromDxfName(std::string_view name) {
  // Names shared by several kinds map to the first (the reader refines).
  for (const auto& row : kKinds)
    if (!row.dxf.empty() && row.dxf == name) return row.kind;
  return EntityKind::Other;
}

bool Entity::isKindOf(EntityKind k) const {
  if (k == EntityKind::Entity) return true;
  EntityKind cur = kind_;
  // The longest chain in the table has three kinds, such as Attribute, Text, Entity, so four
  // rounds suffice; the bound also stops a cycle introduced by a bad parent entry.
  for (int guard = 0; guard < 4; ++guard) {
    if (cur == k) return true;
    if (cur == EntityKind::Entity) return false;
    cur = parentKind(cur);
  }
  return false;
}

// With 4 bytes of text, height 2.5 and width factor 1 the width is 10; centred on an alignment
// point at x = 20 without rotation, the box runs from x = 15 to 25.
std::array<Vec3, 4> Text::boundingPoints() const {
  double width = static_cast<double>(text.size()) * height * widthFactor;
  Vec3 dir{std::cos(rotation), std::sin(rotation), 0.0};
  Vec3 up{-dir.y, dir.x, 0.0};
  Vec3 start = position;
  switch (horizontalMode) {
    case 1:
    case 4: start = alignment - dir * (width / 2.0); break;
    case 2: start = alignment - dir * width; break;
    case 3:
    case 5: width = distance(position, alignment); break;
    default: break;
  }
  // Left-aligned text with a vertical mode is anchored at the alignment point, not at position.
  // The vertical mode does not shift the box up or down.
  if (horizontalMode == 0 && verticalMode != 0) start = alignment;
  Vec3 end = start + dir * width;
  return {start + up * height, end + up * height, start, end};
}

Vec3 Arc::startPoint() const {
  return {center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle), center.z};
}

Vec3 Arc::endPoint() const {
  return {center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle), center.z};
}

// The parameter is not the angle of the point. With major axis (4, 0) and ratio 0.5 the minor axis
// is (0, 2), so t = pi/2 gives the centre plus (0, 2).
Vec3 Ellipse::pointAt(double t) const {
  // Minor axis: the major axis turned by 90 degrees about the normal (z).
  Vec3 minor{-majorAxis.y * ratio, majorAxis.x * ratio, 0.0};
  return center + majorAxis * std::cos(t) + minor * std::sin(t);
}

namespace {

// One point of a (rational) B-spline by de Boor's algorithm.
Vec3 deBoor(const Spline& s, double u) {
  const int p = s.degree;
  const int n = static_cast<int>(s.controlPoints.size());
  const auto& U = s.knots;
  // Find the knot span holding u, stopping at the last span so that the end of the range still has
  // one. For degree 3, five control points and knots 0 0 0 0 1 2 2 2 2, u = 0.5 gives k = 3 and u
  // = 1 gives k = 4.
  int k = p;
  while (k < n - 1 && u >= U[k + 1]) ++k;
  struct H {
    double x, y, z, w;
  };
  // Points are blended multiplied by their weights and divided by the blended weight at the end,
  // which makes the rational case linear. A missing weight counts as 1.
  std::vector<H> d(p + 1);
  for (int j = 0; j <= p; ++j) {
    int i = k - p + j;
    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    double w = s.rational() && i < static_cast<int>(s.weights.size()) ? s.weights[i] : 1.0;
    const Vec3& c = s.controlPoints[i];
    d[j] = {c.x * w, c.y * w, c.z * w, w};
  }
  // j runs downwards because d is updated in place: d[j - 1] must still hold the previous round's
  // value.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      int i = k - p + j;
      double den = U[i + p - r + 1] - U[i];
      // Repeated knots can make the interval empty; the left point is then taken unchanged instead
      // of dividing by zero.
      double a = den == 0.0 ? 0.0 : (u - U[i]) / den;
      d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y, (1 - a) * d[j - 1].z + a * d[j].z,
              (1 - a) * d[j - 1].w + a * d[j].w};
    }
  double w = d[p].w == 0.0 ? 1.0 : d[p].w;
  return {d[p].x / w, d[p].y / w, d[p].z / w};
}

}  // namespace

std::vector<Vec3> Spline::sample(int perSpan) const {
  const int n = static_cast<int>(controlPoints.size());
  if (n >= 2 && degree >= 1 && static_cast<int>(knots.size()) == n + degree + 1) {
    std::vector<Vec3> out;
    double u0 = knots[degree], u1 = knots[n];
    // Five control points of degree 3 have two spans, so perSpan = 4 gives 2 * 4 + 1 = 9 points. A
    // perSpan below 1 counts as 1.
    int count = std::max(2, (n - degree) * std::max(1, perSpan) + 1);
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
      double u = i + 1 == count ? u1 : u0 + (u1 - u0) * i / (count - 1);
      if (i + 1 == count) {
        // The end of a clamped curve is its last control point.
        out.push_back(deBoor(*this, u1 - (u1 - u0) * 1e-12));
      } else {
        out.push_back(deBoor(*this, u));
      }
    }
    return out;
  }
  // Without a matching knot vector the stored points are returned as they are, not as curve
  // samples, and perSpan has no effect. The result may be empty.
  if (!fitPoints.empty()) return fitPoints;
  return controlPoints;
}

// Copies the attributes themselves, as each reference owns its own; the pointers must not be null.
// The base copy carries the kind, so a copied Table stays a Table. A new member must be added to
// this list by hand or copies will lose it.
BlockReference::BlockReference(const BlockReference& o)
    : EntityOf(o), block(o.block), position(o.position), scale(o.scale), rotation(o.rotation), columns(o.columns),
      rows(o.rows), columnSpacing(o.columnSpacing), rowSpacing(o.rowSpacing) {
  for (const auto& a : o.attributes) attributes.push_back(std::make_unique<Attribute>(*a));
}

Polyline::Polyline(const Polyline& o)
    : EntityOf(o), flags(o.flags), elevation(o.elevation), defaultStartWidth(o.defaultStartWidth),
      defaultEndWidth(o.defaultEndWidth), meshM(o.meshM), meshN(o.meshN), smoothM(o.smoothM), smoothN(o.smoothN),
      curveType(o.curveType) {
  for (const auto& v : o.vertices) vertices.push_back(std::make_unique<Vertex>(*v));
}

// The tests run from the most specific flag down, so 64 + 16 gives a poly-face mesh and 16 + 8 a
// polygon mesh.
void Polyline::setFlags(int f) {
  flags = f;
  if (f & PolyFace)
    setKind(EntityKind::PolyFaceMesh);
  else if (f & Mesh)
    setKind(EntityKind::PolygonMesh);
  else if (f & Is3d)
    setKind(EntityKind::Polyline3d);
  else
    setKind(EntityKind::Polyline2d);
}

bool LwPolyline::hasBulges() const {
  for (const auto& v : vertices)
    if (v.bulge != 0.0) return true;
  return false;
}

// Only kinds without a class of their own are adopted. A name such as "LINE" becomes Other, so the
// kind does not promise a Line object; the name itself is kept.
GenericEntity::GenericEntity(std::string_view n) : name(n) {
  EntityKind k = kindFromDxfName(n);
  switch (k) {
    case EntityKind::Solid3d:
    case EntityKind::Body:
    case EntityKind::Region:
    case EntityKind::Mline:
    case EntityKind::Tolerance: setKind(k); break;
    default: setKind(EntityKind::Other); break;
  }
}

}  // namespace kit

namespace kit {

void Dimension::setType(int t) {
  // Indexed by the type number, and hides the file's table of the same name inside this function.
  // Type 3 selects DiametricDimension; 7 becomes 0 and selects RotatedDimension.
  static constexpr EntityKind kKinds[7] = {EntityKind::RotatedDimension,      EntityKind::AlignedDimension,
                                           EntityKind::Angular2LineDimension, EntityKind::DiametricDimension,
                                           EntityKind::RadialDimension,       EntityKind::Angular3PointDimension,
                                           EntityKind::OrdinateDimension};
  if (t < 0 || t > 6) t = 0;
  type_ = t;
  setKind(kKinds[t]);
}

}  // namespace kit
