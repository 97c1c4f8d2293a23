// The objects of a DWG file (R13 to 2000; the fields of later releases
// where they are known): one field function per object kind over an object
// reader (ObjectIn), an object writer (ObjectOut) or a dump (ObjectDump).
// Each function lists the fields in file order: the common data, the
// object's own data, then its handle references, with the release
// conditions inline. References to table records are names in the
// database; io.name() turns them into handles and back.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "kit/dwg_bits.h"
#include "kit/dwg_r2007_streams.h"
#include "kit/entities.h"
#include "kit/tables.h"

namespace kit::dwg {

// Fixed object types.
enum ObjectType : int {
  kText = 1, kAttrib = 2, kAttdef = 3, kBlock = 4, kEndblk = 5, kSeqend = 6, kInsert = 7, kMinsert = 8,
  kVertex2d = 10, kVertex3d = 11, kVertexMesh = 12, kVertexPface = 13, kVertexPfaceFace = 14,
  kPolyline2d = 15, kPolyline3d = 16, kArc = 17, kCircle = 18, kLine = 19,
  kDimOrdinate = 20, kDimLinear = 21, kDimAligned = 22, kDimAng3Pt = 23, kDimAng2Ln = 24, kDimRadius = 25,
  kDimDiameter = 26, kPoint = 27, kFace3d = 28, kPolylinePface = 29, kPolylineMesh = 30, kSolid = 31,
  kTrace = 32, kShape = 33, kViewport = 34, kEllipse = 35, kSpline = 36, kRegion = 37, kSolid3d = 38,
  kBody = 39, kRay = 40, kXline = 41, kDictionary = 42, kMtext = 44, kLeader = 45, kTolerance = 46,
  kMline = 47, kBlockControl = 48, kBlockHeader = 49, kLayerControl = 50, kLayer = 51, kStyleControl = 52,
  kStyle = 53, kLtypeControl = 56, kLtype = 57, kViewControl = 60, kView = 61, kUcsControl = 62, kUcs = 63,
  kVportControl = 64, kVport = 65, kAppIdControl = 66, kAppId = 67, kDimStyleControl = 68, kDimStyle = 69,
  kVpEntHdrControl = 70, kVpEntHdr = 71, kGroup = 72, kMlineStyle = 73, kLwPolylineFixed = 77,
  kHatchFixed = 78, kXrecordFixed = 79, kPlaceholderFixed = 80, kLayoutFixed = 82,
  kFirstClass = 500,
  // Kinds that only classes number, by the DXF name of their class.
  kTableClass = 0x10000,
};

// Whether a type is an entity (classes decide for 500 and above).
inline bool isEntityType(int type) {
  return (type >= 1 && type <= 41) || (type >= 44 && type <= 47) || type == kLwPolylineFixed || type == kHatchFixed;
}

enum class Table { Layer, Linetype, Style, Block, DimStyle, AppId };

// What every object carries around its own data.
struct ObjectFrame {
  int type = 0;
  Handle handle = 0;
  Handle owner = 0;
  int entmode = 2;  // entities: 0 owner stored, 1 paper space, 2 model space
  int numReactors = 0;
  std::vector<Handle> reactors;
  Handle xdic = 0;
  bool isByLayerLt = true;  // R13/R14
  bool noLinks = true;
  Handle prev = 0, next = 0;
  int ltypeFlags = 0;  // 2000: 0 by layer, 1 by block, 2 continuous, 3 handle
  int plotFlags = 0;
  Handle plotstyle = 0;
  int lineweightIndex = 29;
  int materialFlags = 0;  // 2007 and later, like ltypeFlags
  bool colorRef = false;  // 2004 and later: a colour book reference
  bool visualStyles[3] = {false, false, false};  // 2010 and later: full, face, edge
  std::size_t handleStreamBit = 0;  // reader: where the handles begin
  bool dataStore = false;  // 2013 and later: data kept in the data-store section
};

// The lineweights of the 2000 entity index (29 by layer, 30 by block, 31 default).
inline constexpr int kLineweights[24] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
inline int lineweightFromIndex(int i) {
  if (i >= 0 && i < 24) return kLineweights[i];
  return i == 30 ? -2 : i == 31 ? -3 : -1;
}
inline int lineweightIndex(int lw) {
  for (int i = 0; i < 24; ++i)
    if (kLineweights[i] == lw) return i;
  return lw == -2 ? 30 : lw == -3 ? 31 : 29;
}

// --------------------------------------------------------------- IO classes

class ObjectIn : public BitReader {
 public:
  // readable: the bytes of the buffer from the object's start on (see BitReader).
  ObjectIn(std::string_view bytes, std::size_t readable, Release r, const std::unordered_map<Handle, std::string>& names)
      : BitReader(bytes, readable, r), bytes_(bytes), names_(names) {}
  ObjectIn(const ObjectIn&) = delete;  // its string stream points into itself
  ObjectFrame& frame() { return frame_; }
  // Moves to the handle references of the object.
  void handles() { seekBit(frame_.handleStreamBit); }
  void name(std::string& s, Table, int) {
    Handle h = readHandle();
    auto it = names_.find(h);
    if (it != names_.end()) s = it->second;
  }
  void eed() {
    for (int guard = 0; guard < 4096; ++guard) {
      int size = static_cast<std::uint16_t>(readBS());
      if (size == 0 || failed()) return;
      readH();
      if (static_cast<std::size_t>(size) * 8 > bitsLeft()) {
        fail();
        return;
      }
      seekBit(bitPos() + static_cast<std::size_t>(size) * 8);
    }
  }
  void graphics() {
    if (!readB()) return;
    std::uint64_t size = atLeast(release(), Release::R2010) ? readBLL() : static_cast<std::uint32_t>(readRL());
    if (size > bitsLeft() / 8) {
      fail();
      return;
    }
    seekBit(bitPos() + static_cast<std::size_t>(size) * 8);
  }
  // Object bit size: where the handle references start (2010 and later:
  // known from the handle size before the type). From 2007 on the texts
  // come from the string stream that ends there.
  void bitSize() {
    if (!atLeast(release(), Release::R2010)) frame_.handleStreamBit = static_cast<std::uint32_t>(readRL());
    if (!atLeast(release(), Release::R2007)) return;
    StreamLayout layout;
    if (!locateStrings(bytes_, release(), bitPos(), frame_.handleStreamBit, layout)) {
      fail();
      return;
    }
    strings_ = BitReader(bytes_, release());
    strings_.seekBit(layout.dataEnd);
    strings_.limitBits(layout.stringEnd);
    useStreams(&strings_, nullptr);
  }
  // A count read from the file, refused when the bits left cannot hold it.
  template <class T>
  void count(T& n, int minBitsEach, bool isLong = true) {
    long long v = isLong ? readBL() : static_cast<std::uint16_t>(readBS());
    if (v < 0 || static_cast<std::size_t>(v) * static_cast<std::size_t>(minBitsEach) > bitsLeft()) {
      fail();
      v = 0;
    }
    n = static_cast<T>(v);
  }
  template <class V>
  void resize(V& v, std::size_t n) {
    v.resize(n);
  }

  bool failed() const { return BitReader::failed() || strings_.failed(); }

 private:
  std::string_view bytes_;
  BitReader strings_;
  const std::unordered_map<Handle, std::string>& names_;
  ObjectFrame frame_;
};

class ObjectOut : public BitWriter {
 public:
  using Lookup = std::unordered_map<std::string, Handle>;
  ObjectOut(Release r, const Lookup* lookups) : BitWriter(r), strings_(r), lookups_(lookups) {}
  ObjectFrame& frame() { return frame_; }
  // 2007 and later: the strings, their size and flag close the data; the
  // handles begin at the end bit.
  void handles() {
    if (atLeast(release(), Release::R2007)) {
      const std::size_t size = strings_.bitPos();
      if (size > 0) {
        appendBits(*this, strings_);
        if (size >= 0x8000) {
          writeRS(static_cast<std::int16_t>(size >> 15));
          writeRS(static_cast<std::int16_t>(0x8000 | (size & 0x7FFF)));
        } else {
          writeRS(static_cast<std::int16_t>(size));
        }
      }
      writeB(size > 0);
    }
    endBit_ = bitPos();
    if (sizeBit_ != npos) patchRL(sizeBit_, static_cast<std::int32_t>(endBit_));
  }
  std::size_t endBit() const { return endBit_; }
  void TV(const std::string& latin1) {
    if (atLeast(release(), Release::R2007))
      writeTU(strings_, latin1);
    else
      BitWriter::TV(latin1);
  }
  Handle handleOf(Table t, const std::string& s) const {
    const Lookup& m = lookups_[static_cast<int>(t)];
    auto it = m.find(upperName(s));
    return it == m.end() ? 0 : it->second;
  }
  void name(const std::string& s, Table t, int code) { writeH({code, handleOf(t, s)}); }
  void eed() { writeBS(0); }
  void graphics() { writeB(false); }
  void bitSize() {
    if (atLeast(release(), Release::R2010)) return;  // the handle size before the type says it
    sizeBit_ = bitPos();
    writeRL(0);
  }
  template <class T>
  void count(const T& n, int, bool isLong = true) {
    if (isLong)
      writeBL(static_cast<std::int32_t>(n));
    else
      writeBS(static_cast<std::int16_t>(n));
  }
  template <class V>
  void resize(V&, std::size_t) {}

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  BitWriter strings_;
  const Lookup* lookups_;
  ObjectFrame frame_;
  std::size_t sizeBit_ = npos;
  std::size_t endBit_ = 0;
};

class ObjectDump : public BitDump {
 public:
  explicit ObjectDump(Release r) : BitDump(r) {}
  ObjectFrame& frame() { return frame_; }
  void handles() { TV(std::string("-- handles")); }
  void name(const std::string& s, Table, int) { TV(s); }
  void eed() {}
  void graphics() {}
  void bitSize() {}
  template <class T>
  void count(const T& n, int, bool = true) {
    BL(n);
  }
  template <class V>
  void resize(V&, std::size_t) {}

