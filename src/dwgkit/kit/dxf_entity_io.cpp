/*
 * Turns the DXF groups of one entity into an entity object and writes an entity object back as
 * groups. readEntity picks the object by the type name, fills its own fields and then its common
 * ones; writeEntity puts out the common groups, then the own ones, then attributes or vertices and
 * the SEQEND that closes them. Many kinds share one field function for both directions, while
 * kinds with repeating groups have a reader and a writer of their own that must agree on codes and
 * order. The release decides how text is decoded and which groups are written.
 */
#include "kit/dxf_entity_io.h"

#include "kit/tables.h"

namespace kit::dxf {
namespace {

// Reads groups one after another, for the kinds whose groups repeat.
class Cursor {
 public:
  // The cursor keeps a view and no copy, so the groups must outlive it.
  explicit Cursor(std::span<const Group> g) : g_(g) {}
  bool done() const { return i_ >= g_.size(); }
  // Gives -1 at the end of the groups. No comparison with a wanted code then holds, so loops that
  // test code() stop there without a bounds check of their own.
  int code() const { return done() ? -1 : g_[i_].code; }
  // Does no bounds check: a caller must first have seen done() false or a matching code().
  const Group& take() { return g_[i_++]; }
  void skip() { ++i_; }
  // Takes the next group just when its code matches. A missing optional group gives the default
  // and leaves the cursor where it is, so the fields after it are still read in step.
  double real(int code, double dflt = 0.0) {
    if (code == this->code()) return take().real();
    return dflt;
  }
  long long integer(int code, long long dflt = 0) {
    if (code == this->code()) return take().integer(dflt);
    return dflt;
  }
  // x, y and an optional z of a point whose x group is next.
  bool point(int code, Vec3& p) {
    // When the x group is not next, p keeps its old value and nothing is taken.
    if (this->code() != code) return false;
    // Clearing p first makes a missing y or z zero. With code 11 the y group is 21 and the z group
    // 31, so 11=4, 21=2, 40=1 gives (4, 2, 0) and leaves the 40 for the next read.
    p = Vec3{};
    p.x = take().real();
    if (this->code() == code + 10) p.y = take().real();
    if (this->code() == code + 20) p.z = take().real();
    return true;
  }

