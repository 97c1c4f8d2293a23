// The DXF groups of each entity kind, described once as a field function
// over an input or an output: FieldIn takes the values from the groups of
// one entity as read, FieldOut writes them in order. Release differences
// (subclass markers of R13 and later, groups that a release lacks) live in
// the field functions; how a value is encoded lives in the IO classes.
#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "kit/dxf_groups.h"
#include "kit/entities.h"
#include "kit/release.h"
#include "kit/text_codec.h"

namespace kit::dxf {

// NameMap keeps six maps, as many as there are tables here, so both counts must grow together.
enum class NameTable { Layer, Linetype, Style, Block, DimStyle, AppId };

// Names of table records as a release writes them (cut to the release's
// length, made unique); identity when nothing had to change.
class NameMap {
 public:
  const std::string& map(NameTable t, const std::string& name) const;
  void set(NameTable t, const std::string& from, const std::string& to);

 private:
  std::unordered_map<std::string, std::string> maps_[6];
};

// Looks values up by group code, so the order of groups in the input does not matter. A group that
// is absent leaves the entity's member as it was, which is why the default arguments of these
// methods have no names and are ignored: the default is whatever the entity held before. The
// groups are only viewed, so they must outlive this object.
class FieldIn {
 public:
  // Field functions test this with if constexpr, so code that calls writer() is never compiled for
  // FieldIn, which has no such method.
  static constexpr bool writes = false;
  FieldIn(std::span<const Group> groups, Release r) : groups_(groups), release_(r) {}
  Release release() const { return release_; }
  bool r13() const { return !isR12Form(release_); }

  // The first group with the code wins. A value spread over repeated groups, as in MText, has to
  // go through groups() instead.
  const Group* find(int code) const {
    for (const auto& g : groups_)
      if (g.code == code) return &g;
    return nullptr;
  }
  void subclass(std::string_view) {}
  void real(int code, double& v, double = 0.0) {
    if (const Group* g = find(code)) v = g->real();
  }
  // Files hold degrees, entities hold radians: 90 in the group becomes pi/2 in the member.
  void angle(int code, double& radians, double = 0.0) {
    if (const Group* g = find(code)) radians = toRadians(g->real());
  }
  // The current value goes in as the fallback, so a number that cannot be read or is out of range
  // leaves the member unchanged.
  void integer(int code, int& v, int = 0) {
    if (const Group* g = find(code)) v = static_cast<int>(g->integer(v));
  }
  void flag(int code, bool& v, bool = false) {
    if (const Group* g = find(code)) v = g->integer() != 0;
  }
  // The three coordinates are looked up separately: code 10 takes x from 10, y from 20 and z from
  // 30. If only 10 and 20 are present, z keeps its earlier value.
  void point(int code, Vec3& p) {
    if (const Group* g = find(code)) p.x = g->real();
    if (const Group* g = find(code + 10)) p.y = g->real();
    if (const Group* g = find(code + 20)) p.z = g->real();
  }
  void point(int code, Vec3& p, const Vec3&) { point(code, p); }
  void point2(int code, Vec3& p) { point(code, p); }
  // Uses the raw text, since trailing spaces can belong to what the user typed. Names go through
  // value(), which cuts them, so that they still match their table records.
  void text(int code, std::string& s, std::string_view = {}) {
    if (const Group* g = find(code)) s = decodeText(g->text, usesUtf8(release_));
  }
  void name(int code, std::string& s, NameTable, std::string_view = {}) {
    if (const Group* g = find(code)) s = decodeText(g->value(), usesUtf8(release_));
  }
  std::span<const Group> groups() const { return groups_; }

 private:
  std::span<const Group> groups_;
  Release release_;
};

// Writes at once, so the order of calls in a field function is the order of groups in the file.
// Overloads without a default write the group every time; those with one leave it out when the
// member equals the default. A reader then sees no group and keeps its initial value, so the
// default given here has to agree with the one a new entity starts with.
class FieldOut {
 public:
  static constexpr bool writes = true;
  FieldOut(GroupWriter& w, const NameMap& names) : w_(w), names_(names) {}
  Release release() const { return w_.release(); }
  bool r13() const { return !isR12Form(w_.release()); }
  GroupWriter& writer() { return w_; }