 private:
  ObjectFrame frame_;
};

// --------------------------------------------------------------- common data

// 2004 and later: whether an extension dictionary handle follows.
template <class IO>
void xdicFlag(IO& io) {
  ObjectFrame& f = io.frame();
  if (!atLeast(io.release(), Release::R2004)) return;
  bool noXdic = f.xdic == 0;
  io.B(noXdic);
  if constexpr (!IO::writes) f.xdic = noXdic ? 0 : 1;  // the handle follows with the handles
  if (atLeast(io.release(), Release::R2013)) io.B(f.dataStore);
}

// After the type: the object's own handle, its extended data and reactors.
template <class IO>
void objectHead(IO& io) {
  ObjectFrame& f = io.frame();
  const Release r = io.release();
  if (atLeast(r, Release::R2000)) io.bitSize();
  io.H(f.handle, 0);
  if constexpr (!IO::writes) io.setReference(f.handle);
  io.eed();
  if (!atLeast(r, Release::R2000)) io.bitSize();
  io.count(f.numReactors, 8);
  xdicFlag(io);
}

template <class IO>
void objectHandles(IO& io) {
  ObjectFrame& f = io.frame();
  io.handles();
  io.H(f.owner, 4);
  io.resize(f.reactors, static_cast<std::size_t>(f.numReactors));
  for (Handle& h : f.reactors) io.H(h, 4);
  if (!atLeast(io.release(), Release::R2004) || f.xdic) io.H(f.xdic, 3);
}

template <class IO>
void entityHead(IO& io, Entity& e) {
  ObjectFrame& f = io.frame();
  const Release r = io.release();
  const bool r2000 = atLeast(r, Release::R2000);
  if (r2000) io.bitSize();
  io.H(f.handle, 0);
  if constexpr (!IO::writes) io.setReference(f.handle);
  io.eed();
  io.graphics();
  if (!r2000) io.bitSize();
  io.BB(f.entmode);
  io.count(f.numReactors, 8);
  xdicFlag(io);
  if (!r2000) {
    if constexpr (IO::writes) f.isByLayerLt = upperName(e.linetype) == "BYLAYER";
    io.B(f.isByLayerLt);
  }
  if (!atLeast(r, Release::R2004)) io.B(f.noLinks);  // later releases keep no links
  io.ENC(e.color);
  if constexpr (!IO::writes) f.colorRef = (io.lastColorFlags() & 0x4000) != 0;
  io.BD(e.linetypeScale);
  if (r2000) {
    if constexpr (IO::writes) {
      std::string u = upperName(e.linetype);
      f.ltypeFlags = u == "BYLAYER" ? 0 : u == "BYBLOCK" ? 1 : 3;
    }
    io.BB(f.ltypeFlags);
    io.BB(f.plotFlags);
  }
  if (atLeast(r, Release::R2007)) {
    io.BB(f.materialFlags);
    int shadowFlags = 0;
    io.RC(shadowFlags);
  }
  if (atLeast(r, Release::R2010))
    for (bool& b : f.visualStyles) io.B(b);
  int invisible = e.visible ? 0 : 1;
  io.BS(invisible);
  e.visible = !(invisible & 1);
  if (r2000) {
    if constexpr (IO::writes) f.lineweightIndex = lineweightIndex(e.lineweight);
    io.RC(f.lineweightIndex);
    e.lineweight = lineweightFromIndex(f.lineweightIndex);
  }
}

template <class IO>
void entityHandles(IO& io, Entity& e) {
  ObjectFrame& f = io.frame();
  const bool r2000 = atLeast(io.release(), Release::R2000);
  io.handles();
  if (f.entmode == 0) io.H(f.owner, 4);
  io.resize(f.reactors, static_cast<std::size_t>(f.numReactors));
  for (Handle& h : f.reactors) io.H(h, 4);
  if (!atLeast(io.release(), Release::R2004) || f.xdic) io.H(f.xdic, 3);
  if (!r2000) {
    io.name(e.layer, Table::Layer, 5);
    if (!f.isByLayerLt) io.name(e.linetype, Table::Linetype, 5);
  }
  if (!f.noLinks && !atLeast(io.release(), Release::R2004)) {
    io.H(f.prev, 4);
    io.H(f.next, 4);
  }
  if (f.colorRef) {
    Handle color = 0;
    io.H(color, 5);
  }
  if (r2000) {
    io.name(e.layer, Table::Layer, 5);
    if constexpr (!IO::writes) {
      if (f.ltypeFlags == 0) e.linetype = "ByLayer";
      if (f.ltypeFlags == 1) e.linetype = "ByBlock";
      if (f.ltypeFlags == 2) e.linetype = "Continuous";
    }
    if (f.ltypeFlags == 3) io.name(e.linetype, Table::Linetype, 5);
    Handle style = 0;
    if (f.materialFlags == 3) io.H(style, 5);
    if (f.plotFlags == 3) io.H(f.plotstyle, 5);
    for (bool b : f.visualStyles)
      if (b) io.H(style, 5);
  } else if constexpr (!IO::writes) {
    if (f.isByLayerLt) e.linetype = "ByLayer";
  }
}

// --------------------------------------------------------------- entities

template <class IO>
void fields(IO& io, Line& e) {
  entityHead(io, e);
  if (!atLeast(io.release(), Release::R2000)) {
    io.BD3(e.start);
    io.BD3(e.end);
  } else {
    bool zZero = e.start.z == 0.0 && e.end.z == 0.0;
    io.B(zZero);
    io.RD(e.start.x);
    io.DD(e.end.x, e.start.x);
    io.RD(e.start.y);
    io.DD(e.end.y, e.start.y);
    if (!zZero) {
      io.RD(e.start.z);
      io.DD(e.end.z, e.start.z);
    } else if constexpr (!IO::writes) {
      e.start.z = e.end.z = 0.0;
    }
  }
  io.BT(e.thickness);
  io.BE(e.extrusion);
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, Point& e) {
  entityHead(io, e);
  io.BD3(e.position);
  io.BT(e.thickness);
  io.BE(e.extrusion);
  double xAxisAngle = 0.0;
  io.BD(xAxisAngle);
  entityHandles(io, e);
}

// CIRCLE, and ARC with its angles after the circle's fields.
template <class IO, class C>
void fields(IO& io, C& e) requires(std::is_same_v<C, Circle> || std::is_same_v<C, Arc>) {
  entityHead(io, e);
  io.BD3(e.center);
  io.BD(e.radius);
  io.BT(e.thickness);
  io.BE(e.extrusion);
  if constexpr (std::is_same_v<C, Arc>) {
    io.BD(e.startAngle);
    io.BD(e.endAngle);
  }
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, Ellipse& e) {
  entityHead(io, e);
  io.BD3(e.center);
  io.BD3(e.majorAxis);
  io.BD3(e.extrusion);
  io.BD(e.ratio);
  io.BD(e.startParam);
  io.BD(e.endParam);
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, Ray& e) {
  entityHead(io, e);
  io.BD3(e.base);
  io.BD3(e.direction);
  entityHandles(io, e);
}

// Solids and traces (2-D corners at an elevation); 3-D faces.
template <class IO>
void fields(IO& io, Solid& e) {
  entityHead(io, e);
  if (e.kind() == EntityKind::Face3d) {
    if (!atLeast(io.release(), Release::R2000)) {
      for (Vec3& c : e.corners) io.BD3(c);
      io.BS(e.invisibleEdges);
    } else {
      bool noFlags = e.invisibleEdges == 0;
      bool zZero = e.corners[0].z == 0.0;
      io.B(noFlags);
      io.B(zZero);
      io.RD(e.corners[0].x);
      io.RD(e.corners[0].y);
      if (!zZero) io.RD(e.corners[0].z);
      else if constexpr (!IO::writes) e.corners[0].z = 0.0;
      for (int i = 1; i < 4; ++i) {
        Vec3 dflt = e.corners[i - 1];
        io.DD(e.corners[i].x, dflt.x);
        io.DD(e.corners[i].y, dflt.y);
        io.DD(e.corners[i].z, dflt.z);
      }
      if (!noFlags) io.BS(e.invisibleEdges);
    }
  } else {
    io.BT(e.thickness);
    double elevation = e.corners[0].z;
    io.BD(elevation);
    for (Vec3& c : e.corners) {
      io.RD2(c);
      c.z = elevation;
    }
    io.BE(e.extrusion);
  }
  entityHandles(io, e);
}

// TEXT, and the text part of ATTRIB and ATTDEF.
template <class IO>
void textData(IO& io, Text& e) {
  if (!atLeast(io.release(), Release::R2000)) {
    double elevation = e.position.z;
    io.BD(elevation);
    io.RD2(e.position);
    io.RD2(e.alignment);
    e.position.z = e.alignment.z = elevation;
    io.BD3(e.extrusion);
    io.BD(e.thickness);
    io.BD(e.oblique);
    io.BD(e.rotation);
    io.BD(e.height);
    io.BD(e.widthFactor);
    io.TV(e.text);
    io.BS(e.generation);
    io.BS(e.horizontalMode);
    io.BS(e.verticalMode);
    return;
  }
  int flags = 0;
  if constexpr (IO::writes) {
    flags = (e.position.z == 0.0 ? 0x01 : 0) | (e.alignment.x == 0.0 && e.alignment.y == 0.0 ? 0x02 : 0) |
            (e.oblique == 0.0 ? 0x04 : 0) | (e.rotation == 0.0 ? 0x08 : 0) | (e.widthFactor == 1.0 ? 0x10 : 0) |
            (e.generation == 0 ? 0x20 : 0) | (e.horizontalMode == 0 ? 0x40 : 0) | (e.verticalMode == 0 ? 0x80 : 0);
  }
  io.RC(flags);
  double elevation = e.position.z;
  if (!(flags & 0x01)) io.RD(elevation);
  io.RD2(e.position);
  if (!(flags & 0x02)) io.DD2(e.alignment, e.position);
  if constexpr (!IO::writes) {
    if (flags & 0x02) e.alignment = Vec3{};
    if (flags & 0x01) elevation = 0.0;
    if (flags & 0x04) e.oblique = 0.0;
    if (flags & 0x08) e.rotation = 0.0;
    if (flags & 0x10) e.widthFactor = 1.0;
    if (flags & 0x20) e.generation = 0;
    if (flags & 0x40) e.horizontalMode = 0;
    if (flags & 0x80) e.verticalMode = 0;
  }
  e.position.z = e.alignment.z = elevation;
  io.BE(e.extrusion);
  io.BT(e.thickness);
  if (!(flags & 0x04)) io.RD(e.oblique);
  if (!(flags & 0x08)) io.RD(e.rotation);
  io.RD(e.height);
  if (!(flags & 0x10)) io.RD(e.widthFactor);
  io.TV(e.text);
  if (!(flags & 0x20)) io.BS(e.generation);
  if (!(flags & 0x40)) io.BS(e.horizontalMode);
  if (!(flags & 0x80)) io.BS(e.verticalMode);
}

template <class IO>
void fields(IO& io, Text& e) {
  entityHead(io, e);
  textData(io, e);
  if (e.kind() != EntityKind::Text) {
    const Release r = io.release();
    int version = 0, type = 1;  // type 1: a single-line attribute, the only kind kept
    bool lockPosition = false;
    if (atLeast(r, Release::R2010)) io.RC(version);
    if (atLeast(r, Release::R2018)) io.RC(type);
    io.TV(e.tag);
    io.BS(e.fieldLength);
    io.RC(e.attributeFlags);
    if (atLeast(r, Release::R2007)) io.B(lockPosition);
    if (e.kind() == EntityKind::AttributeDefinition) {
      if (atLeast(r, Release::R2010)) io.RC(version);
      io.TV(e.prompt);
    }
  }
  entityHandles(io, e);
  io.name(e.style, Table::Style, 5);
}

template <class IO>
void fields(IO& io, MText& e) {
  entityHead(io, e);
  io.BD3(e.location);
  io.BD3(e.extrusion);
  io.BD3(e.direction);
  io.BD(e.width);
  if (atLeast(io.release(), Release::R2007)) {
    double rectHeight = 0.0;
    io.BD(rectHeight);
  }
  io.BD(e.height);
  io.BS(e.attachment);
  io.BS(e.drawingDirection);
  double extentsHeight = 0.0, extentsWidth = e.width;
  io.BD(extentsHeight);
  io.BD(extentsWidth);
  io.TV(e.contents);
  if (atLeast(io.release(), Release::R2000)) {
    io.BS(e.lineSpacingStyle);
    io.BD(e.lineSpacingFactor);
    bool unknown = false;
    io.B(unknown);
  }
  if (atLeast(io.release(), Release::R2004)) {
    int background = 0;  // none (the fields a background adds are not kept)
    io.BL(background);
  }
  entityHandles(io, e);
  io.name(e.style, Table::Style, 5);
}

// The handles that chain an owner to its sub-entities (vertices,
// attributes) in R13 to 2000.
struct SubChain {
  Handle first = 0, last = 0, seqend = 0;
  std::vector<Handle> owned;  // 2004 and later: every vertex or attribute
};

// 2004 and later: the number of owned sub-entities (in the data).
template <class IO>
void ownedCount(IO& io, SubChain& chain) {
  if (!atLeast(io.release(), Release::R2004)) return;
  std::size_t n = chain.owned.size();
  io.count(n, 8);
  io.resize(chain.owned, n);
}

// The sub-entities and their sequence end (in the handles).
template <class IO>
void ownedHandles(IO& io, SubChain& chain) {
  if (atLeast(io.release(), Release::R2004)) {
    for (Handle& h : chain.owned) io.H(h, 3);
    if constexpr (!IO::writes)
      if (!chain.owned.empty()) {
        chain.first = chain.owned.front();
        chain.last = chain.owned.back();
      }
  } else {
    io.H(chain.first, 4);
    io.H(chain.last, 4);
  }
  io.H(chain.seqend, 3);
}

// The placement of a block reference, which a table shares.
template <class IO>
void insertPlacement(IO& io, BlockReference& e) {
  io.BD3(e.position);
  if (!atLeast(io.release(), Release::R2000)) {
    io.BD(e.scale.x);
    io.BD(e.scale.y);
    io.BD(e.scale.z);
  } else {
    int flags = 0;
    if constexpr (IO::writes) {
      const Vec3& s = e.scale;
      flags = s.x == 1.0 && s.y == 1.0 && s.z == 1.0 ? 3 : s.x == 1.0 ? 1 : s.y == s.x && s.z == s.x ? 2 : 0;
    }
    io.BB(flags);
    switch (flags) {
      case 3: e.scale = {1.0, 1.0, 1.0}; break;
      case 1:
        e.scale.x = 1.0;
        io.DD(e.scale.y, 1.0);
        io.DD(e.scale.z, 1.0);
        break;
      case 2:
        io.RD(e.scale.x);
        e.scale.y = e.scale.z = e.scale.x;
        break;
      default:
        io.RD(e.scale.x);
        io.DD(e.scale.y, e.scale.x);
        io.DD(e.scale.z, e.scale.x);
    }
  }
  io.BD(e.rotation);
  io.BD3(e.extrusion);
}

template <class IO>
void fields(IO& io, BlockReference& e, SubChain& chain) {
  const bool minsert = e.columns > 1 || e.rows > 1 || io.frame().type == kMinsert;
  entityHead(io, e);
  insertPlacement(io, e);
  bool hasAttribs = !e.attributes.empty();
  io.B(hasAttribs);
  if (hasAttribs) ownedCount(io, chain);
  if (minsert) {
    io.BS(e.columns);
    io.BS(e.rows);
    io.BD(e.columnSpacing);
    io.BD(e.rowSpacing);
  }
  entityHandles(io, e);
  io.name(e.block, Table::Block, 5);
  if (hasAttribs) ownedHandles(io, chain);
}

// A table is read as the reference of its block: the fields it shares
// with INSERT lead its data, and the block's handle leads its handles. Its
// cells are not read.
inline void fields(ObjectIn& io, kit::Table& e) {
  entityHead(io, e);
  insertPlacement(io, e);
  entityHandles(io, e);
  io.name(e.block, Table::Block, 5);
}

// SHAPE: the shape's number in the shape file of its text style.
template <class IO>
void fields(IO& io, Shape& e) {
  entityHead(io, e);
  io.BD3(e.position);
  io.BD(e.size);
  io.BD(e.rotation);
  io.BD(e.widthFactor);
  io.BD(e.oblique);
  io.BD(e.thickness);
  io.BS(e.number);
  io.BD3(e.extrusion);
  entityHandles(io, e);
  io.name(e.style, Table::Style, 5);
}

template <class IO>
void fields(IO& io, Polyline& e, SubChain& chain) {
  entityHead(io, e);
  const int type = io.frame().type;
  if (type == kPolyline2d) {
    int flags = e.flags;
    io.BS(flags);
    io.BS(e.curveType);
    io.BD(e.defaultStartWidth);
    io.BD(e.defaultEndWidth);
    io.BT(e.thickness);
    io.BD(e.elevation);
    io.BE(e.extrusion);
    if constexpr (!IO::writes) e.setFlags(flags & ~(Polyline::Is3d | Polyline::Mesh | Polyline::PolyFace));
  } else if (type == kPolyline3d) {
    int splineBits = e.curveType == 5 ? 1 : e.curveType == 6 ? 2 : 0;
    int closedBits = e.closed() ? 1 : 0;
    io.RC(splineBits);
    io.RC(closedBits);
    if constexpr (!IO::writes) {
      e.curveType = splineBits & 1 ? 5 : splineBits & 2 ? 6 : 0;
      e.setFlags(Polyline::Is3d | (closedBits & 1 ? Polyline::Closed : 0) | (splineBits ? Polyline::SplineFit : 0));
    }
  } else if (type == kPolylinePface) {
    io.BS(e.meshM);
    io.BS(e.meshN);
    if constexpr (!IO::writes) e.setFlags(Polyline::PolyFace);
  } else {
    int flags = e.flags;
    io.BS(flags);
    io.BS(e.curveType);
    io.BS(e.meshM);
    io.BS(e.meshN);
    io.BS(e.smoothM);
    io.BS(e.smoothN);
    if constexpr (!IO::writes) e.setFlags(flags | Polyline::Mesh);
  }
  ownedCount(io, chain);
  entityHandles(io, e);
  ownedHandles(io, chain);
}

template <class IO>
void fields(IO& io, Vertex& e) {
  entityHead(io, e);
  const int type = io.frame().type;
  if (type == kVertexPfaceFace) {
    for (int& i : e.faceIndex) io.BS(i);
  } else {
    io.RC(e.flags);
    io.BD3(e.position);
    if (type == kVertex2d) {
      double start = e.startWidth;
      if constexpr (IO::writes)
        if (e.startWidth == e.endWidth && e.startWidth > 0.0) start = -e.startWidth;
      io.BD(start);
      if (start < 0.0) {
        e.startWidth = e.endWidth = -start;
      } else {
        e.startWidth = start;
        io.BD(e.endWidth);
      }
      io.BD(e.bulge);
      if (atLeast(io.release(), Release::R2010)) {
        int vertexId = 0;
        io.BL(vertexId);
      }
      io.BD(e.tangent);
    }
  }
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, SequenceEnd& e) {
  entityHead(io, e);
  entityHandles(io, e);
}

// BLOCK and ENDBLK entities of a block record.
template <class IO>
void fields(IO& io, BlockBegin& e, std::string& name) {
  entityHead(io, e);
  io.TV(name);
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, BlockEnd& e) {
  entityHead(io, e);
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, LwPolyline& e) {
  entityHead(io, e);
  const bool r2000 = atLeast(io.release(), Release::R2000);
  int flags = 0;
  std::size_t n = e.vertices.size();
  bool bulges = false, widths = false;
  if constexpr (IO::writes) {
    for (const auto& v : e.vertices) {
      bulges = bulges || v.bulge != 0.0;
      widths = widths || v.startWidth != 0.0 || v.endWidth != 0.0;
    }
    flags = (e.constantWidth != 0.0 ? 4 : 0) | (e.elevation != 0.0 ? 8 : 0) | (e.thickness != 0.0 ? 2 : 0) |
            (e.extrusion == Vec3{0, 0, 1} ? 0 : 1) | (bulges ? 16 : 0) | (widths ? 32 : 0) | (e.closed() ? 512 : 0) |
            (e.flags & 128 ? 256 : 0);
  }
  io.BS(flags);
  if (flags & 4) io.BD(e.constantWidth);
  if (flags & 8) io.BD(e.elevation);
  if (flags & 2) io.BD(e.thickness);
  if (flags & 1) io.BD3(e.extrusion);
  std::size_t numBulges = bulges ? n : 0, numWidths = widths ? n : 0, numIds = 0;
  io.count(n, 16);
  if (flags & 16) io.count(numBulges, 2);
  // 2010 and later: vertex identifiers (none written).
  const bool ids = atLeast(io.release(), Release::R2010) && (flags & 1024);
  if (ids) io.count(numIds, 2);
  if (flags & 32) io.count(numWidths, 4);
  if constexpr (!IO::writes) {
    e.flags = (flags & 512 ? 1 : 0) | (flags & 256 ? 128 : 0);
    e.vertices.resize(n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    auto& v = e.vertices[i];
    Vec3 p{v.x, v.y};
    if (!r2000 || i == 0) {
      io.RD2(p);
    } else {
      const auto& prev = e.vertices[i - 1];
      io.DD(p.x, prev.x);
      io.DD(p.y, prev.y);
    }
    v.x = p.x;
    v.y = p.y;
  }
  for (std::size_t i = 0; i < numBulges; ++i) {
    double b = i < n ? e.vertices[i].bulge : 0.0;
    io.BD(b);
    if (i < n) e.vertices[i].bulge = b;
  }
  for (std::size_t i = 0; i < numIds; ++i) {
    int id = 0;
    io.BL(id);
  }
  for (std::size_t i = 0; i < numWidths; ++i) {
    Vec3 w = i < n ? Vec3{e.vertices[i].startWidth, e.vertices[i].endWidth} : Vec3{};
    io.BD2(w);
    if (i < n) {
      e.vertices[i].startWidth = w.x;
      e.vertices[i].endWidth = w.y;
    }
  }
  entityHandles(io, e);
}

template <class IO>
void fields(IO& io, Spline& e) {
  entityHead(io, e);
  int scenario = e.controlPoints.empty() && !e.fitPoints.empty() ? 2 : 1;
  io.BL(scenario);
  if (atLeast(io.release(), Release::R2013)) {
    // Fit points by method, or custom knots: these decide the form.
    int method = scenario == 2 ? 1 : 0, knotParameter = scenario == 2 ? 0 : 15;
    io.BL(method);
    io.BL(knotParameter);
    if constexpr (!IO::writes) scenario = (method & 1) && knotParameter != 15 ? 2 : 1;
  }
  io.BL(e.degree);
  std::size_t numKnots = e.knots.size(), numCtrl = e.controlPoints.size(), numFit = e.fitPoints.size();
  bool weighted = e.rational();
  if (scenario == 2) {
    io.BD(e.fitTolerance);
    io.BD3(e.startTangent);
    io.BD3(e.endTangent);
    io.count(numFit, 6);
    numKnots = numCtrl = 0;
  } else {
    bool rational = e.rational(), closed = e.closed(), periodic = e.periodic();
    io.B(rational);
    io.B(closed);
    io.B(periodic);
    io.BD(e.knotTolerance);
    io.BD(e.controlTolerance);
    io.count(numKnots, 2);
    io.count(numCtrl, 6);
    io.B(weighted);
    numFit = 0;
    if constexpr (!IO::writes)
      e.flags = (e.flags & ~(Spline::Closed | Spline::Periodic | Spline::Rational)) | (closed ? Spline::Closed : 0) |
                (periodic ? Spline::Periodic : 0) | (rational ? Spline::Rational : 0);
  }
  if constexpr (!IO::writes) {
    e.knots.resize(numKnots);
    e.controlPoints.resize(numCtrl);
    e.weights.resize(weighted ? numCtrl : 0);
    e.fitPoints.resize(numFit);
  }
  for (double& k : e.knots) io.BD(k);
  for (std::size_t i = 0; i < e.controlPoints.size(); ++i) {
    io.BD3(e.controlPoints[i]);
    if (weighted) {
      double w = i < e.weights.size() ? e.weights[i] : 1.0;
      io.BD(w);
      if (i < e.weights.size()) e.weights[i] = w;
    }
  }
  for (Vec3& p : e.fitPoints) io.BD3(p);
  entityHandles(io, e);
}

// The DIMENSION kinds: common data, then the points of the kind.
template <class IO>
void fields(IO& io, Dimension& e) {
  entityHead(io, e);
  const bool r2000 = atLeast(io.release(), Release::R2000);
  if (atLeast(io.release(), Release::R2010)) {
    int version = 0;
    io.RC(version);
  }
  io.BD3(e.extrusion);
  io.RD2(e.textPoint);
  double elevation = e.textPoint.z;
  io.BD(elevation);
  int flags1 = ((e.typeFlags & 128) ? 0 : 1) | ((e.typeFlags & 32) ? 2 : 0);
  io.RC(flags1);
  io.TV(e.text);
  io.BD(e.textRotation);
  io.BD(e.horizontalDirection);
  Vec3 insScale{1, 1, 1};
  double insRotation = 0.0;
  io.BD(insScale.x);
  io.BD(insScale.y);
  io.BD(insScale.z);
  io.BD(insRotation);
  if (r2000) {
    int lineSpacingStyle = 1;
    double lineSpacingFactor = 1.0;
    io.BS(e.attachment);
    io.BS(lineSpacingStyle);
    io.BD(lineSpacingFactor);
    io.BD(e.measurement);
  }
  if (atLeast(io.release(), Release::R2007)) {
    bool unknown = false, flip1 = false, flip2 = false;
    io.B(unknown);
    io.B(flip1);
    io.B(flip2);
  }
  io.RD2(e.clonePoint);
  e.textPoint.z = e.clonePoint.z = elevation;
  int flags2 = (e.typeFlags & 64) ? 1 : 0;
  switch (e.type()) {
    case 6:  // ordinate
      io.BD3(e.defPoint);
      io.BD3(e.p13);
      io.BD3(e.p14);
      io.RC(flags2);
      break;
    case 0:  // linear
    case 1:  // aligned
      io.BD3(e.p13);
      io.BD3(e.p14);
      io.BD3(e.defPoint);
      io.BD(e.oblique);
      if (e.type() == 0) io.BD(e.rotation);
      break;
    case 5:  // angular 3-point
      io.BD3(e.defPoint);
      io.BD3(e.p13);
      io.BD3(e.p14);
      io.BD3(e.p15);
      break;
    case 2:  // angular 2-line
      io.RD2(e.p16);
      io.BD3(e.p13);
      io.BD3(e.p14);
      io.BD3(e.p15);
      io.BD3(e.defPoint);
      break;
    case 4:  // radius
      io.BD3(e.defPoint);
      io.BD3(e.p15);
      io.BD(e.leaderLength);
      break;
    case 3:  // diameter
      io.BD3(e.p15);
      io.BD3(e.defPoint);
      io.BD(e.leaderLength);
      break;
  }
  if constexpr (!IO::writes)
    e.typeFlags = (flags1 & 1 ? 0 : 128) | (flags1 & 2 ? 32 : 0) | (e.type() == 6 && (flags2 & 1) ? 64 : 0);
  entityHandles(io, e);
  io.name(e.style, Table::DimStyle, 5);
  io.name(e.block, Table::Block, 5);
}

inline int dimensionType(int dimKind) {
  static constexpr int types[7] = {kDimLinear, kDimAligned, kDimAng2Ln, kDimDiameter, kDimRadius, kDimAng3Pt, kDimOrdinate};
  return dimKind >= 0 && dimKind < 7 ? types[dimKind] : kDimLinear;
}
inline int dimensionKind(int type) {
  switch (type) {
    case kDimLinear: return 0;
    case kDimAligned: return 1;
    case kDimAng2Ln: return 2;
    case kDimDiameter: return 3;
    case kDimRadius: return 4;
    case kDimAng3Pt: return 5;
    default: return 6;
  }
}


// HATCH: boundary loops of edges or polyline vertices, the pattern, seeds;
// the handles of the boundary objects after the common handles.
template <class IO>
void fields(IO& io, Hatch& e) {
  entityHead(io, e);
  if (atLeast(io.release(), Release::R2004)) {
    int gradient = 0, reserved = 0, single = 0, colors = 0;
    double angle = 0.0, shift = 0.0, tint = 0.0;
    std::string name;
    io.BL(gradient);
    io.BL(reserved);
    io.BD(angle);
    io.BD(shift);
    io.BL(single);
    io.BD(tint);
    io.count(colors, 8);
    for (int i = 0; i < colors; ++i) {
      double d = 0.0;
      int sh = 0, rgb = 0, byte = 0;
      io.BD(d);
      io.BS(sh);
      io.BL(rgb);
      io.RC(byte);
    }
    io.TV(name);
  }
  io.BD(e.elevation);
  io.BD3(e.extrusion);
  io.TV(e.pattern);
  io.B(e.solidFill);
  io.B(e.associative);
  std::size_t loops = e.loops.size();
  io.count(loops, 8);
  if constexpr (!IO::writes) e.loops.resize(loops);
  bool pixel = false;
  std::size_t sources = 0;
  for (HatchLoop& loop : e.loops) {
    io.BL(loop.flags);
    pixel = pixel || (loop.flags & 4);
    if (!(loop.flags & HatchLoop::PolylineLoop)) {
      std::size_t n = loop.edges.size();
      io.count(n, 8);
      if constexpr (!IO::writes) loop.edges.resize(n);
      for (HatchEdge& edge : loop.edges) {
        io.RC(edge.type);
        switch (edge.type) {
          case HatchEdge::LineEdge:
            io.RD2(edge.start);
            io.RD2(edge.end);
            break;
          case HatchEdge::ArcEdge:
          case HatchEdge::EllipseEdge:
            io.RD2(edge.center);
            if (edge.type == HatchEdge::EllipseEdge) io.RD2(edge.majorAxis);
            io.BD(edge.radius);
            io.BD(edge.startAngle);
            io.BD(edge.endAngle);
            io.B(edge.counterClockwise);
            break;
          case HatchEdge::SplineEdge: {
            io.BL(edge.degree);
            io.B(edge.rational);
            io.B(edge.periodic);
            std::size_t knots = edge.knots.size(), ctrl = edge.controlPoints.size();
            io.count(knots, 2);
            io.count(ctrl, 4);
            if constexpr (!IO::writes) {
              edge.knots.resize(knots);
              edge.controlPoints.resize(ctrl);
              edge.weights.resize(edge.rational ? ctrl : 0);
            }
            for (double& k : edge.knots) io.BD(k);
            for (std::size_t i = 0; i < edge.controlPoints.size(); ++i) {
              io.RD2(edge.controlPoints[i]);
              if (edge.rational) {
                double w = i < edge.weights.size() ? edge.weights[i] : 1.0;
                io.BD(w);
                if (i < edge.weights.size()) edge.weights[i] = w;
              }
            }
            break;
          }
          default:
            if constexpr (!IO::writes) io.fail();
            break;
        }
      }
    } else {
      bool bulges = !loop.bulges.empty();
      io.B(bulges);
      io.B(loop.closed);
      std::size_t n = loop.vertices.size();
      io.count(n, 16);
      if constexpr (!IO::writes) {
        loop.vertices.resize(n);
        loop.bulges.resize(bulges ? n : 0);
      }
      for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        io.RD2(loop.vertices[i]);
        if (bulges) {
          double b = i < loop.bulges.size() ? loop.bulges[i] : 0.0;
          io.BD(b);
          if (i < loop.bulges.size()) loop.bulges[i] = b;
        }
      }
    }
    std::size_t n = loop.sources.size();
    io.count(n, 8);  // each a handle of the handle stream
    if constexpr (!IO::writes) loop.sources.resize(n);
    sources += n;
  }
  io.BS(e.style);
  io.BS(e.patternType);
  if (!e.solidFill) {
    io.BD(e.patternAngle);
    io.BD(e.patternScale);
    io.B(e.doubleHatch);
    std::size_t lines = e.patternLines.size();
    io.count(lines, 8, false);
    if constexpr (!IO::writes) e.patternLines.resize(lines);
    for (HatchPatternLine& l : e.patternLines) {
      io.BD(l.angle);
      io.BD2(l.base);
      io.BD2(l.offset);
      std::size_t dashes = l.dashes.size();
      io.count(dashes, 2, false);
      if constexpr (!IO::writes) l.dashes.resize(dashes);
      for (double& d : l.dashes) io.BD(d);
    }
  }
  if (pixel) {
    double pixelSize = 0.0;
    io.BD(pixelSize);
  }
  std::size_t seeds = e.seeds.size();
  io.count(seeds, 4);
  if constexpr (!IO::writes) e.seeds.resize(seeds);
  for (Vec3& p : e.seeds) io.RD2(p);
  entityHandles(io, e);
  for (HatchLoop& loop : e.loops)
    for (Handle& h : loop.sources) io.H(h, 4);
  (void)sources;
}

// LEADER: the path, its plane and the annotation box; the values the
// originating program keeps from the dimension style of the time are
// written as a new drawing has them.
template <class IO>
void fields(IO& io, Leader& e) {
  entityHead(io, e);
  const Release r = io.release();
  const bool r2000 = atLeast(r, Release::R2000);
  bool unknownBit = false;
  io.B(unknownBit);
  io.BS(e.creation);
  io.BS(e.pathType);
  std::size_t n = e.vertices.size();
  io.count(n, 6);
  io.resize(e.vertices, n);
  for (Vec3& p : e.vertices) io.BD3(p);
  Vec3 origin = e.vertices.empty() ? Vec3{} : e.vertices.front();
  io.BD3(origin);
  io.BD3(e.extrusion);
  io.BD3(e.horizontalDirection);
  Vec3 blockOffset, endOffset;
  io.BD3(blockOffset);
  if (atLeast(r, Release::R14)) io.BD3(endOffset);
  double dimgap = 0.09, dimasz = 0.18;
  if (!r2000) io.BD(dimgap);
  io.BD(e.textHeight);
  io.BD(e.textWidth);
  bool hookOnX = true;
  io.B(hookOnX);
  io.B(e.arrowhead);
  int unknownShort = 0;
  bool unknownB = false;
  if (!r2000) {
    int arrowType = 0, byBlockColor = 0;
    io.BS(arrowType);
    io.BD(dimasz);
    io.B(unknownB);
    io.B(unknownB);
    io.BS(unknownShort);
    io.BS(byBlockColor);
    io.B(unknownB);
    io.B(unknownB);
  } else if (!atLeast(r, Release::R2010)) {
    // 2000 to 2007 only: the data of 2010 and later files ends with the
    // arrowhead flag.
    io.BS(unknownShort);
    io.B(unknownB);
    io.B(unknownB);
  }
  entityHandles(io, e);
  io.H(e.annotation, 5);
  io.name(e.style, Table::DimStyle, 5);
}

// 2007 and later: the lighting of a viewport or viewport record, as a new
// drawing has it (the database keeps none).
template <class IO>
void lighting(IO& io) {
  bool defaultLights = true;
  int lightingType = 1, ambient = 250;
  double brightness = 0.0, contrast = 0.0;
  io.B(defaultLights);
  io.RC(lightingType);
  io.BD(brightness);
  io.BD(contrast);
  io.CMC(ambient);
}

// VIEWPORT: R13 and R14 keep only the frame here (the view is extended
// data of the entity there); 2000 and later the view, snap, grid and UCS
// (2004 and 2007 add shading and lighting, kept as a new drawing has them).
template <class IO>
void fields(IO& io, Viewport& e) {
  entityHead(io, e);
  const bool r2000 = atLeast(io.release(), Release::R2000);
  const bool r2007 = atLeast(io.release(), Release::R2007);
  io.BD3(e.center);
  io.BD(e.width);
  io.BD(e.height);
  std::size_t frozen = 0;
  if (r2000) {
    io.BD3(e.viewTarget);
    io.BD3(e.viewDirection);
    io.BD(e.twist);
    io.BD(e.viewHeight);
    io.BD(e.lensLength);
    double frontClip = 0.0, backClip = 0.0, snapAngle = 0.0;
    io.BD(frontClip);
    io.BD(backClip);
    io.BD(snapAngle);
    io.RD2(e.viewCenter);
    Vec3 snapBase, snapSpacing{10, 10, 0}, gridSpacing{10, 10, 0};
    io.RD2(snapBase);
    io.RD2(snapSpacing);
    io.RD2(gridSpacing);
    int circleZoom = 1000;
    io.BS(circleZoom);
    if (r2007) {
      int gridMajor = 5;
      io.BS(gridMajor);
    }
    io.count(frozen, 8);
    // Bit 0x20000 marks a viewport that is off.
    int flags = e.flags | (e.status == 0 ? 0x20000 : 0);
    io.BL(flags);
    if constexpr (!IO::writes) {
      e.flags = flags;
      e.status = (flags & 0x20000) ? 0 : 1;
    }
    std::string styleSheet;
    io.TV(styleSheet);
    int renderMode = 0;
    io.RC(renderMode);
    bool ucsAtOrigin = false, ucsPerViewport = false;
    io.B(ucsAtOrigin);
    io.B(ucsPerViewport);
    Vec3 ucsOrigin, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    io.BD3(ucsOrigin);
    io.BD3(xAxis);
    io.BD3(yAxis);
    double ucsElevation = 0.0;
    int orthoType = 0;
    io.BD(ucsElevation);
    io.BS(orthoType);
  }
  if (atLeast(io.release(), Release::R2004)) {
    int shadePlot = 0;
    io.BS(shadePlot);
  }
  if (r2007) lighting(io);
  entityHandles(io, e);
  Handle header = 0, clip = 0, namedUcs = 0, baseUcs = 0;
  if (!r2000) io.H(header, 5);
  for (std::size_t i = 0; i < frozen; ++i) {
    Handle layer = 0;
    io.H(layer, 5);
  }
  if (r2000) {
    io.H(clip, 4);
    if (io.release() == Release::R2000) io.H(header, 5);  // later files keep no header handle
    io.H(namedUcs, 5);
    io.H(baseUcs, 5);
  }
  if (r2007) {
    Handle background = 0, visualStyle = 0, shadePlot = 0, sun = 0;
    io.H(background, 4);
    io.H(visualStyle, 5);
    io.H(shadePlot, 4);
    io.H(sun, 3);
  }
}

// TOLERANCE (feature control frame).
struct ToleranceData {
  Vec3 insertion, direction{1, 0, 0}, extrusion{0, 0, 1};
  std::string text, style = "Standard";
};

template <class IO>
void fields(IO& io, Entity& e, ToleranceData& t) {
  entityHead(io, e);
  if (!atLeast(io.release(), Release::R2000)) {
    int unknown = 0;
    double height = 0.18, dimgap = 0.09;
    io.BS(unknown);
    io.BD(height);
    io.BD(dimgap);
  }
  io.BD3(t.insertion);
  io.BD3(t.direction);
  io.BD3(t.extrusion);
  io.TV(t.text);
  entityHandles(io, e);
  io.name(t.style, Table::DimStyle, 5);
}

// Kinds the database keeps as their DXF groups: the groups of the DWG
// fields, and the fields taken from the groups.
inline std::string groupReal(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
inline void addPoint(std::vector<GenericEntity::Group>& g, int code, const Vec3& p) {
  g.push_back({code, groupReal(p.x)});
  g.push_back({code + 10, groupReal(p.y)});
  g.push_back({code + 20, groupReal(p.z)});
}
inline void setCoordinate(Vec3& p, int code, int base, const std::string& value) {
  double v = std::strtod(value.c_str(), nullptr);
  if (code == base) p.x = v;
  if (code == base + 10) p.y = v;
  if (code == base + 20) p.z = v;
}

// Control characters in a group's text are written "^" and the character
// 64 above ("^J" a line feed), a caret "^ ".
// Whether one of the eight bytes of w is below 0x20 or a caret (each test
// is exact for the word as a whole).
inline bool anyCaretByte(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const std::uint64_t below = (w - kOnes * 0x20) & ~w & kHighs;
  const std::uint64_t x = w ^ (kOnes * '^');
  const std::uint64_t caret = (x - kOnes) & ~x & kHighs;
  return (below | caret) != 0;
}
inline std::string caretText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t plain = 0;  // start of the characters not yet copied
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size()) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      if (!anyCaretByte(w)) {
        i += 8;
        continue;
      }
    }
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x20 && c != '^') {
      ++i;
      continue;
    }
    out.append(s.substr(plain, i - plain));
    if (c == '^') {
      out += "^ ";
    } else {
      out += '^';
      out += static_cast<char>(c + 0x40);
    }
    plain = ++i;
  }
  out.append(s.substr(plain));
  return out;
}
inline std::string plainText(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '^' && i + 1 < s.size() && (s[i + 1] == ' ' || (s[i + 1] >= '@' && s[i + 1] <= '_'))) {
      out += s[i + 1] == ' ' ? '^' : static_cast<char>(s[i + 1] - 0x40);
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<GenericEntity::Group> toleranceGroups(const ToleranceData& t) {
  std::vector<GenericEntity::Group> g{{100, "AcDbFcf"}, {3, t.style}};
  addPoint(g, 10, t.insertion);
  g.push_back({1, caretText(t.text)});
  addPoint(g, 210, t.extrusion);
  addPoint(g, 11, t.direction);
  return g;
}
inline ToleranceData toleranceOf(const GenericEntity& e) {
  ToleranceData t;
  for (const auto& [code, value] : e.groups) {
    if (code == 3) t.style = value;
    if (code == 1) t.text = plainText(value);
    setCoordinate(t.insertion, code, 10, value);
    setCoordinate(t.direction, code, 11, value);
    setCoordinate(t.extrusion, code, 210, value);
  }
  return t;
}

// MLINE: vertices with their directions and, per line of the style, the
// segment and area fill parameters. The style is not written as an object:
// its handle stays null and a line read back keeps the style "Standard".
struct MlineData {
  struct Element {
    std::vector<double> segment, fill;
  };
  struct Vertex {
    Vec3 point, direction{1, 0, 0}, miter{0, 1, 0};
    std::vector<Element> elements;
  };
  double scale = 1.0;
  int justification = 0, flags = 1, lines = 0;
  Vec3 base, extrusion{0, 0, 1};
  std::vector<Vertex> vertices;
};

template <class IO>
void fields(IO& io, Entity& e, MlineData& m) {
  entityHead(io, e);
  io.BD(m.scale);
  io.RC(m.justification);
  io.BD3(m.base);
  io.BD3(m.extrusion);
  io.BS(m.flags);
  io.RC(m.lines);
  std::size_t n = m.vertices.size();
  io.count(n, 18, false);
  io.resize(m.vertices, n);
  for (auto& v : m.vertices) {
    if constexpr (!IO::writes) {
      if (io.failed()) break;  // no further element lists for a broken object
    }
    io.BD3(v.point);
    io.BD3(v.direction);
    io.BD3(v.miter);
    io.resize(v.elements, static_cast<std::size_t>(m.lines));
    for (auto& el : v.elements) {
      for (auto* params : {&el.segment, &el.fill}) {
        std::size_t k = params->size();
        io.count(k, 2, false);
        io.resize(*params, k);
        for (double& d : *params) io.BD(d);
      }
    }
  }
  entityHandles(io, e);
  Handle style = 0;
  io.H(style, 5);
}

inline std::vector<GenericEntity::Group> mlineGroups(const MlineData& m) {
  std::vector<GenericEntity::Group> g{{100, "AcDbMline"},
                                      {2, "Standard"},
                                      {40, groupReal(m.scale)},
                                      {70, std::to_string(m.justification)},
                                      {71, std::to_string(m.flags)},
                                      {72, std::to_string(m.vertices.size())},
                                      {73, std::to_string(m.lines)}};
  addPoint(g, 10, m.base);
  addPoint(g, 210, m.extrusion);
  for (const auto& v : m.vertices) {
    addPoint(g, 11, v.point);
    addPoint(g, 12, v.direction);
    addPoint(g, 13, v.miter);
    for (const auto& el : v.elements) {
      g.push_back({74, std::to_string(el.segment.size())});
      for (double d : el.segment) g.push_back({41, groupReal(d)});
      g.push_back({75, std::to_string(el.fill.size())});
      for (double d : el.fill) g.push_back({42, groupReal(d)});
    }
  }
  return g;
}
inline MlineData mlineOf(const GenericEntity& e) {
  MlineData m;
  for (const auto& [code, value] : e.groups) {
    const double d = std::strtod(value.c_str(), nullptr);
    switch (code) {
      case 40: m.scale = d; break;
      case 70: m.justification = static_cast<int>(d); break;
      case 71: m.flags = static_cast<int>(d); break;
      case 73: m.lines = static_cast<int>(d); break;
      case 11: m.vertices.emplace_back(); break;
      case 74:
        if (!m.vertices.empty()) m.vertices.back().elements.emplace_back();
        break;
      case 41:
      case 42:
        if (!m.vertices.empty() && !m.vertices.back().elements.empty())
          (code == 41 ? m.vertices.back().elements.back().segment : m.vertices.back().elements.back().fill).push_back(d);
        break;
      default: break;
    }
    setCoordinate(m.base, code, 10, value);
    setCoordinate(m.extrusion, code, 210, value);
    if (!m.vertices.empty()) {
      setCoordinate(m.vertices.back().point, code, 11, value);
      setCoordinate(m.vertices.back().direction, code, 12, value);
      setCoordinate(m.vertices.back().miter, code, 13, value);
    }
  }
  // Every vertex carries one entry per line of the style.
  m.lines = std::clamp(m.lines, 0, 16);
  for (auto& v : m.vertices) v.elements.resize(static_cast<std::size_t>(m.lines));
  return m;
}

// The wireframe of a modeler entity, read past (the kit keeps none).
inline void skipWireframe(BitReader& io) {
  if (io.readB()) io.read3BD();
  io.readBL();  // isolines
  if (!io.readB()) return;
  auto wires = [&io] {
    std::size_t n = static_cast<std::uint32_t>(io.readBL());
    for (std::size_t i = 0; i < n && !io.failed(); ++i) {
      io.readRC();
      io.readBL();
      io.readBS();
      io.readBL();
      std::size_t points = static_cast<std::uint32_t>(io.readBL());
      for (std::size_t k = 0; k < points && !io.failed(); ++k) io.read3BD();
      if (io.readB()) {
        for (int k = 0; k < 4; ++k) io.read3BD();
        io.readBD();
        for (int k = 0; k < 3; ++k) io.readB();
      }
    }
  };
  wires();
  std::size_t silhouettes = static_cast<std::uint32_t>(io.readBL());
  for (std::size_t i = 0; i < silhouettes && !io.failed(); ++i) {
    io.readBL();
    for (int k = 0; k < 3; ++k) io.read3BD();
    io.readB();
    wires();
  }
}

// The end of the modeler's binary file (ACIS, or its later fork ASM).
inline constexpr std::string_view kModelerFileEnds[] = {
    "\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x04" "ACIS" "\x0D\x04" "data",
    "\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x03" "ASM" "\x0D\x04" "data"};

// The modeler's binary file as the data holds it: no size is stored, the
// file runs to its end mark. False when the data ends before one.
inline bool readModelerFile(BitReader& io, std::string& out) {
  out.clear();
  const std::size_t start = io.bitPos();
  constexpr std::size_t kPiece = 4096;
  while (io.bitsLeft() >= 8 && !io.failed()) {
    const std::size_t before = out.size();
    io.appendBytes(out, std::min(kPiece, io.bitsLeft() / 8));
    // The first end mark that ends in the bytes just read.
    std::size_t stop = std::string::npos;
    for (std::string_view end : kModelerFileEnds) {
      const std::size_t from = before + 1 > end.size() ? before + 1 - end.size() : 0;
      const std::size_t at = out.find(end, from);
      if (at != std::string::npos) stop = std::min(stop, at + end.size());
    }
    if (stop != std::string::npos) {
      out.resize(stop);
      io.seekBit(start + 8 * stop);
      return true;
    }
  }
  return false;
}

// REGION, 3DSOLID and BODY: the modeler's data as the file stores it, in
// lines of its enciphered text (as the DXF groups hold them, which
// encipher the same way), or, from 2004 on, as the modeler's binary file.
// No wireframe is written.
struct ModelerData {
  std::string sat;  // enciphered lines, each ended by a carriage return and line feed
  std::string sab;  // the binary file (2004 and later)
  bool failed = false;
};

template <class IO>
void fields(IO& io, Entity& e, ModelerData& m) {
  entityHead(io, e);
  const Release r = io.release();
  bool empty = m.sat.empty() && m.sab.empty();
  io.B(empty);
  // Without data here (2013 and later may keep it in the data-store
  // section) the rest is not read: the handles are found without it.
  if constexpr (!IO::writes) {
    if (empty || io.frame().dataStore) {
      entityHandles(io, e);
      return;
    }
  }
  int version = m.sab.empty() ? 1 : 2;
  if (!empty) {
    bool unknown = true;
    io.B(unknown);
    io.BS(version);
    if (version == 2) {
      if constexpr (IO::writes) {
        for (char c : m.sab) io.RC(static_cast<unsigned char>(c));
      } else if (!readModelerFile(io, m.sab)) {
        m.failed = true;
        return;
      }
    } else if (version != 1) {
      m.failed = true;  // a form the kit does not know
      return;
    } else if constexpr (IO::writes) {
      for (std::size_t at = 0; at < m.sat.size(); at += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, m.sat.size() - at);
        io.BL(n);
        for (std::size_t i = 0; i < n; ++i) io.RC(static_cast<unsigned char>(m.sat[at + i]));
      }
      io.BL(0);
    } else {
      for (int guard = 0; guard < (1 << 20); ++guard) {
        std::size_t n = 0;
        io.count(n, 8);
        if (n == 0 || io.failed()) break;
        io.appendBytes(m.sat, n);
      }
    }
  }
  bool wireframe = false;
  io.B(wireframe);
  if constexpr (!IO::writes) {
    if (wireframe) skipWireframe(io);
  }
  bool noMore = true;
  io.B(noMore);
  // 2007 and later: the materials of the binary form (none written; those
  // read are not kept).
  if (atLeast(r, Release::R2007) && version > 1) {
    int materials = 0;
    io.BL(materials);
  }
  // 2013 and later: the revision of the data (none written).
  if (atLeast(r, Release::R2013)) {
    bool hasRevision = false;
    int major = 0, minor1 = 0, minor2 = 0, endMarker = 0;
    io.B(hasRevision);
    io.BL(major);
    io.BS(minor1);
    io.BS(minor2);
    for (int i = 0; i < 8; ++i) {
      int byte = 0;
      io.RC(byte);
    }
    io.BL(endMarker);
  }
  entityHandles(io, e);
  // 2007 and later: the history of a solid or body (regions keep none).
  if (atLeast(r, Release::R2007) && io.frame().type != kRegion) {
    Handle history = 0;
    io.H(history, 3);
  }
}