 private:
  std::span<const Group> g_;
  std::size_t i_ = 0;
};

// Runs in readEntity after the fields of the kind itself. It walks from the first group to the
// first subclass marker that is not AcDbEntity; a list without markers, as in release 12, is
// walked to its end.
void readCommon(Entity& e, std::span<const Group> groups, Release r) {
  bool sawSubclass = false;
  bool sawOwner = false;
  for (const auto& g : groups) {
    switch (g.code) {
      case 5:
        // A handle that is already set is kept, so a later group 5 does not replace it.
        if (e.handle == 0) e.handle = g.handle();
        break;
      case 330:
        if (!sawSubclass && !sawOwner) {
          e.owner = g.handle();
          sawOwner = true;
        }
        break;
      case 100:
        // Past this point the same codes belong to the kind itself and must not overwrite the
        // common values: in 8, 62, 100 AcDbSpline, 70 the walk ends at the marker.
        if (g.value() != "AcDbEntity") return;  // the common part ends here
        sawSubclass = true;
        break;
      case 67: e.paperSpace = g.integer() != 0; break;
      case 8: e.layer = decodeText(g.value(), usesUtf8(r)); break;
      case 6: e.linetype = decodeText(g.value(), usesUtf8(r)); break;
      case 62: e.color = static_cast<int>(g.integer(e.color)); break;
      case 370: e.lineweight = static_cast<int>(g.integer(e.lineweight)); break;
      case 48: e.linetypeScale = g.real(); break;
      // The group counts the other way round from the field: 0 is visible, other values hide the
      // entity.
      case 60: e.visible = g.integer() == 0; break;
      default: break;
    }
  }
}

// The counts of knots and points (72..74) are not trusted: the groups
// themselves are counted.
void readSpline(Spline& s, std::span<const Group> groups) {
  // A group 10 or 11 opens a new point with y and z at zero, and the later 20/30 or 21/31 fill the
  // point opened last. So 10=1, 20=2, 30=3, 10=4, 20=5 gives (1, 2, 3) and (4, 5, 0). The order of
  // the groups within a point therefore matters, while knots and weights may stand anywhere
  // between.
  for (const auto& g : groups) {
    switch (g.code) {
      case 70: s.flags = static_cast<int>(g.integer()); break;
      case 71: s.degree = static_cast<int>(g.integer()); break;
      case 42: s.knotTolerance = g.real(); break;
      case 43: s.controlTolerance = g.real(); break;
      case 44: s.fitTolerance = g.real(); break;
      case 40: s.knots.push_back(g.real()); break;
      case 41: s.weights.push_back(g.real()); break;
      case 10: s.controlPoints.push_back({g.real(), 0, 0}); break;
      // A y that comes before the first x has no point to go to and is dropped; without the test
      // back() would be called on an empty vector.
      case 20: if (!s.controlPoints.empty()) s.controlPoints.back().y = g.real(); break;
      case 30: if (!s.controlPoints.empty()) s.controlPoints.back().z = g.real(); break;
      case 11: s.fitPoints.push_back({g.real(), 0, 0}); break;
      case 21: if (!s.fitPoints.empty()) s.fitPoints.back().y = g.real(); break;
      case 31: if (!s.fitPoints.empty()) s.fitPoints.back().z = g.real(); break;
      case 12: s.startTangent.x = g.real(); break;
      case 22: s.startTangent.y = g.real(); break;
      case 32: s.startTangent.z = g.real(); break;
      case 13: s.endTangent.x = g.real(); break;
      case 23: s.endTangent.y = g.real(); break;
      case 33: s.endTangent.z = g.real(); break;
      case 210: s.extrusion.x = g.real(); break;
      case 220: s.extrusion.y = g.real(); break;
      case 230: s.extrusion.z = g.real(); break;
      default: break;
    }
  }
  // Weights pair with control points by index. If the numbers differ, say 3 weights for 4 points,
  // the pairing is unknown and the spline is kept without weights.
  if (!s.weights.empty() && s.weights.size() != s.controlPoints.size()) s.weights.clear();
}

template <class IO>
void splineHead(IO& io, Spline& s) {
  io.subclass("AcDbSpline");
  io.point(210, s.extrusion, Vec3{0, 0, 1});
  io.integer(70, s.flags);
  io.integer(71, s.degree);
}

void writeSpline(FieldOut& io, Spline& s) {
  GroupWriter& w = io.writer();
  splineHead(io, s);
  // The counts are taken from the vectors at this moment, so they agree with the groups written
  // below. readSpline does not use them.
  w.integer(72, static_cast<long long>(s.knots.size()));
  w.integer(73, static_cast<long long>(s.controlPoints.size()));
  w.integer(74, static_cast<long long>(s.fitPoints.size()));
  w.real(42, s.knotTolerance);
  w.real(43, s.controlTolerance);
  if (!s.fitPoints.empty()) w.real(44, s.fitTolerance);
  // A zero vector stands for no tangent and is left out.
  if (!(s.startTangent == Vec3{})) w.point(12, s.startTangent);
  if (!(s.endTangent == Vec3{})) w.point(13, s.endTangent);
  for (double k : s.knots) w.real(40, k);
  // The same rule as in readSpline: weights go out just when there is one for each control point.
  // With both lists empty the sizes also match and the loop writes nothing.
  if (s.weights.size() == s.controlPoints.size())
    for (double wt : s.weights) w.real(41, wt);
  for (const auto& p : s.controlPoints) w.point(10, p);
  for (const auto& p : s.fitPoints) w.point(11, p);
}

// A group 10 starts a vertex, and 20, 40, 41 and 42 go to the vertex started last. With 10=0,
// 20=0, 42=1, 10=5, 20=0 the bulge 1 belongs to the first vertex. Such groups ahead of the first
// 10 are dropped, and the vertex count in 90 is not used.
void readLwPolyline(LwPolyline& p, std::span<const Group> groups) {
  for (const auto& g : groups) {
    switch (g.code) {
      case 70: p.flags = static_cast<int>(g.integer()); break;
      case 43: p.constantWidth = g.real(); break;
      case 38: p.elevation = g.real(); break;
      case 39: p.thickness = g.real(); break;
      case 10: p.vertices.push_back({g.real(), 0.0}); break;
      case 20: if (!p.vertices.empty()) p.vertices.back().y = g.real(); break;
      case 40: if (!p.vertices.empty()) p.vertices.back().startWidth = g.real(); break;
      case 41: if (!p.vertices.empty()) p.vertices.back().endWidth = g.real(); break;
      case 42: if (!p.vertices.empty()) p.vertices.back().bulge = g.real(); break;
      case 210: p.extrusion.x = g.real(); break;
      case 220: p.extrusion.y = g.real(); break;
      case 230: p.extrusion.z = g.real(); break;
      default: break;
    }
  }
}

void writeLwPolyline(FieldOut& io, LwPolyline& p) {
  GroupWriter& w = io.writer();
  io.subclass("AcDbPolyline");
  w.integer(90, static_cast<long long>(p.vertices.size()));
  w.integer(70, p.flags);
  if (p.constantWidth != 0.0) w.real(43, p.constantWidth);
  if (p.elevation != 0.0) w.real(38, p.elevation);
  if (p.thickness != 0.0) w.real(39, p.thickness);
  // Width and bulge must follow the x and y of their own vertex before the next 10 starts, since
  // the reader ties them to a vertex by position alone.
  for (const auto& v : p.vertices) {
    w.real(10, v.x);
    w.real(20, v.y);
    // The two widths go out as a pair as soon as one is not zero: start 0 and end 2 give 40=0 and
    // 41=2.
    if (v.startWidth != 0.0 || v.endWidth != 0.0) {
      w.real(40, v.startWidth);
      w.real(41, v.endWidth);
    }
    if (v.bulge != 0.0) w.real(42, v.bulge);
  }
  // The extrusion (0, 0, 1) is the default of the format and is left out.
  if (!(p.extrusion == Vec3{0, 0, 1})) w.point(210, p.extrusion);
}

// Serves both directions; IO::writes chooses at compile time where they differ. The fields after
// the branch are named once, so reading and writing stay in step.
template <class IO>
void fieldsPolyline(IO& io, Polyline& p) {
  switch (p.kind()) {
    case EntityKind::Polyline3d: io.subclass("AcDb3dPolyline"); break;
    case EntityKind::PolygonMesh: io.subclass("AcDbPolygonMesh"); break;
    case EntityKind::PolyFaceMesh: io.subclass("AcDbPolyFaceMesh"); break;
    default: io.subclass("AcDb2dPolyline"); break;
  }
  // The elevation is a single number in memory but travels as the z of point 10. An elevation of
  // 2.5 is written as (0, 0, 2.5); on reading x and y are dropped. The flags are read into a local
  // and handed to setFlags, not stored straight into the field.
  if constexpr (IO::writes) {
    int one = 1;
    io.integer(66, one);
    Vec3 elev{0.0, 0.0, p.elevation};
    io.point(10, elev);
    io.integer(70, p.flags);
  } else {
    Vec3 elev;
    io.point(10, elev);
    p.elevation = elev.z;
    int f = 0;
    io.integer(70, f);
    p.setFlags(f);
  }
  io.real(39, p.thickness, 0.0);
  io.real(40, p.defaultStartWidth, 0.0);
  io.real(41, p.defaultEndWidth, 0.0);
  io.integer(71, p.meshM, 0);
  io.integer(72, p.meshN, 0);
  io.integer(73, p.smoothM, 0);
  io.integer(74, p.smoothN, 0);
  io.integer(75, p.curveType, 0);
  io.point(210, p.extrusion, Vec3{0, 0, 1});
}

// The polyline's kind is passed in because it decides the second subclass marker of the vertex.
// writeEntity gives the kind of the owning polyline; readEntity sees a vertex alone and gives
// Polyline2d.
template <class IO>
void fieldsVertex(IO& io, Vertex& v, EntityKind polyKind) {
  io.subclass("AcDbVertex");
  // In a polyface mesh, bit 128 without bit 64 marks a record that lists the corners of a face.
  // Flags 128 make a face record, while 192 (128 + 64) is a vertex with a position.
  const bool faceRecord = polyKind == EntityKind::PolyFaceMesh && (v.flags & 128) && !(v.flags & 64);
  switch (polyKind) {
    case EntityKind::Polyline3d: io.subclass("AcDb3dPolylineVertex"); break;
    case EntityKind::PolygonMesh: io.subclass("AcDbPolygonMeshVertex"); break;
    case EntityKind::PolyFaceMesh: io.subclass(faceRecord ? "AcDbFaceRecord" : "AcDbPolyFaceMeshVertex"); break;
    default: io.subclass("AcDb2dVertex"); break;
  }
  io.point(10, v.position);
  io.real(40, v.startWidth, 0.0);
  io.real(41, v.endWidth, 0.0);
  io.real(42, v.bulge, 0.0);
  io.integer(70, v.flags);
  io.angle(50, v.tangent, 0.0);
  // The four face indices use the groups 71 to 74.
  for (int i = 0; i < 4; ++i) io.integer(71 + i, v.faceIndex[i], 0);
}

// Vertices are built as in readSpline: 10 opens one, 20 and 30 complete it. The count in 76 is not
// used, so the list is as long as the number of 10 groups.
void readLeader(Leader& l, std::span<const Group> groups, Release r) {
  for (const auto& g : groups) {
    switch (g.code) {
      case 3: l.style = decodeText(g.value(), usesUtf8(r)); break;
      case 71: l.arrowhead = g.integer() != 0; break;
      case 72: l.pathType = static_cast<int>(g.integer()); break;
      case 73: l.creation = static_cast<int>(g.integer()); break;
      case 40: l.textHeight = g.real(); break;
      case 41: l.textWidth = g.real(); break;
      case 10: l.vertices.push_back({g.real(), 0, 0}); break;
      case 20: if (!l.vertices.empty()) l.vertices.back().y = g.real(); break;
      case 30: if (!l.vertices.empty()) l.vertices.back().z = g.real(); break;
      case 340: l.annotation = g.handle(); break;
      case 210: l.extrusion.x = g.real(); break;
      case 220: l.extrusion.y = g.real(); break;
      case 230: l.extrusion.z = g.real(); break;
      case 211: l.horizontalDirection.x = g.real(); break;
      case 221: l.horizontalDirection.y = g.real(); break;
      case 231: l.horizontalDirection.z = g.real(); break;
      default: break;
    }
  }
}

void writeLeader(FieldOut& io, Leader& l) {
  GroupWriter& w = io.writer();
  io.subclass("AcDbLeader");
  io.name(3, l.style, NameTable::DimStyle);
  w.integer(71, l.arrowhead ? 1 : 0);
  w.integer(72, l.pathType);
  w.integer(73, l.creation);
  // 74 and 75 are written as fixed values; readLeader does not take them, so what a file had there
  // is not kept.
  w.integer(74, 1);
  w.integer(75, 0);
  w.real(40, l.textHeight);
  w.real(41, l.textWidth);
  w.integer(76, static_cast<long long>(l.vertices.size()));
  for (const auto& v : l.vertices) w.point(10, v);
  // A handle of 0 means no annotation and writes no group.
  if (l.annotation) w.handle(340, l.annotation);
  if (!(l.extrusion == Vec3{0, 0, 1})) w.point(210, l.extrusion);
  w.point(211, l.horizontalDirection);
}

// ------------------------------------------------------------------ hatch

void readHatchEdge(Cursor& c, HatchEdge& e) {
  // Reads one edge in the fixed order of the format. The cursor takes a group just when it is the
  // next one, so the reads below must stay in the order in which writeHatch puts them out. The
  // type comes first because it decides which groups follow.
  e.type = static_cast<int>(c.integer(72, 1));
  switch (e.type) {
    case HatchEdge::LineEdge:
      c.point(10, e.start);
      c.point(11, e.end);
      break;
    case HatchEdge::ArcEdge:
      c.point(10, e.center);
      e.radius = c.real(40);
      e.startAngle = toRadians(c.real(50));
      e.endAngle = toRadians(c.real(51));
      e.counterClockwise = c.integer(73, 1) != 0;
      break;
    case HatchEdge::EllipseEdge:
      c.point(10, e.center);
      c.point(11, e.majorAxis);
      // For an ellipse this field holds the ratio of the minor to the major axis, not a length, so
      // the default 1.0 means a circle; for an arc it is the radius itself.
      e.radius = c.real(40, 1.0);
      e.startAngle = toRadians(c.real(50));
      e.endAngle = toRadians(c.real(51));
      e.counterClockwise = c.integer(73, 1) != 0;
      break;
    case HatchEdge::SplineEdge: {
      e.degree = static_cast<int>(c.integer(94, 3));
      e.rational = c.integer(73) != 0;
      e.periodic = c.integer(74) != 0;
      long long nk = c.integer(95);
      long long np = c.integer(96);
      // The loop ends at the announced count or at the first group with another code, whichever
      // comes first. With 95=8 and six groups 40, six knots are read. A count that is far too
      // large does no harm, as code() gives -1 at the end.
      for (long long i = 0; i < nk && c.code() == 40; ++i) e.knots.push_back(c.take().real());
      for (long long i = 0; i < np && c.code() == 10; ++i) {
        Vec3 p;
        c.point(10, p);
        e.controlPoints.push_back(p);
        // In a hatch edge a weight follows its own control point, unlike in a SPLINE, where the
        // weights stand together.
        if (c.code() == 42) e.weights.push_back(c.take().real());
      }
      if (c.code() == 97) {
        long long nf = c.take().integer();
        for (long long i = 0; i < nf && c.code() == 11; ++i) {
          Vec3 p;
          c.point(11, p);
          e.fitPoints.push_back(p);
        }
        c.point(12, e.startTangent);
        c.point(13, e.endTangent);
      }
      break;
    }
    default: break;
  }
}

void readHatch(Hatch& h, std::span<const Group> groups, Release r) {
  // Skip to the hatch's own groups.
  std::size_t start = 0;
  // The search goes on after a match, so the last marker counts. Without a marker, start stays 0
  // and reading begins at the first group.
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].code == 100 && groups[i].value() == "AcDbHatch") start = i + 1;
  Cursor c(groups.subspan(start));
  // Each branch takes or skips at least one group, which is what makes the loop end. A new branch
  // must do the same.
  while (!c.done()) {
    int code = c.code();
    // Code 10 has three uses in a hatch: elevation, boundary points and seeds. Points of loops and
    // seeds are consumed inside the branches for 91 and 98, so a 10 met here is read as the
    // elevation point, of which z alone is kept.
    if (code == 10) {
      Vec3 p;
      c.point(10, p);
      h.elevation = p.z;
    } else if (code == 210) {
      c.point(210, h.extrusion);
    } else if (code == 2) {
      h.pattern = decodeText(c.take().value(), usesUtf8(r));
    } else if (code == 70) {
      h.solidFill = c.take().integer() != 0;
    } else if (code == 71) {
      h.associative = c.take().integer() != 0;
    } else if (code == 91) {
      long long n = c.take().integer();
      for (long long i = 0; i < n && c.code() == 92; ++i) {
        HatchLoop loop;
        // The flags must be stored before isPolyline() is asked, as the answer decides which
        // layout is read next.
        loop.flags = static_cast<int>(c.take().integer());
        if (loop.isPolyline()) {
          bool bulges = c.integer(72) != 0;
          loop.closed = c.integer(73, 1) != 0;
          long long nv = c.integer(93);
          for (long long k = 0; k < nv && c.code() == 10; ++k) {
            Vec3 p;
            c.point(10, p);
            // Boundary points are plane points; the height of the hatch is held once, in its
            // elevation.
            p.z = 0.0;
            loop.vertices.push_back(p);
            double b = 0.0;
            // A bulge is taken even when 72 announced none. Left in place, it would hide the next
            // 10 and end the vertex loop early.
            if (c.code() == 42) b = c.take().real();
            // A vertex without a 42 gets bulge 0, so bulges has the same length as vertices, which
            // writeHatch requires before it writes them.
            if (bulges) loop.bulges.push_back(b);
          }
          if (!bulges) loop.bulges.clear();
        } else {
          long long ne = c.integer(93);
          // An edge starts with its type in 72, so another code ends the list even if 93 promised
          // more.
          for (long long k = 0; k < ne && c.code() == 72; ++k) {
            HatchEdge e;
            readHatchEdge(c, e);
            loop.edges.push_back(std::move(e));
          }
        }
        if (c.code() == 97) {
          long long ns = c.take().integer();
          for (long long k = 0; k < ns && c.code() == 330; ++k) loop.sources.push_back(c.take().handle());
        }
        h.loops.push_back(std::move(loop));
      }
    } else if (code == 75) {
      h.style = static_cast<int>(c.take().integer());
    } else if (code == 76) {
      h.patternType = static_cast<int>(c.take().integer());
    } else if (code == 52) {
      h.patternAngle = toRadians(c.take().real());
    } else if (code == 41) {
      h.patternScale = c.take().real();
    } else if (code == 77) {
      h.doubleHatch = c.take().integer() != 0;
    } else if (code == 78) {
      long long n = c.take().integer();
      // A pattern line starts with its angle in 53, followed by base, offset, dash count and
      // dashes in this order. For example 79=2, 49=0.5, 49=-0.25 gives two dashes.
      for (long long i = 0; i < n && c.code() == 53; ++i) {
        HatchPatternLine pl;
        pl.angle = toRadians(c.take().real());
        pl.base.x = c.real(43);
        pl.base.y = c.real(44);
        pl.offset.x = c.real(45);
        pl.offset.y = c.real(46);
        long long nd = c.integer(79);
        for (long long k = 0; k < nd && c.code() == 49; ++k) pl.dashes.push_back(c.take().real());
        h.patternLines.push_back(std::move(pl));
      }
    } else if (code == 98) {
      long long n = c.take().integer();
      for (long long i = 0; i < n && c.code() == 10; ++i) {
        Vec3 p;
        c.point(10, p);
        h.seeds.push_back(p);
      }
    } else {
      // A code without a branch is passed over one group at a time.
      c.skip();
    }
  }
}