  // Releases in the R12 form know no subclass markers, so field functions can call this without
  // asking for the release.
  void subclass(std::string_view name) {
    if (r13()) w_.str(100, name);
  }
  void real(int code, double& v) { w_.real(code, v); }
  // The comparison is exact: with a default of 1.0, a factor of 1.0000001 is still written.
  void real(int code, double& v, double dflt) {
    if (v != dflt) w_.real(code, v);
  }
  void angle(int code, double& radians) { w_.real(code, toDegrees(radians)); }
  void angle(int code, double& radians, double dflt) {
    if (radians != dflt) w_.real(code, toDegrees(radians));
  }
  void integer(int code, int& v) { w_.integer(code, v); }
  void integer(int code, int& v, int dflt) {
    if (v != dflt) w_.integer(code, v);
  }
  void flag(int code, bool& v) { w_.integer(code, v ? 1 : 0); }
  void flag(int code, bool& v, bool dflt) {
    if (v != dflt) w_.integer(code, v ? 1 : 0);
  }
  void point(int code, Vec3& p) { w_.point(code, p); }
  void point(int code, Vec3& p, const Vec3& dflt) {
    if (!(p == dflt)) w_.point(code, p);
  }
  void point2(int code, Vec3& p) { w_.point(code, p, false); }
  void text(int code, std::string& s) { w_.text(code, s); }
  void text(int code, std::string& s, std::string_view dflt) {
    if (s != dflt) text(code, s);
  }
  void name(int code, std::string& s, NameTable t) { w_.text(code, names_.map(t, s)); }
  // Compares without regard to case and before the name is mapped, so a style called "Standard" is
  // left out against the default "STANDARD".
  void name(int code, std::string& s, NameTable t, std::string_view dflt) {
    if (upperOf(s) != upperOf(dflt)) name(code, s, t);
  }