// The groups hold the lines without their ends, in the caret notation of
// group texts ("^ " for the caret the cipher makes of an "A").
inline std::vector<GenericEntity::Group> modelerGroups(const ModelerData& m) {
  std::vector<GenericEntity::Group> g{{100, "AcDbModelerGeometry"}, {70, "1"}};
  const std::string_view sat = m.sat;
  std::size_t at = 0;
  while (at < sat.size()) {
    std::size_t end = sat.find('\n', at);
    if (end == std::string::npos) end = sat.size();
    std::size_t stop = end > at && sat[end - 1] == '\r' ? end - 1 : end;
    std::string line = caretText(sat.substr(at, stop - at));
    // Lines longer than a group holds go on in groups 3.
    if (line.size() <= 255)
      g.push_back({1, std::move(line)});
    else
      for (std::size_t k = 0; k < line.size(); k += 255) g.push_back({k == 0 ? 1 : 3, line.substr(k, 255)});
    at = end + 1;
  }
  return g;
}
inline ModelerData modelerOf(const GenericEntity& e) {
  ModelerData m;
  m.sab = e.binary;
  std::string line;
  auto flush = [&] {
    if (!line.empty()) m.sat += plainText(line) + "\r\n";
    line.clear();
  };
  for (const auto& [code, value] : e.groups) {
    if (code == 1) flush();
    if (code == 1 || code == 3) line += value;
  }
  flush();
  return m;
}