// The order of the groups is part of the format, and readHatch relies on it inside loops, edges
// and pattern lines. Counts come from the vectors and stand ahead of the items they count.
void writeHatch(FieldOut& io, Hatch& h) {
  GroupWriter& w = io.writer();
  const bool r2010 = atLeast(w.release(), Release::R2010);
  io.subclass("AcDbHatch");
  w.point(10, Vec3{0.0, 0.0, h.elevation});
  w.point(210, h.extrusion);
  w.text(2, h.pattern);
  w.integer(70, h.solidFill ? 1 : 0);
  w.integer(71, h.associative ? 1 : 0);
  w.integer(91, static_cast<long long>(h.loops.size()));
  for (const auto& loop : h.loops) {
    w.integer(92, loop.flags);
    if (loop.isPolyline()) {
      // Bulges are written if there is one per vertex; otherwise 72 says 0 and the loop goes out
      // with straight sides. The test also keeps the index below in range.
      const bool bulges = loop.bulges.size() == loop.vertices.size() && !loop.bulges.empty();
      w.integer(72, bulges ? 1 : 0);
      w.integer(73, loop.closed ? 1 : 0);
      w.integer(93, static_cast<long long>(loop.vertices.size()));
      for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        w.real(10, loop.vertices[i].x);
        w.real(20, loop.vertices[i].y);
        if (bulges) w.real(42, loop.bulges[i]);
      }
    } else {
      w.integer(93, static_cast<long long>(loop.edges.size()));
      for (const auto& e : loop.edges) {
        w.integer(72, e.type);
        switch (e.type) {
          case HatchEdge::LineEdge:
            w.point(10, e.start, false);
            w.point(11, e.end, false);
            break;
          case HatchEdge::ArcEdge:
            w.point(10, e.center, false);
            w.real(40, e.radius);
            w.real(50, toDegrees(e.startAngle));
            w.real(51, toDegrees(e.endAngle));
            w.integer(73, e.counterClockwise ? 1 : 0);
            break;
          case HatchEdge::EllipseEdge:
            w.point(10, e.center, false);
            w.point(11, e.majorAxis, false);
            w.real(40, e.radius);
            w.real(50, toDegrees(e.startAngle));
            w.real(51, toDegrees(e.endAngle));
            w.integer(73, e.counterClockwise ? 1 : 0);
            break;
          case HatchEdge::SplineEdge: {
            w.integer(94, e.degree);
            // A rational edge needs a weight for each control point. If the sizes differ it is
            // written as not rational, with 73=0 and no 42 groups, and e.weights[i] is not
            // touched.
            const bool rational = e.rational && e.weights.size() == e.controlPoints.size();
            w.integer(73, rational ? 1 : 0);
            w.integer(74, e.periodic ? 1 : 0);
            w.integer(95, static_cast<long long>(e.knots.size()));
            w.integer(96, static_cast<long long>(e.controlPoints.size()));
            for (double k : e.knots) w.real(40, k);
            for (std::size_t i = 0; i < e.controlPoints.size(); ++i) {
              w.point(10, e.controlPoints[i], false);
              if (rational) w.real(42, e.weights[i]);
            }
            // Fit points and their tangents are written from R2010 on; earlier releases get the
            // knots and control points alone.
            if (r2010) {
              w.integer(97, static_cast<long long>(e.fitPoints.size()));
              for (const auto& p : e.fitPoints) w.point(11, p, false);
              if (!e.fitPoints.empty()) {
                w.point(12, e.startTangent, false);
                w.point(13, e.endTangent, false);
              }
            }
            break;
          }
          default: break;
        }
      }
    }
    // The count of source objects is written even when it is 0.
    w.integer(97, static_cast<long long>(loop.sources.size()));
    for (Handle s : loop.sources) w.handle(330, s);
  }
  w.integer(75, h.style);
  w.integer(76, h.patternType);
  // A solid fill has no pattern, so angle, scale and pattern lines are left out and do not survive
  // writing.
  if (!h.solidFill) {
    w.real(52, toDegrees(h.patternAngle));
    w.real(41, h.patternScale);
    w.integer(77, h.doubleHatch ? 1 : 0);
    w.integer(78, static_cast<long long>(h.patternLines.size()));
    for (const auto& pl : h.patternLines) {
      w.real(53, toDegrees(pl.angle));
      w.real(43, pl.base.x);
      w.real(44, pl.base.y);
      w.real(45, pl.offset.x);
      w.real(46, pl.offset.y);
      w.integer(79, static_cast<long long>(pl.dashes.size()));
      for (double d : pl.dashes) w.real(49, d);
    }
  }
  w.integer(98, static_cast<long long>(h.seeds.size()));
  for (const auto& s : h.seeds) w.point(10, s, false);
}

