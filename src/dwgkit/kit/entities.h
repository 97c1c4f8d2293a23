// The entity kinds of the drawing database. Each kind is a plain record
// deriving from Entity; kinds that the formats store as variants of one
// another (attribute definitions of texts, the dimension kinds) answer
// isKindOf for their parent kind as well, and so does a table for the
// block reference it is.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/geom.h"
#include "kit/object.h"

namespace kit {

enum class EntityKind : int {
  Entity = 0,
  Point,
  Line,
  Circle,
  Arc,
  Ellipse,
  Spline,
  Text,
  AttributeDefinition,
  Attribute,
  MText,
  Dimension,
  RotatedDimension,
  AlignedDimension,
  Angular2LineDimension,
  DiametricDimension,
  RadialDimension,
  Angular3PointDimension,
  OrdinateDimension,
  Solid,
  Trace,
  Face3d,
  BlockReference,
  Polyline2d,
  Polyline3d,
  PolygonMesh,
  PolyFaceMesh,
  Vertex,
  SequenceEnd,
  LwPolyline,
  Viewport,
  Leader,
  Hatch,
  Ray,
  Xline,
  BlockBegin,
  BlockEnd,
  Table,
  Shape,
  // Kinds the database recognises and keeps as they were read, without
  // geometry of their own.
  Solid3d,
  Body,
  Region,
  Mline,
  Tolerance,
  Other,
  Count_
};

// The DXF entity name of a kind ("LINE", "DIMENSION", ...).
std::string_view dxfName(EntityKind k);
// The direct parent kind (Text for AttributeDefinition, Dimension for the
// dimension kinds, Entity for most).
EntityKind parentKind(EntityKind k);

// Colour values of an entity or a layer: an index 1..255, or these.
inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;

class Entity : public DbObject {
 public:
  explicit Entity(EntityKind k) : kind_(k) {}
  EntityKind kind() const { return kind_; }
  bool isKindOf(EntityKind k) const;
  // A copy of the same kind with all its data (handles included).
  virtual std::unique_ptr<Entity> clone() const = 0;

  std::string layer = "0";
  std::string linetype = "BYLAYER";
  int color = kColorByLayer;
  int lineweight = -1;  // -1 by layer, -2 by block, -3 default
  double linetypeScale = 1.0;
  bool visible = true;
  bool paperSpace = false;  // the DXF 67 flag as read
  double thickness = 0.0;
  Vec3 extrusion{0.0, 0.0, 1.0};

 protected:
  void setKind(EntityKind k) { kind_ = k; }

 private:
  EntityKind kind_;
};

template <class T, EntityKind K>
class EntityOf : public Entity {
 public:
  EntityOf() : Entity(K) {}
  std::unique_ptr<Entity> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

class Point : public EntityOf<Point, EntityKind::Point> {
 public:
  Vec3 position;
};

class Line : public EntityOf<Line, EntityKind::Line> {
 public:
  Vec3 start, end;
};

class Circle : public EntityOf<Circle, EntityKind::Circle> {
 public:
  Vec3 center;
  double radius = 0.0;
};

// Angles in radians, counter-clockwise from start to end.
class Arc : public EntityOf<Arc, EntityKind::Arc> {
 public:
  Vec3 center;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  Vec3 startPoint() const;
  Vec3 endPoint() const;
};

class Ellipse : public EntityOf<Ellipse, EntityKind::Ellipse> {
 public:
  Vec3 center;
  Vec3 majorAxis{1.0, 0.0, 0.0};  // relative to the centre
  double ratio = 1.0;             // minor / major
  double startParam = 0.0;
  double endParam = kTwoPi;
  Vec3 pointAt(double param) const;
};

class Spline : public EntityOf<Spline, EntityKind::Spline> {
 public:
  enum Flags { Closed = 1, Periodic = 2, Rational = 4, Planar = 8, Linear = 16 };
  int flags = Planar;
  int degree = 3;
  std::vector<double> knots;
  std::vector<Vec3> controlPoints;
  std::vector<double> weights;  // empty unless rational
  std::vector<Vec3> fitPoints;
  double knotTolerance = 1e-10;
  double controlTolerance = 1e-10;
  double fitTolerance = 1e-10;
  Vec3 startTangent, endTangent;
  bool closed() const { return flags & Closed; }
  bool periodic() const { return flags & Periodic; }
  bool rational() const { return flags & Rational; }
  // Points on the curve (from the control points, else the fit points).
  std::vector<Vec3> sample(int perSpan) const;
};

// Horizontal modes 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit;
// vertical modes 0 baseline, 1 bottom, 2 middle, 3 top.
class Text : public EntityOf<Text, EntityKind::Text> {
 public:
  Vec3 position;
  Vec3 alignment;
  double height = 2.5;
  std::string text;
  double rotation = 0.0;  // radians
  double widthFactor = 1.0;
  double oblique = 0.0;   // radians
  std::string style = "Standard";
  int generation = 0;
  int horizontalMode = 0;
  int verticalMode = 0;
  // Set by the derived kinds only.
  std::string tag;
  std::string prompt;
  int attributeFlags = 0;  // 1 invisible, 2 constant, 4 verify, 8 preset
  int fieldLength = 0;