// --------------------------------------------------------------- tables

// The head of every table record after the object head.
template <class IO>
void recordName(IO& io, SymbolRecord& rec, int& xrefIndex, bool& xdep) {
  io.TV(rec.name);
  bool bit64 = rec.flags & 64;
  if (atLeast(io.release(), Release::R2007)) {
    // Later files keep one BS, 0 or 256 for a record of a resolved external
    // reference; its first bit is the one the older form stored as flag 64.
    int resolved = xdep ? 256 : 0;
    io.BS(resolved);
    bit64 = true;
    xdep = resolved == 256;
  } else {
    io.B(bit64);
    io.BS(xrefIndex);
    io.B(xdep);
  }
  if constexpr (!IO::writes) rec.flags = (rec.flags & ~(64 | 16)) | (bit64 ? 64 : 0) | (xdep ? 16 : 0);
}

// Control objects: the handles of their records.
struct ControlData {
  std::vector<Handle> entries;
  std::vector<Handle> more;  // 2000 and later dimension styles: further owned handles
  Handle extra[2] = {0, 0};  // blocks: model and paper space; line types: ByLayer, ByBlock
  int extraCount = 0;
};

template <class IO>
void fields(IO& io, ControlData& c) {
  objectHead(io);
  std::size_t n = c.entries.size();
  io.count(n, 8);
  if constexpr (!IO::writes) c.entries.resize(n);
  // The dimension-style control of 2000 and later counts further handles
  // in a byte after the entries (the files have it; the reference not).
  const bool more = io.frame().type == kDimStyleControl && atLeast(io.release(), Release::R2000);
  int moreCount = static_cast<int>(c.more.size());
  if (more) io.RC(moreCount);
  if constexpr (!IO::writes) c.more.resize(more ? static_cast<std::size_t>(moreCount) : 0);
  objectHandles(io);
  for (Handle& h : c.entries) io.H(h, 2);
  for (Handle& h : c.more) io.H(h, 3);
  for (int i = 0; i < c.extraCount; ++i) io.H(c.extra[i], 3);
}