// Release 12 keeps the view of a viewport in the extended data of the
// application ACAD, in a fixed order.
void readViewportXdata(Viewport& vp, std::span<const Group> groups) {
  // The values have no codes of their own, just their position among the points and reals, so they
  // are collected first and assigned by index afterwards.
  std::vector<Vec3> points;
  std::vector<double> reals;
  bool inMview = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    // A 1000 string turns collecting on when it is MVIEW and off when it is another one, which
    // keeps points and reals of other data out of the lists.
    if (g.code == 1000) inMview = g.value() == "MVIEW";
    if (!inMview) continue;
    if (g.code == 1010) points.push_back({g.real(), 0, 0});
    else if (g.code == 1020 && !points.empty()) points.back().y = g.real();
    else if (g.code == 1030 && !points.empty()) points.back().z = g.real();
    else if (g.code == 1040) reals.push_back(g.real());
  }
  // Target and direction are taken together or not at all; with fewer than two points the viewport
  // keeps what it had.
  if (points.size() >= 2) {
    vp.viewTarget = points[0];
    vp.viewDirection = points[1];
  }
  // The first five reals are twist, height, center x, center y and lens length: 0, 9, 6, 4.5, 50
  // give height 9, center (6, 4.5) and lens 50. Later reals are ignored, and a shorter list
  // changes nothing.
  if (reals.size() >= 5) {
    vp.twist = reals[0];
    vp.viewHeight = reals[1];
    vp.viewCenter = {reals[2], reals[3], 0.0};
    vp.lensLength = reals[4];
  }
}