 private:
  // Only ASCII letters change; other bytes, such as those of UTF-8 sequences, pass through
  // untouched.
  static std::string upperOf(std::string_view s) {
    std::string u(s);
    for (char& c : u)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
  }
  GroupWriter& w_;
  const NameMap& names_;
};

// ------------------------------------------------------------ field functions

template <class IO>
void fields(IO& io, Point& e) {
  io.subclass("AcDbPoint");
  io.point(10, e.position);
  io.real(39, e.thickness, 0.0);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
}

template <class IO>
void fields(IO& io, Line& e) {
  io.subclass("AcDbLine");
  io.real(39, e.thickness, 0.0);
  io.point(10, e.start);
  io.point(11, e.end);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
}

template <class IO>
void fields(IO& io, Circle& e) {
  io.subclass("AcDbCircle");
  io.real(39, e.thickness, 0.0);
  io.point(10, e.center);
  io.real(40, e.radius);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
}

// An arc is a circle with two angles added, so it carries both markers, and the angles must come
// after the second one.
template <class IO>
void fields(IO& io, Arc& e) {
  io.subclass("AcDbCircle");
  io.real(39, e.thickness, 0.0);
  io.point(10, e.center);
  io.real(40, e.radius);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
  io.subclass("AcDbArc");
  io.angle(50, e.startAngle);
  io.angle(51, e.endAngle);
}

// The start and end parameters go through real(), not angle(), so they stay as stored and are not
// turned into degrees as the angles of an arc are.
template <class IO>
void fields(IO& io, Ellipse& e) {
  io.subclass("AcDbEllipse");
  io.point(10, e.center);
  io.point(11, e.majorAxis);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
  io.real(40, e.ratio);
  io.real(41, e.startParam);
  io.real(42, e.endParam);
}

// Text, attribute definitions and attributes. The vertical mode of the
// two attribute kinds is group 74, that of a text group 73.
template <class IO>
void fields(IO& io, Text& e) {
  // The kind settles which groups apply, because 73 means the field length for the attribute kinds
  // but the vertical mode for plain text.
  const bool attdef = e.kind() == EntityKind::AttributeDefinition;
  const bool attrib = e.kind() == EntityKind::Attribute;
  io.subclass("AcDbText");
  io.real(39, e.thickness, 0.0);
  io.point(10, e.position);
  io.real(40, e.height);
  io.text(1, e.text);
  // Without subclass markers the attribute groups stand among the text groups. From R13 on they
  // follow their own marker further down, so just one of the two places runs for a given release.
  if (!io.r13() && attdef) {
    io.text(3, e.prompt);
    io.text(2, e.tag);
    io.integer(70, e.attributeFlags);
    io.integer(73, e.fieldLength, 0);
  }
  if (!io.r13() && attrib) {
    io.text(2, e.tag);
    io.integer(70, e.attributeFlags);
    io.integer(73, e.fieldLength, 0);
  }
  io.angle(50, e.rotation, 0.0);
  io.real(41, e.widthFactor, 1.0);
  io.angle(51, e.oblique, 0.0);
  io.name(7, e.style, NameTable::Style, "STANDARD");
  io.integer(71, e.generation, 0);
  io.integer(72, e.horizontalMode, 0);
  // The alignment point counts only when one of the modes is not 0, so text with both modes 0 is
  // written without group 11. Reading takes the point whenever it is there, since the vertical
  // mode is not yet known at this step.
  if constexpr (IO::writes) {
    if (e.horizontalMode != 0 || e.verticalMode != 0) io.point(11, e.alignment);
  } else {
    io.point(11, e.alignment);
  }
  io.point(210, e.extrusion, Vec3{0, 0, 1});
  if (attdef || attrib) {
    if (io.r13()) {
      io.subclass(attdef ? "AcDbAttributeDefinition" : "AcDbAttribute");
      if (attdef) io.text(3, e.prompt);
      io.text(2, e.tag);
      io.integer(70, e.attributeFlags);
      io.integer(73, e.fieldLength, 0);
    }
    io.integer(74, e.verticalMode, 0);
  } else {
    // Plain text has its marker twice: the vertical mode belongs to a second AcDbText section.
    io.subclass("AcDbText");
    io.integer(73, e.verticalMode, 0);
  }
}

template <class IO>
void fields(IO& io, Solid& e) {
  const bool face = e.kind() == EntityKind::Face3d;
  io.subclass(face ? "AcDbFace" : "AcDbTrace");
  // Corner i uses codes 10 + i, 20 + i and 30 + i, so the third corner is 12, 22 and 32.
  for (int i = 0; i < 4; ++i) io.point(10 + i, e.corners[i]);
  // A face has neither thickness nor extrusion; its corners are full 3D points, and group 70 tells
  // which edges are hidden.
  if (face) {
    io.integer(70, e.invisibleEdges, 0);
  } else {
    io.real(39, e.thickness, 0.0);
    io.point(210, e.extrusion, Vec3{0, 0, 1});
  }
}

template <class IO>
void fields(IO& io, Ray& e) {
  io.subclass(e.kind() == EntityKind::Xline ? "AcDbXline" : "AcDbRay");
  io.point(10, e.base);
  io.point(11, e.direction);
}

template <class IO>
void fields(IO& io, BlockReference& e) {
  io.subclass("AcDbBlockReference");
  // Group 66 announces that attributes follow. It is derived from the list on writing, so it
  // cannot disagree with what is written after the reference; reading leaves it out here.
  if constexpr (IO::writes) {
    int follow = e.attributes.empty() ? 0 : 1;
    io.integer(66, follow, 0);
  }
  io.name(2, e.block, NameTable::Block);
  io.point(10, e.position);
  io.real(41, e.scale.x, 1.0);
  io.real(42, e.scale.y, 1.0);
  io.real(43, e.scale.z, 1.0);
  io.angle(50, e.rotation, 0.0);
  io.integer(70, e.columns, 1);
  io.integer(71, e.rows, 1);
  io.real(44, e.columnSpacing, 0.0);
  io.real(45, e.rowSpacing, 0.0);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
}

template <class IO>
void fields(IO& io, Shape& e) {
  io.subclass("AcDbShape");
  io.real(39, e.thickness, 0.0);
  io.point(10, e.position);
  io.real(40, e.size);
  // The name goes out as text, so unlike block and style names it is not passed through the
  // NameMap.
  io.text(2, e.name);
  io.angle(50, e.rotation, 0.0);
  io.real(41, e.widthFactor, 1.0);
  io.angle(51, e.oblique, 0.0);
  io.point(210, e.extrusion, Vec3{0, 0, 1});
}

template <class IO>
void fields(IO& io, Viewport& e) {
  io.subclass("AcDbViewport");
  io.point(10, e.center);
  io.real(40, e.width);
  io.real(41, e.height);
  io.integer(68, e.status);
  io.integer(69, e.number);
  // In the R12 form the entity ends after group 69, for reading as well as writing, and the view
  // members keep their values.
  if (io.r13()) {
    // In the order of the format, with the snap and grid settings a new
    // viewport has.
    Vec3 snapBase, snapSpacing{10.0, 10.0, 0.0}, gridSpacing{10.0, 10.0, 0.0};
    double clip = 0.0, snapAngle = 0.0;
    int circleZoom = 100;
    io.point2(12, e.viewCenter);
    // FieldOut takes its values by non-const reference, so even these fixed settings need
    // variables. Reading skips their groups, as the entity has no member to hold them.
    if constexpr (IO::writes) {
      io.point2(13, snapBase);
      io.point2(14, snapSpacing);
      io.point2(15, gridSpacing);
    }
    io.point(16, e.viewDirection);
    io.point(17, e.viewTarget);
    io.real(42, e.lensLength);
    if constexpr (IO::writes) {
      io.real(43, clip);
      io.real(44, clip);
    }
    io.real(45, e.viewHeight);
    if constexpr (IO::writes) io.angle(50, snapAngle);
    io.angle(51, e.twist);
    if constexpr (IO::writes) io.integer(72, circleZoom);
    io.integer(90, e.flags);
  }
}

template <class IO>
void fields(IO& io, MText& e) {
  io.subclass("AcDbMText");
  io.point(10, e.location);
  io.real(40, e.height);
  io.real(41, e.width);
  io.integer(71, e.attachment);
  io.integer(72, e.drawingDirection);
  if constexpr (IO::writes) {
    // The contents in pieces of 250 characters: 3 groups, then the last in 1.
    std::string enc = io.writer().encoded(e.contents);
    std::size_t pos = 0;
    // 600 bytes give two groups 3 of 250 and a group 1 of 100. The strict comparison leaves
    // exactly 250 bytes to group 1 alone, and empty contents still write an empty group 1.
    while (enc.size() - pos > 250) {
      // enc[pos + n] is the first byte of the next piece and exists because more than 250 bytes
      // remain. If a two-byte character covers offsets 249 and 250, n drops to 249 and the whole
      // character moves to the next piece.
      std::size_t n = 250;
      // Never split a UTF-8 sequence.
      while (n > 1 && (static_cast<unsigned char>(enc[pos + n]) & 0xC0) == 0x80) --n;
      io.writer().str(3, std::string_view(enc).substr(pos, n));
      pos += n;
    }
    io.writer().str(1, std::string_view(enc).substr(pos));
  } else {
    // The pieces are joined raw and decoded once, so a character or escape cut between two groups
    // is whole again. Group 1 is set aside and appended last, wherever it stood among the groups.
    std::string raw;
    std::string_view last;
    for (const auto& g : io.groups()) {
      if (g.code == 3) raw.append(g.text);
      else if (g.code == 1) last = g.text;
    }
    raw.append(last);
    e.contents = decodeText(raw, usesUtf8(io.release()));
  }
  io.name(7, e.style, NameTable::Style, "STANDARD");
  io.point(210, e.extrusion, Vec3{0, 0, 1});
  io.point(11, e.direction, Vec3{1, 0, 0});
  io.integer(73, e.lineSpacingStyle, 1);
  io.real(44, e.lineSpacingFactor, 1.0);
}

template <class IO>
void fields(IO& io, Dimension& e) {
  io.subclass("AcDbDimension");
  io.name(2, e.block, NameTable::Block);
  io.point(10, e.defPoint);
  io.point(11, e.textPoint);
  if constexpr (IO::writes) {
    // The low three bits are the type and the rest are flags: 33 splits into type 1 and flags 32,
    // and the OR puts them together again.
    int t = e.type() | e.typeFlags;
    io.integer(70, t);
  } else {
    int t = 0;
    io.integer(70, t);
    // This has to come before the switch below, which chooses the remaining groups by type.
    // Without a group 70 the type is 0, a rotated dimension.
    e.setType(t & 7);
    e.typeFlags = t & ~7;
  }
  io.text(1, e.text, "");
  io.angle(53, e.textRotation, 0.0);
  io.angle(51, e.horizontalDirection, 0.0);
  io.name(3, e.style, NameTable::DimStyle, "STANDARD");
  if (io.r13()) {
    io.point(210, e.extrusion, Vec3{0, 0, 1});
    io.integer(71, e.attachment, 5);
    io.real(42, e.measurement, 0.0);
  }
  // Groups 13 to 16 serve different points in different types, so only those of the current type
  // are handled. Type 7 has no case and gets the common groups alone.
  switch (e.type()) {
    case 0:
    case 1:
      io.subclass("AcDbAlignedDimension");
      io.point(12, e.clonePoint, Vec3{});
      io.point(13, e.p13);
      io.point(14, e.p14);
      // A rotated dimension is an aligned one with an angle; its extra marker comes last and has
      // no groups of its own after it.
      if (e.type() == 0) {
        io.angle(50, e.rotation, 0.0);
        io.angle(52, e.oblique, 0.0);
        io.subclass("AcDbRotatedDimension");
      } else {
        io.angle(52, e.oblique, 0.0);
      }
      break;
    case 2:
      io.subclass("AcDb2LineAngularDimension");
      io.point(13, e.p13);
      io.point(14, e.p14);
      io.point(15, e.p15);
      io.point(16, e.p16);
      break;
    case 5:
      io.subclass("AcDb3PointAngularDimension");
      io.point(13, e.p13);
      io.point(14, e.p14);
      io.point(15, e.p15);
      break;
    case 3:
    case 4:
      io.subclass(e.type() == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
      io.point(15, e.p15);
      io.real(40, e.leaderLength, 0.0);
      break;
    case 6:
      io.subclass("AcDbOrdinateDimension");
      io.point(13, e.p13);
      io.point(14, e.p14);
      break;
    default: break;
  }
}

}  // namespace kit::dxf