template <class IO>
void fields(IO& io, LayerRecord& rec) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  if (!atLeast(io.release(), Release::R2000)) {
    // The second bit is set for a layer that is off (the files have it so).
    bool frozen = rec.flags & LayerRecord::Frozen, off = rec.off, frozenNew = rec.flags & LayerRecord::FrozenInNewViewports,
         locked = rec.flags & LayerRecord::Locked;
    io.B(frozen);
    io.B(off);
    io.B(frozenNew);
    io.B(locked);
    if constexpr (!IO::writes) {
      rec.off = off;
      rec.flags = (rec.flags & ~7) | (frozen ? 1 : 0) | (frozenNew ? 2 : 0) | (locked ? 4 : 0);
    }
  } else {
    int values = (rec.flags & LayerRecord::Frozen ? 1 : 0) | (rec.off ? 2 : 0) |
                 (rec.flags & LayerRecord::FrozenInNewViewports ? 4 : 0) | (rec.flags & LayerRecord::Locked ? 8 : 0) |
                 (rec.plot ? 16 : 0) | (lineweightIndex(rec.lineweight) << 5);
    io.BS(values);
    if constexpr (!IO::writes) {
      rec.off = values & 2;
      rec.plot = values & 16;
      rec.lineweight = lineweightFromIndex((values & 0x3E0) >> 5);
      rec.flags = (rec.flags & ~7) | (values & 1 ? 1 : 0) | (values & 4 ? 2 : 0) | (values & 8 ? 4 : 0);
    }
  }
  int color = rec.color;
  io.CMC(color);
  if constexpr (!IO::writes) {
    // An off layer may be stored with a negative colour as well.
    if (color < 0) rec.off = true;
    rec.color = std::abs(color);
  }
  objectHandles(io);
  Handle xrefBlock = 0, plotstyle = 0, unknown = 0;
  io.H(xrefBlock, 5);
  if (atLeast(io.release(), Release::R2000)) io.H(plotstyle, 5);
  if (atLeast(io.release(), Release::R2007)) {
    Handle material = 0;
    io.H(material, 5);
  }
  io.name(rec.linetype, Table::Linetype, 5);
  // 2013 and later: the layer's visual style (none written).
  if (atLeast(io.release(), Release::R2013)) {
    Handle visualStyle = 0;
    io.H(visualStyle, 5);
  }
  (void)unknown;
}