// The counterpart of readViewportXdata: the order of the two points and of the first five reals
// must match the indices used there. The remaining numbers are fixed values that fill the places
// of the layout and are not read back.
void writeViewportXdata(GroupWriter& w, const Viewport& vp) {
  w.str(1001, "ACAD");
  w.str(1000, "MVIEW");
  w.str(1002, "{");
  w.integer(1070, 16);
  w.point(1010, vp.viewTarget);
  w.point(1010, vp.viewDirection);
  for (double v : {vp.twist, vp.viewHeight, vp.viewCenter.x, vp.viewCenter.y, vp.lensLength, 0.0, 0.0})
    w.real(1040, v);
  for (int v : {0, 1000, 1, 1, 0, 0, 0, 0}) w.integer(1070, v);
  for (double v : {0.0, 0.0, 0.0, 10.0, 10.0, 10.0, 10.0}) w.real(1040, v);
  w.integer(1070, 0);
  // An empty inner list; the last brace closes the one opened after MVIEW.
  w.str(1002, "{");
  w.str(1002, "}");
  w.str(1002, "}");
}

// For kinds that need no step besides their fields() overload, which the type T selects. Kinds
// that must set something before or after reading the fields are handled one by one in readEntity.
template <class T>
std::unique_ptr<Entity> build(std::span<const Group> groups, Release r) {
  auto e = std::make_unique<T>();
  FieldIn in(groups, r);
  fields(in, *e);
  return e;
}

}  // namespace