  // The corners of the text's box, 0 top left, 1 top right, 2 bottom left,
  // 3 bottom right, on the base line and one text height above it, turned
  // with the text. Without font metrics every character advances by the
  // text height times the width factor; aligned and fitted texts span from
  // their position to their alignment point.
  std::array<Vec3, 4> boundingPoints() const;

 protected:
  void asKind(EntityKind k) { setKind(k); }
};

class AttributeDefinition : public Text {
 public:
  AttributeDefinition() { asKind(EntityKind::AttributeDefinition); }
  std::unique_ptr<Entity> clone() const override { return std::make_unique<AttributeDefinition>(*this); }
};

class Attribute : public Text {
 public:
  Attribute() { asKind(EntityKind::Attribute); }
  std::unique_ptr<Entity> clone() const override { return std::make_unique<Attribute>(*this); }
};

class MText : public EntityOf<MText, EntityKind::MText> {
 public:
  Vec3 location;
  double height = 2.5;
  double width = 0.0;  // reference rectangle width
  int attachment = 1;  // 1..9, top left .. bottom right
  int drawingDirection = 1;
  std::string contents;  // with its formatting codes, "\P" between paragraphs
  std::string style = "Standard";
  Vec3 direction{1.0, 0.0, 0.0};
  int lineSpacingStyle = 1;
  double lineSpacingFactor = 1.0;
};

// One record for all dimension kinds; the kind follows the type number
// (0 rotated, 1 aligned, 2 two-line angular, 3 diametric, 4 radial,
// 5 three-point angular, 6 ordinate). The points keep their DXF codes.
class Dimension : public EntityOf<Dimension, EntityKind::Dimension> {
 public:
  Dimension() { setType(0); }
  explicit Dimension(int type) { setType(type); }
  int type() const { return type_; }
  void setType(int type);  // 0..6, other values count as 0

  std::string block;  // the anonymous block that draws it
  std::string style = "Standard";
  std::string text;  // "" measured, "<>" inside a user text
  int typeFlags = 0;  // the upper bits of the DXF 70 value (32, 64, 128)
  Vec3 defPoint;      // 10
  Vec3 textPoint;     // 11
  Vec3 clonePoint;    // 12
  Vec3 p13, p14, p15, p16;
  double rotation = 0.0;  // radians, rotated dimensions
  double oblique = 0.0;
  double textRotation = 0.0;
  double horizontalDirection = 0.0;
  double leaderLength = 0.0;
  int attachment = 5;
  double measurement = 0.0;

  // Named views of the points by kind.
  const Vec3& xLine1Point() const { return p13; }
  const Vec3& xLine2Point() const { return p14; }
  const Vec3& dimLinePoint() const { return defPoint; }
  const Vec3& center() const { return type_ == 4 ? defPoint : p15; }  // radial; 3-point angular
  const Vec3& chordPoint() const { return p15; }                      // radial, diametric
  const Vec3& farChordPoint() const { return defPoint; }              // diametric
  const Vec3& arcPoint() const { return type_ == 2 ? p16 : defPoint; }  // angular
  const Vec3& origin() const { return defPoint; }                     // ordinate
  const Vec3& definingPoint() const { return p13; }                   // ordinate
  const Vec3& leaderEndPoint() const { return p14; }                  // ordinate
  const Vec3& line1Start() const { return p13; }                      // two-line angular
  const Vec3& line1End() const { return p14; }
  const Vec3& line2Start() const { return p15; }
  const Vec3& line2End() const { return defPoint; }