template <class IO>
void fields(IO& io, TextStyleRecord& rec) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  // The shape-file bit comes first (the files have it so, the format
  // reference the other way round).
  bool vertical = rec.flags & 4, shape = rec.flags & 1;
  io.B(shape);
  io.B(vertical);
  if constexpr (!IO::writes) rec.flags = (rec.flags & ~5) | (vertical ? 4 : 0) | (shape ? 1 : 0);
  io.BD(rec.fixedHeight);
  io.BD(rec.widthFactor);
  io.BD(rec.oblique);
  io.RC(rec.generation);
  io.BD(rec.lastHeight);
  io.TV(rec.fontFile);
  io.TV(rec.bigFontFile);
  objectHandles(io);
  Handle xrefBlock = 0;
  io.H(xrefBlock, 5);
}

template <class IO>
void fields(IO& io, LinetypeRecord& rec) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  io.TV(rec.description);
  double length = 0.0;
  for (double d : rec.dashes) length += std::fabs(d);
  io.BD(length);
  int alignment = 'A';
  io.RC(alignment);
  int n = static_cast<int>(std::min<std::size_t>(rec.dashes.size(), 255));
  io.RC(n);
  if constexpr (!IO::writes) rec.dashes.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    int shapeCode = 0, shapeFlag = 0;
    double xOffset = 0.0, yOffset = 0.0, scale = 1.0, rotation = 0.0;
    io.BD(rec.dashes[static_cast<std::size_t>(i)]);
    io.BS(shapeCode);
    io.RD(xOffset);
    io.RD(yOffset);
    io.BD(scale);
    io.BD(rotation);
    io.BS(shapeFlag);
  }
  if (!atLeast(io.release(), Release::R2007)) {
    std::string area(256, '\0');
    if constexpr (IO::writes) {
      io.writeBytes(area);
    } else {
      io.readBytes(256);
    }
  }
  objectHandles(io);
  Handle xrefBlock = 0;
  io.H(xrefBlock, 5);
  for (int i = 0; i < n; ++i) {
    Handle shapeFile = 0;
    io.H(shapeFile, 5);
  }
}