std::unique_ptr<Entity> readEntity(std::string_view type, std::span<const Group> groups, Release r) {
  std::unique_ptr<Entity> e;
  FieldIn in(groups, r);
  // The 3DLINE of releases before R10 is the LINE of the later ones.
  if (type == "LINE" || type == "3DLINE") e = build<Line>(groups, r);
  else if (type == "SHAPE") e = build<Shape>(groups, r);
  else if (type == "POINT") e = build<Point>(groups, r);
  else if (type == "CIRCLE") e = build<Circle>(groups, r);
  else if (type == "ARC") e = build<Arc>(groups, r);
  else if (type == "ELLIPSE") e = build<Ellipse>(groups, r);
  else if (type == "TEXT") e = build<Text>(groups, r);
  else if (type == "ATTDEF") e = build<AttributeDefinition>(groups, r);
  else if (type == "ATTRIB") e = build<Attribute>(groups, r);
  else if (type == "MTEXT") e = build<MText>(groups, r);
  else if (type == "DIMENSION") e = build<Dimension>(groups, r);
  else if (type == "INSERT") e = build<BlockReference>(groups, r);
  else if (type == "ACAD_TABLE") {
    // The groups it shares with INSERT come before its own subclass (whose
    // 40s and 41s are cell margins).
    std::size_t end = 0;
    while (end < groups.size() && !(groups[end].code == 100 && groups[end].value() == "AcDbTable")) ++end;
    e = build<Table>(groups.first(end), r);
  }
  else if (type == "VIEWPORT") {
    auto vp = std::make_unique<Viewport>();
    fields(in, *vp);
    // Comes after fields(), so the view in the extended data replaces what the plain groups gave.
    if (isR12Form(r)) readViewportXdata(*vp, groups);
    e = std::move(vp);
  }
  else if (type == "SOLID" || type == "TRACE" || type == "3DFACE") {
    auto s = std::make_unique<Solid>();
    s->setCornerKind(type == "SOLID" ? EntityKind::Solid : type == "TRACE" ? EntityKind::Trace : EntityKind::Face3d);
    fields(in, *s);
    // A triangle may leave out the fourth corner.
    if (!in.find(13)) s->corners[3] = s->corners[2];
    e = std::move(s);
  } else if (type == "RAY" || type == "XLINE") {
    auto ray = std::make_unique<Ray>();
    ray->setLineKind(type == "RAY" ? EntityKind::Ray : EntityKind::Xline);
    fields(in, *ray);
    e = std::move(ray);
  } else if (type == "SPLINE") {
    auto s = std::make_unique<Spline>();
    readSpline(*s, groups);
    e = std::move(s);
  } else if (type == "LWPOLYLINE") {
    auto p = std::make_unique<LwPolyline>();
    readLwPolyline(*p, groups);
    e = std::move(p);
  } else if (type == "POLYLINE") {
    auto p = std::make_unique<Polyline>();
    fieldsPolyline(in, *p);
    e = std::move(p);
  } else if (type == "VERTEX") {
    auto v = std::make_unique<Vertex>();
    fieldsVertex(in, *v, EntityKind::Polyline2d);
    e = std::move(v);
  } else if (type == "SEQEND") {
    e = std::make_unique<SequenceEnd>();
  } else if (type == "LEADER") {
    auto l = std::make_unique<Leader>();
    readLeader(*l, groups, r);
    e = std::move(l);
  } else if (type == "HATCH") {
    auto h = std::make_unique<Hatch>();
    readHatch(*h, groups, r);
    e = std::move(h);
  } else {
    // An unknown kind keeps its groups in their order as text, so that writeEntity can put them
    // out again. Groups that readCommon turns into fields are left out, since writeCommon would
    // otherwise write them a second time.
    auto g = std::make_unique<GenericEntity>(type);
    g->r12Form = isR12Form(r);
    // Holds until the first marker other than AcDbEntity. A 62 before it is the common color and
    // is dropped here; a 62 after it belongs to the entity itself and is kept. A 40 is kept in
    // both places.
    bool inCommon = true;
    for (const auto& grp : groups) {
      if (inCommon && (grp.code == 5 || grp.code == 330)) continue;
      if (grp.code == 100 && grp.value() == "AcDbEntity") continue;
      if (inCommon && (grp.code == 8 || grp.code == 6 || grp.code == 62 || grp.code == 67 || grp.code == 370 ||
                       grp.code == 48 || grp.code == 60))
        continue;
      if (grp.code == 100) inCommon = false;
      std::string v = grp.asText();
      // Strings are decoded here and encoded again by w.text; values of other group types stay as
      // they are and go back through w.str.
      if (groupType(grp.code) == GroupType::String) v = decodeText(v, usesUtf8(r));
      g->groups.push_back({grp.code, std::move(v)});
    }
    e = std::move(g);
  }
  // Done once here for whichever kind was built, from the full list of groups, even where the kind
  // itself read a part of it.
  readCommon(*e, groups, r);
  return e;
}