 private:
  int type_ = 0;
};

// Solids, traces and 3-D faces: four corners (the fourth repeats the third
// for a triangle).
class Solid : public EntityOf<Solid, EntityKind::Solid> {
 public:
  Vec3 corners[4];
  int invisibleEdges = 0;  // 3-D faces only
  void setCornerKind(EntityKind k) { setKind(k); }  // Solid, Trace or Face3d
};

class BlockReference : public EntityOf<BlockReference, EntityKind::BlockReference> {
 public:
  std::string block;
  Vec3 position;
  Vec3 scale{1.0, 1.0, 1.0};
  double rotation = 0.0;  // radians
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
  std::vector<std::unique_ptr<Attribute>> attributes;

  BlockReference() = default;
  BlockReference(const BlockReference& o);
  BlockReference& operator=(const BlockReference&) = delete;
  void setReferenceKind(EntityKind k) { setKind(k); }  // BlockReference or Table
};

// A table (ACAD_TABLE): a block reference whose anonymous block draws the
// table's lines and texts. The cells are not kept: the writers put the
// reference of that block in its place.
class Table : public BlockReference {
 public:
  Table() { setReferenceKind(EntityKind::Table); }
  std::unique_ptr<Entity> clone() const override { return std::make_unique<Table>(*this); }
};

// A shape of a shape file. DXF names the shape, DWG numbers it within the
// shape file of a text style: each format keeps what it has.
class Shape : public EntityOf<Shape, EntityKind::Shape> {
 public:
  Vec3 position;
  double size = 1.0;
  double rotation = 0.0;  // radians
  double widthFactor = 1.0;
  double oblique = 0.0;   // radians
  std::string name;       // DXF
  int number = 0;         // DWG: the shape's index in its file
  // DWG: the text style of the shape file, by name; by the file's name
  // when the style has none (as shape files' styles usually have).
  std::string style;
};

class Vertex : public EntityOf<Vertex, EntityKind::Vertex> {
 public:
  Vec3 position;
  double startWidth = 0.0, endWidth = 0.0;
  double bulge = 0.0;
  int flags = 0;
  double tangent = 0.0;
  int faceIndex[4] = {0, 0, 0, 0};  // poly-face records (71..74)
};

class SequenceEnd : public EntityOf<SequenceEnd, EntityKind::SequenceEnd> {};

// A polyline with vertex records (DXF POLYLINE); its kind follows the flags.
class Polyline : public EntityOf<Polyline, EntityKind::Polyline2d> {
 public:
  enum Flags { Closed = 1, CurveFit = 2, SplineFit = 4, Is3d = 8, Mesh = 16, MeshClosedN = 32, PolyFace = 64, LinetypeGen = 128 };
  int flags = 0;
  double elevation = 0.0;
  double defaultStartWidth = 0.0, defaultEndWidth = 0.0;
  int meshM = 0, meshN = 0, smoothM = 0, smoothN = 0, curveType = 0;
  std::vector<std::unique_ptr<Vertex>> vertices;
  bool closed() const { return flags & Closed; }
  void setFlags(int f);  // sets the kind as well