template <class IO>
void fields(IO& io, AppIdRecord& rec) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  int unknown = 0;
  io.RC(unknown);
  objectHandles(io);
  Handle xrefBlock = 0;
  io.H(xrefBlock, 5);
}

// The active viewport record ("*Active") written for readers that look
// for it: the view of the drawing limits, snap and grid as a new drawing
// has them. The database keeps no viewport records; reading skips them.
struct VportData {
  std::string name = "*Active";
  Vec3 viewCenter;
  double viewHeight = 1.0, aspect = 1.0;
};

template <class IO>
void fields(IO& io, VportData& v) {
  objectHead(io);
  SymbolRecord rec;
  rec.name = v.name;
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  v.name = rec.name;
  io.BD(v.viewHeight);
  double aspectTimesHeight = v.aspect * v.viewHeight;  // stored times the height
  io.BD(aspectTimesHeight);
  io.RD2(v.viewCenter);
  Vec3 target, direction{0, 0, 1}, lowerLeft, upperRight{1, 1, 0}, gridSpacing{10, 10, 0}, snapBase,
      snapSpacing{10, 10, 0}, ucsOrigin, ucsX{1, 0, 0}, ucsY{0, 1, 0};
  io.BD3(target);
  io.BD3(direction);
  double twist = 0.0, lens = 50.0, frontClip = 0.0, backClip = 0.0, snapAngle = 0.0, ucsElevation = 0.0;
  io.BD(twist);
  io.BD(lens);
  io.BD(frontClip);
  io.BD(backClip);
  // View mode bits 0, 1, 2 and the opposite of bit 4.
  bool mode0 = false, mode1 = false, mode2 = false, notMode4 = true;
  io.B(mode0);
  io.B(mode1);
  io.B(mode2);
  io.B(notMode4);
  const bool r2000 = atLeast(io.release(), Release::R2000);
  int renderMode = 0;
  if (r2000) io.RC(renderMode);
  const bool r2007 = atLeast(io.release(), Release::R2007);
  if (r2007) lighting(io);
  io.RD2(lowerLeft);
  io.RD2(upperRight);
  bool ucsFollow = false, fastZoom = true, icon0 = true, icon1 = false, grid = false, snap = false, snapStyle = false;
  int circleZoom = 1000, isoPair = 0;
  io.B(ucsFollow);
  io.BS(circleZoom);
  io.B(fastZoom);
  io.B(icon0);
  io.B(icon1);
  io.B(grid);
  io.RD2(gridSpacing);
  io.B(snap);
  io.B(snapStyle);
  io.BS(isoPair);
  io.BD(snapAngle);
  io.RD2(snapBase);
  io.RD2(snapSpacing);
  if (r2000) {
    bool unknown = false, ucsPerViewport = true;
    int orthoType = 0;
    io.B(unknown);
    io.B(ucsPerViewport);
    io.BD3(ucsOrigin);
    io.BD3(ucsX);
    io.BD3(ucsY);
    io.BD(ucsElevation);
    io.BS(orthoType);
  }
  if (r2007) {
    int gridFlags = 0, gridMajor = 5;
    io.BS(gridFlags);
    io.BS(gridMajor);
  }
  objectHandles(io);
  Handle xrefBlock = 0, namedUcs = 0, baseUcs = 0;
  io.H(xrefBlock, 5);
  if (r2007) {
    Handle background = 0, visualStyle = 0, sun = 0;
    io.H(background, 4);
    io.H(visualStyle, 5);
    io.H(sun, 3);
  }
  if (r2000) {
    io.H(namedUcs, 5);
    io.H(baseUcs, 5);
  }
}