namespace {

// Handle and owner are parameters because they can differ from the entity's own fields: the handle
// may be newly taken, and attributes, vertices and SEQEND are owned by the entity written before
// them.
void writeCommon(GroupWriter& w, const NameMap& names, const Entity& e, std::string_view type, Handle handle,
                 Handle owner) {
  const Release r = w.release();
  const bool r13 = !isR12Form(r);
  w.str(0, type);
  // The release 12 form has no owner and no subclass markers, and its entities are written here
  // without a handle.
  if (r13) {
    w.handle(5, handle);
    w.handle(330, owner);
    w.str(100, "AcDbEntity");
  }
  if (e.paperSpace) w.integer(67, 1);
  w.text(8, names.map(NameTable::Layer, e.layer));
  // The name is compared in capitals, so ByLayer in any spelling of case counts as the default and
  // writes no group 6.
  std::string lt = upperName(e.linetype);
  if (lt != "BYLAYER") w.text(6, names.map(NameTable::Linetype, e.linetype));
  if (e.color != kColorByLayer) w.integer(62, e.color);
  // Lineweight exists from R2000 on; -1 is the default and is left out.
  if (atLeast(r, Release::R2000) && e.lineweight != -1) w.integer(370, e.lineweight);
  if (r13 && e.linetypeScale != 1.0) w.real(48, e.linetypeScale);
  if (r13 && !e.visible) w.integer(60, 1);
}

}  // namespace