  Polyline() = default;
  Polyline(const Polyline& o);
  Polyline& operator=(const Polyline&) = delete;
};

class LwPolyline : public EntityOf<LwPolyline, EntityKind::LwPolyline> {
 public:
  struct Vertex2 {
    double x = 0.0, y = 0.0;
    double startWidth = 0.0, endWidth = 0.0, bulge = 0.0;
    bool operator==(const Vertex2&) const = default;
  };
  int flags = 0;  // 1 closed, 128 linetype generation
  double constantWidth = 0.0;
  double elevation = 0.0;
  std::vector<Vertex2> vertices;
  bool closed() const { return flags & 1; }
  bool hasBulges() const;
};

class Viewport : public EntityOf<Viewport, EntityKind::Viewport> {
 public:
  Vec3 center;
  double width = 0.0, height = 0.0;
  int status = 1;
  int number = 1;  // the id; 1 is the paper-space view
  Vec3 viewCenter;
  Vec3 viewDirection{0.0, 0.0, 1.0};
  Vec3 viewTarget;
  double viewHeight = 1.0;
  double lensLength = 50.0;
  double twist = 0.0;
  int flags = 0;
};

class Leader : public EntityOf<Leader, EntityKind::Leader> {
 public:
  std::string style = "Standard";
  bool arrowhead = true;
  int pathType = 0;  // 0 straight, 1 spline
  int creation = 3;  // 3 no annotation
  double textHeight = 0.0, textWidth = 0.0;
  std::vector<Vec3> vertices;
  Handle annotation = 0;
  Vec3 horizontalDirection{1.0, 0.0, 0.0};
};

// Boundary edges of a hatch loop (2-D, in the hatch's plane).
struct HatchEdge {
  enum Type { LineEdge = 1, ArcEdge = 2, EllipseEdge = 3, SplineEdge = 4 };
  int type = LineEdge;
  Vec3 start, end;                 // line
  Vec3 center;                     // arc, ellipse
  Vec3 majorAxis;                  // ellipse, relative end point
  double radius = 0.0;             // arc radius; ellipse minor/major ratio
  double startAngle = 0.0, endAngle = 0.0;  // radians
  bool counterClockwise = true;
  // spline edge
  int degree = 3;
  bool rational = false, periodic = false;
  std::vector<double> knots, weights;
  std::vector<Vec3> controlPoints, fitPoints;
  Vec3 startTangent, endTangent;
};

struct HatchLoop {
  enum Flags { External = 1, PolylineLoop = 2, Derived = 4, Textbox = 8, Outermost = 16 };
  int flags = 0;
  // Polyline loops
  bool closed = true;
  std::vector<Vec3> vertices;    // x, y
  std::vector<double> bulges;    // empty when no vertex has a bulge
  // Edge loops
  std::vector<HatchEdge> edges;
  std::vector<Handle> sources;
  bool isPolyline() const { return flags & PolylineLoop; }
};

struct HatchPatternLine {
  double angle = 0.0;  // radians
  Vec3 base, offset;
  std::vector<double> dashes;
};

class Hatch : public EntityOf<Hatch, EntityKind::Hatch> {
 public:
  std::string pattern = "SOLID";
  bool solidFill = true;
  bool associative = false;
  int style = 0;        // 0 normal, 1 outer, 2 ignore
  int patternType = 1;  // 0 user-defined, 1 predefined, 2 custom
  double patternAngle = 0.0;  // radians
  double patternScale = 1.0;  // scale or spacing
  bool doubleHatch = false;
  double elevation = 0.0;
  std::vector<HatchLoop> loops;
  std::vector<HatchPatternLine> patternLines;
  std::vector<Vec3> seeds;
};

class Ray : public EntityOf<Ray, EntityKind::Ray> {
 public:
  Vec3 base;
  Vec3 direction{1.0, 0.0, 0.0};
  void setLineKind(EntityKind k) { setKind(k); }  // Ray or Xline
};

class BlockBegin : public EntityOf<BlockBegin, EntityKind::BlockBegin> {};
class BlockEnd : public EntityOf<BlockEnd, EntityKind::BlockEnd> {};

// A recognised kind without geometry of its own: its DXF groups are kept
// (without handle and owner) so that it can be counted and written back to
// a release of the same layout.
class GenericEntity : public EntityOf<GenericEntity, EntityKind::Other> {
 public:
  struct Group {
    int code;
    std::string value;
  };
  explicit GenericEntity(std::string_view name = {});
  std::string name;  // the DXF entity name
  std::vector<Group> groups;
  bool r12Form = false;  // read from a file in the layout of R12
  // Data the formats store as bytes rather than as groups: the binary
  // modeler data of DWG 2004 and later, which only DWG of those releases
  // takes back.
  std::string binary;
};

// The kind of a DXF entity name; Other when it is none of the kit's.
EntityKind kindFromDxfName(std::string_view name);

}  // namespace kit