// The dimension variables the database keeps, in the order of the record.
template <class IO>
void fields(IO& io, DimStyleRecord& rec, Handle& textStyle) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  auto real = [&](DimVar v) {
    double x = rec.get(v);
    io.BD(x);
    rec.set(v, x);
  };
  auto flag = [&](DimVar v) {
    bool b = rec.get(v) != 0.0;
    io.B(b);
    rec.set(v, b ? 1.0 : 0.0);
  };
  auto shortInt = [&](DimVar v) {
    int i = static_cast<int>(rec.get(v));
    io.BS(i);
    rec.set(v, i);
  };
  // Colours: 2004 and later in their full form.
  auto colour = [&](DimVar v) {
    int i = static_cast<int>(rec.get(v));
    io.CMC(i);
    rec.set(v, i);
  };
  const bool r2007 = atLeast(io.release(), Release::R2007);
  auto byteInt = [&](DimVar v) {
    int i = static_cast<int>(rec.get(v));
    io.RC(i);
    rec.set(v, i);
  };
  bool b = false;
  int i = 0, altd = 2, zin = 8, tdec = 2, altu = 2, alttd = 2, fit = 3, unit = 2, tzin = 8;
  double d = 0.0, altf = 25.4;
  std::string text;
  if (!atLeast(io.release(), Release::R2000)) {
    io.B(b);  // DIMTOL
    io.B(b);  // DIMLIM
    flag(DimVar::Dimtih);
    flag(DimVar::Dimtoh);
    io.B(b);  // DIMSE1
    io.B(b);  // DIMSE2
    io.B(b);  // DIMALT
    bool tofl = true;
    io.B(tofl);
    io.B(b);  // DIMSAH
    io.B(b);  // DIMTIX
    io.B(b);  // DIMSOXD
    io.RC(altd);
    io.RC(zin);
    io.B(b);  // DIMSD1
    io.B(b);  // DIMSD2
    io.RC(i);  // DIMTOLJ
    io.RC(i);  // DIMJUST
    io.RC(fit);
    io.B(b);  // DIMUPT
    io.RC(tzin);
    io.RC(i);  // DIMALTZ
    io.RC(i);  // DIMALTTZ
    byteInt(DimVar::Dimtad);
    io.BS(unit);
    io.BS(i);  // DIMAUNIT
    shortInt(DimVar::Dimdec);
    io.BS(tdec);
    io.BS(altu);
    io.BS(alttd);
    real(DimVar::Dimscale);
    real(DimVar::Dimasz);
    real(DimVar::Dimexo);
    real(DimVar::Dimdli);
    real(DimVar::Dimexe);
    for (int k = 0; k < 4; ++k) io.BD(d);  // DIMRND, DIMDLE, DIMTP, DIMTM
    real(DimVar::Dimtxt);
    real(DimVar::Dimcen);
    io.BD(d);  // DIMTSZ
    io.BD(altf);
    real(DimVar::Dimlfac);
    real(DimVar::Dimtvp);
    double tfac = 1.0;
    io.BD(tfac);
    real(DimVar::Dimgap);
    for (int k = 0; k < 5; ++k) io.TV(text);  // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
    shortInt(DimVar::Dimclrd);
    shortInt(DimVar::Dimclre);
    shortInt(DimVar::Dimclrt);
  } else {
    io.TV(text);  // DIMPOST
    io.TV(text);  // DIMAPOST
    real(DimVar::Dimscale);
    real(DimVar::Dimasz);
    real(DimVar::Dimexo);
    real(DimVar::Dimdli);
    real(DimVar::Dimexe);
    for (int k = 0; k < 4; ++k) io.BD(d);  // DIMRND, DIMDLE, DIMTP, DIMTM
    if (r2007) {
      double fxl = 1.0, jogang = 0.785398163397448;
      int tfill = 0, tfillclr = 0;
      io.BD(fxl);
      io.BD(jogang);
      io.BS(tfill);
      io.CMC(tfillclr);
    }
    io.B(b);  // DIMTOL
    io.B(b);  // DIMLIM
    flag(DimVar::Dimtih);
    flag(DimVar::Dimtoh);
    io.B(b);  // DIMSE1
    io.B(b);  // DIMSE2
    shortInt(DimVar::Dimtad);
    io.BS(zin);
    io.BS(i);  // DIMAZIN
    if (r2007) {
      int arcsym = 0;
      io.BS(arcsym);
    }
    real(DimVar::Dimtxt);
    real(DimVar::Dimcen);
    io.BD(d);  // DIMTSZ
    io.BD(altf);
    real(DimVar::Dimlfac);
    real(DimVar::Dimtvp);
    double tfac = 1.0;
    io.BD(tfac);
    real(DimVar::Dimgap);
    io.BD(d);  // DIMALTRND
    io.B(b);   // DIMALT
    io.BS(altd);
    bool tofl = true;
    io.B(tofl);
    io.B(b);  // DIMSAH
    io.B(b);  // DIMTIX
    io.B(b);  // DIMSOXD
    colour(DimVar::Dimclrd);
    colour(DimVar::Dimclre);
    colour(DimVar::Dimclrt);
    io.BS(i);  // DIMADEC
    shortInt(DimVar::Dimdec);
    io.BS(tdec);
    io.BS(altu);
    io.BS(alttd);
    io.BS(i);  // DIMAUNIT
    io.BS(i);  // DIMFRAC
    io.BS(unit);  // DIMLUNIT
    int dsep = '.';
    io.BS(dsep);
    io.BS(i);  // DIMTMOVE
    io.BS(i);  // DIMJUST
    io.B(b);   // DIMSD1
    io.B(b);   // DIMSD2
    io.BS(i);  // DIMTOLJ
    io.BS(tzin);
    io.BS(i);  // DIMALTZ
    io.BS(i);  // DIMALTTZ
    io.B(b);   // DIMUPT
    io.BS(fit);
    if (r2007) {
      bool fxlon = false;
      io.B(fxlon);
    }
    if (atLeast(io.release(), Release::R2010)) {
      bool direction = false;
      double mzf = 100.0;
      std::string mzs;
      io.B(direction);
      io.BD(mzf);
      io.TV(mzs);
      io.BD(mzf);
      io.TV(mzs);
    }
    int lw = -2;
    io.BS(lw);  // DIMLWD
    io.BS(lw);  // DIMLWE
  }
  bool unknown = false;
  io.B(unknown);
  objectHandles(io);
  Handle xrefBlock = 0, none = 0;
  io.H(xrefBlock, 5);
  io.H(textStyle, 5);
  if (atLeast(io.release(), Release::R2000))
    for (int k = 0; k < 4; ++k) io.H(none, 5);  // DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2
  if (r2007)
    for (int k = 0; k < 3; ++k) io.H(none, 5);  // DIMLTYPE, DIMLTEX1, DIMLTEX2
}

// BLOCK_RECORD: the record; its entities are objects of their own.
struct BlockHandles {
  Handle begin = 0, firstEntity = 0, lastEntity = 0, end = 0, layout = 0;
  std::vector<Handle> inserts;
  std::vector<Handle> owned;  // 2004 and later: the entities, in place of first and last
};

template <class IO>
void fields(IO& io, BlockRecord& rec, BlockHandles& bh) {
  objectHead(io);
  int xrefIndex = 0;
  bool xdep = false;
  recordName(io, rec, xrefIndex, xdep);
  bool anonymous = rec.flags & BlockRecord::Anonymous, hasAtts = rec.flags & BlockRecord::HasAttributes,
       isXref = rec.flags & BlockRecord::External, overlaid = rec.flags & BlockRecord::Overlay;
  io.B(anonymous);
  io.B(hasAtts);
  io.B(isXref);
  io.B(overlaid);
  if constexpr (!IO::writes)
    rec.flags = (rec.flags & ~15) | (anonymous ? 1 : 0) | (hasAtts ? 2 : 0) | (isXref ? 4 : 0) | (overlaid ? 8 : 0);
  const bool r2000 = atLeast(io.release(), Release::R2000);
  if (r2000) {
    bool loaded = false;
    io.B(loaded);
  }
  const bool r2004 = atLeast(io.release(), Release::R2004);
  const bool ownsEntities = !isXref && !overlaid;
  if (r2004 && ownsEntities) {
    std::size_t owned = bh.owned.size();
    io.count(owned, 8);
    io.resize(bh.owned, owned);
  }
  io.BD3(rec.origin);
  io.TV(rec.xrefPath);
  std::size_t inserts = bh.inserts.size();
  if (r2000) {
    if constexpr (IO::writes) {
      for (std::size_t k = 0; k < inserts; ++k) io.RC(1);
      io.RC(0);
    } else {
      inserts = 0;
      for (int guard = 0; guard < (1 << 20); ++guard) {
        if (io.readRC() == 0 || io.failed()) break;
        ++inserts;
      }
      bh.inserts.resize(inserts);
    }
    io.TV(rec.description);
    std::size_t preview = 0;
    io.count(preview, 8);
    if constexpr (!IO::writes) io.readBytes(preview);
  }
  if (atLeast(io.release(), Release::R2007)) {
    int insUnits = 0, scaling = 0;
    bool explodable = true;
    io.BS(insUnits);
    io.B(explodable);
    io.RC(scaling);
  }
  objectHandles(io);
  Handle xrefBlock = 0;
  io.H(xrefBlock, 5);
  io.H(bh.begin, 3);
  if (ownsEntities && !r2004) {
    io.H(bh.firstEntity, 4);
    io.H(bh.lastEntity, 4);
  }
  if (ownsEntities && r2004)
    for (Handle& h : bh.owned) io.H(h, 4);
  io.H(bh.end, 3);
  if (r2000) {
    for (Handle& h : bh.inserts) io.H(h, 4);
    io.H(bh.layout, 5);
  }
}

// --------------------------------------------------------------- objects

template <class IO>
void fields(IO& io, Dictionary& d) {
  objectHead(io);
  std::size_t n = d.entries.size();
  io.count(n, 16);
  if (io.release() == Release::R14) {
    int unknown = 0;
    io.RC(unknown);
  }
  if (atLeast(io.release(), Release::R2000)) {
    io.BS(d.cloning);
    int hard = d.hardOwner ? 1 : 0;
    io.RC(hard);
    d.hardOwner = hard != 0;
  }
  if constexpr (!IO::writes) d.entries.resize(n);
  for (auto& e : d.entries) io.TV(e.name);
  objectHandles(io);
  for (auto& e : d.entries) io.H(e.value, d.hardOwner ? 3 : 2);
}

template <class IO>
void fields(IO& io, Layout& l, Handle& paperBlock) {
  objectHead(io);
  std::string text;
  int i = 0;
  double d = 0.0;
  Vec3 p;
  io.TV(text);  // page setup name
  io.TV(text);  // printer
  int plotFlags = 688;
  io.BS(plotFlags);
  for (int k = 0; k < 6; ++k) io.BD(d);  // margins, paper width and height
  io.TV(text);  // paper size
  io.BD2(p);    // plot origin
  io.BS(i);     // paper units
  io.BS(i);     // rotation
  int plotType = 5;
  io.BS(plotType);
  io.BD2(p);  // window min
  io.BD2(p);  // window max
  if (!atLeast(io.release(), Release::R2004)) io.TV(text);  // plot view name
  double one = 1.0;
  io.BD(one);  // real world units
  io.BD(one);  // drawing units
  io.TV(text);  // style sheet
  int scaleType = 16;
  io.BS(scaleType);
  io.BD(one);  // scale factor
  io.BD2(p);   // paper image origin
  if (atLeast(io.release(), Release::R2004)) {
    io.BS(i);
    io.BS(i);
    io.BS(i);
  }
  io.TV(l.name);
  io.BL(l.tabOrder);
  io.BS(l.flags);
  Vec3 ucsOrigin, insBase, xAxis{1, 0, 0}, yAxis{0, 1, 0};
  io.BD3(ucsOrigin);
  io.RD2(l.limMin);
  io.RD2(l.limMax);
  io.BD3(insBase);
  io.BD3(xAxis);
  io.BD3(yAxis);
  io.BD(d);  // elevation
  io.BS(i);  // ortho view type
  io.BD3(l.extMin);
  io.BD3(l.extMax);
  // 2004 and later: the layout's viewports are listed (none written); the
  // plot view (2007 on: and the visual style) come before the block record.
  const bool r2004 = atLeast(io.release(), Release::R2004);
  std::vector<Handle> viewports;
  if (r2004) {
    std::size_t n = viewports.size();
    io.count(n, 8);
    io.resize(viewports, n);
  }
  objectHandles(io);
  Handle plotView = 0, visualStyle = 0, viewport = 0, baseUcs = 0, namedUcs = 0;
  if (r2004) io.H(plotView, 5);
  if (atLeast(io.release(), Release::R2007)) io.H(visualStyle, 4);
  io.H(paperBlock, 4);
  io.H(viewport, 4);
  io.H(baseUcs, 5);
  io.H(namedUcs, 5);
  for (Handle& h : viewports) io.H(h, 4);
  // Some readers take one handle more after the extension dictionary (an
  // external-reference handle, as table records have): a null handle at
  // the end keeps them within the object.
  if constexpr (IO::writes) {
    if (!atLeast(io.release(), Release::R2004)) io.H(Handle{0}, 0);
  }
}

}  // namespace kit::dwg