void writeEntity(GroupWriter& w, const NameMap& names, const Entity& ce, Handle owner, HandleSource& handles) {
  Entity& e = const_cast<Entity&>(ce);  // the field functions read only when writing
  FieldOut out(w, names);
  // The handle is settled once, before the first group, because the children written further down
  // name it as their owner. A newly taken handle is not stored in the entity.
  const Handle handle = e.handle ? e.handle : handles.take();
  auto common = [&](std::string_view type) { writeCommon(w, names, e, type, handle, owner); };
  switch (e.kind()) {
    case EntityKind::Point: common("POINT"); fields(out, static_cast<Point&>(e)); break;
    case EntityKind::Line: {
      // Releases before R10 draw a line off the plane as a 3DLINE.
      auto& l = static_cast<Line&>(e);
      common(!atLeast(w.release(), Release::R10) && (l.start.z != 0.0 || l.end.z != 0.0) ? "3DLINE" : "LINE");
      fields(out, l);
      break;
    }
    case EntityKind::Shape: common("SHAPE"); fields(out, static_cast<Shape&>(e)); break;
    case EntityKind::Circle: common("CIRCLE"); fields(out, static_cast<Circle&>(e)); break;
    case EntityKind::Arc: common("ARC"); fields(out, static_cast<Arc&>(e)); break;
    case EntityKind::Ellipse: common("ELLIPSE"); fields(out, static_cast<Ellipse&>(e)); break;
    case EntityKind::Spline: common("SPLINE"); writeSpline(out, static_cast<Spline&>(e)); break;
    case EntityKind::Text:
    case EntityKind::AttributeDefinition:
    case EntityKind::Attribute:
      common(dxfName(e.kind()));
      fields(out, static_cast<Text&>(e));
      break;
    case EntityKind::MText: common("MTEXT"); fields(out, static_cast<MText&>(e)); break;
    case EntityKind::Solid:
    case EntityKind::Trace:
    case EntityKind::Face3d: common(dxfName(e.kind())); fields(out, static_cast<Solid&>(e)); break;
    case EntityKind::Ray:
    case EntityKind::Xline: common(dxfName(e.kind())); fields(out, static_cast<Ray&>(e)); break;
    case EntityKind::Viewport:
      common("VIEWPORT");
      fields(out, static_cast<Viewport&>(e));
      // Release 12 has no groups of its own for the view, so it follows as extended data, which
      // readEntity reads back under the same condition.
      if (!out.r13()) writeViewportXdata(w, static_cast<Viewport&>(e));
      break;
    case EntityKind::LwPolyline: common("LWPOLYLINE"); writeLwPolyline(out, static_cast<LwPolyline&>(e)); break;
    case EntityKind::Leader: common("LEADER"); writeLeader(out, static_cast<Leader&>(e)); break;
    case EntityKind::Hatch: common("HATCH"); writeHatch(out, static_cast<Hatch&>(e)); break;
    case EntityKind::BlockReference: {
      auto& ref = static_cast<BlockReference&>(e);
      common("INSERT");
      fields(out, ref);
      // Attributes follow their INSERT directly and SEQEND closes the row; a reference without
      // attributes gets no SEQEND.
      if (!ref.attributes.empty()) {
        for (const auto& a : ref.attributes) {
          if (a->erased) continue;
          // The call writes the attribute as a full entity of its own, with the handle of the
          // INSERT as owner.
          writeEntity(w, names, *a, handle, handles);
        }
        // The closing entity is made on the spot: it shares layer and paper space with the INSERT
        // and takes a new handle.
        SequenceEnd end;
        end.layer = e.layer;
        end.paperSpace = e.paperSpace;
        writeCommon(w, names, end, "SEQEND", handles.take(), handle);
      }
      break;
    }
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d:
    case EntityKind::PolygonMesh:
    case EntityKind::PolyFaceMesh: {
      auto& pl = static_cast<Polyline&>(e);
      common("POLYLINE");
      fieldsPolyline(out, pl);
      // Vertices go out as entities owned by the polyline. They take over its paper space flag,
      // keep a handle they already have, and get their subclass marker from its kind.
      for (const auto& v : pl.vertices) {
        const Handle vh = v->handle ? v->handle : handles.take();
        Vertex& vv = *v;
        vv.paperSpace = e.paperSpace;
        writeCommon(w, names, vv, "VERTEX", vh, handle);
        fieldsVertex(out, vv, pl.kind());
      }
      // SEQEND is written even when there are no vertices, since the polyline has announced them
      // with 66=1.
      SequenceEnd end;
      end.layer = e.layer;
      end.paperSpace = e.paperSpace;
      writeCommon(w, names, end, "SEQEND", handles.take(), handle);
      break;
    }
    case EntityKind::RotatedDimension:
    case EntityKind::AlignedDimension:
    case EntityKind::Angular2LineDimension:
    case EntityKind::DiametricDimension:
    case EntityKind::RadialDimension:
    case EntityKind::Angular3PointDimension:
    case EntityKind::OrdinateDimension:
    case EntityKind::Dimension: common("DIMENSION"); fields(out, static_cast<Dimension&>(e)); break;
    default: {
      // A kind that has no case above and is not a GenericEntity writes no groups at all, not even
      // the common ones.
      auto* g = dynamic_cast<GenericEntity*>(&e);
      if (!g) break;
      common(g->name);
      for (const auto& grp : g->groups)
        if (groupType(grp.code) == GroupType::String)
          w.text(grp.code, grp.value);
        else
          w.str(grp.code, grp.value);
      break;
    }
  }
}

}  // namespace kit::dxf
