#include "kit/dwg_sections.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "kit/dwg_header.h"
#include "kit/dwg_objects.h"

namespace kit::dwg {

const unsigned char kHeaderStart[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                        0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const unsigned char kHeaderEnd[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                      0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const unsigned char kClassesStart[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                         0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const unsigned char kClassesEnd[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                       0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
const unsigned char kFileHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                          0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

namespace {

using Names = std::unordered_map<Handle, std::string>;

std::uint32_t le32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

// The data of a framed section (sentinel, RL size, data, RS CRC); empty
// with a message when the frame is broken.
std::string_view framedData(std::string_view section, const unsigned char* sentinel, const char* what, std::string& error) {
  if (section.size() < 16 + 4 + 2 || std::memcmp(section.data(), sentinel, 16) != 0) {
    error = std::string(what) + " section: start sentinel missing";
    return {};
  }
  std::uint32_t size = le32(section, 16);
  if (size > section.size() - 22) {
    error = std::string(what) + " section: size " + std::to_string(size) + " beyond the section";
    return {};
  }
  return section.substr(20, size);
}

struct ClassInfo {
  std::string dxfName;
  bool entity = false;
};

struct PendingEntity {
  std::unique_ptr<Entity> entity;
  ObjectFrame frame;
  SubChain chain;
};

class Decoder {
 public:
  Decoder(const DwgSections& s, Database& db) : s_(s), db_(db) {}

  Status run() {
    if (!atLeast(s_.release, Release::R13) || atLeast(s_.release, Release::R2007))
      return Status::failure("DWG release " + std::string(releaseName(s_.release)) + " not supported by the object decoder");
    if (!classes() || !objectMap() || !header()) return Status::failure(error_);
    // Table records, blocks and objects first: entities name them.
    readObjects(Phase::Names);
    readObjects(Phase::Records);
    orderBlocks();
    readObjects(Phase::Entities);
    if (!error_.empty()) return Status::failure(error_);
    // Objects made while loading take handles above the file's.
    Handle top = hd_.handseed;
    for (const auto& loc : map_) top = std::max(top, loc.handle + 1);
    db_.reserveHandlesBelow(top);
    assemble();
    finishHeader();
    db_.ensureStandardContents();
    for (const auto& [kind, n] : skipped_)
      status_.notes.push_back(std::to_string(n) + " " + kind + " skipped: kind not kept by the kit");
    if (damaged_) status_.notes.push_back(std::to_string(damaged_) + " damaged objects skipped");
    return status_;
  }

 private:
  bool classes() {
    std::string_view data = framedData(s_.classes, kClassesStart, "classes", error_);
    if (data.empty()) return error_.empty();
    BitReader r(data, s_.release);
    if (atLeast(s_.release, Release::R2004)) {
      r.readBS();
      r.readRC();
      r.readRC();
      r.readB();
    }
    while (r.bitsLeft() > 8 * 4 && !r.failed()) {
      int num = r.readBS();
      r.readBS();
      r.readTV();
      r.readTV();
      std::string dxf = r.readTV();
      r.readB();
      int item = static_cast<std::uint16_t>(r.readBS());
      if (atLeast(s_.release, Release::R2004))
        for (int i = 0; i < 5; ++i) r.readBL();
      if (r.failed()) break;
      if (num >= kFirstClass && num < kFirstClass + 4096) classes_[num] = ClassInfo{dxf, item == 0x1F2};
    }
    return true;
  }

  bool objectMap() {
    std::string_view m = s_.handles;
    std::size_t pos = 0;
    Handle handle = 0;
    std::int64_t offset = 0;
    while (true) {
      if (pos + 2 > m.size()) {
        error_ = "object map: truncated";
        return false;
      }
      std::size_t size = (static_cast<unsigned char>(m[pos]) << 8) | static_cast<unsigned char>(m[pos + 1]);
      if (size <= 2) break;
      if (pos + size + 2 > m.size()) {
        error_ = "object map: page beyond the map";
        return false;
      }
      BitReader r(m.substr(pos + 2, size - 2), s_.release);
      // Every page starts again from handle 0 and offset 0 (so do the
      // files, though the format reference has one start for the map).
      handle = 0;
      offset = 0;
      while (r.bitsLeft() >= 16 && !r.failed()) {
        handle += r.readMC();
        offset += r.readMCSigned();
        if (r.failed()) break;
        if (offset < 0 || static_cast<std::uint64_t>(offset) >= s_.objects.size()) {
          ++damaged_;
          continue;
        }
        map_.push_back({handle, static_cast<std::uint32_t>(offset)});
      }
      pos += size + 2;
      if (map_.size() > s_.objects.size()) break;
    }
    return true;
  }

  bool header() {
    std::string_view data = framedData(s_.header, kHeaderStart, "header", error_);
    if (data.empty()) return error_.empty();
    BitReader r(data, s_.release);
    fields(r, hd_);
    if (r.failed()) status_.notes.push_back("header variables cut short");
    return true;
  }

  // The object at a map entry: its bytes after the size.
  std::string_view objectBytes(const ObjectLocation& loc) {
    BitReader r(s_.objects.substr(loc.offset), s_.release);
    std::uint32_t size = r.readMS();
    std::size_t start = r.bytePos();
    if (r.failed() || size == 0 || size > s_.objects.size() - loc.offset - start) return {};
    return s_.objects.substr(loc.offset + start, size);
  }

  std::string kindName(int type) const {
    auto it = classes_.find(type);
    if (it != classes_.end()) return it->second.dxfName;
    static const std::map<int, std::string> fixed = {
        {kShape, "SHAPE"}, {kViewport, "VIEWPORT"}, {kRegion, "REGION"}, {kSolid3d, "3DSOLID"}, {kBody, "BODY"},
        {kLeader, "LEADER"}, {kTolerance, "TOLERANCE"}, {kMline, "MLINE"}, {kHatchFixed, "HATCH"}};
    auto f = fixed.find(type);
    return f != fixed.end() ? f->second : "object type " + std::to_string(type);
  }

  bool isEntity(int type) const {
    auto it = classes_.find(type);
    return it != classes_.end() ? it->second.entity : isEntityType(type);
  }

  // The type a class number stands for among the kinds with fixed numbers.
  int canonicalType(int type) const {
    auto it = classes_.find(type);
    if (it == classes_.end()) return type;
    const std::string& n = it->second.dxfName;
    if (n == "LWPOLYLINE") return kLwPolylineFixed;
    if (n == "LAYOUT") return kLayoutFixed;
    if (n == "HATCH") return kHatchFixed;
    return type;
  }

  // Line types first (layers name them), then the other records and
  // objects, then the entities.
  enum class Phase { Names, Records, Entities };
  Phase phaseOf(int type) const {
    if (type == kLtype) return Phase::Names;
    return isEntity(type) ? Phase::Entities : Phase::Records;
  }

  void readObjects(Phase phase) {
    for (const auto& loc : map_) {
      std::string_view bytes = objectBytes(loc);
      if (bytes.empty()) {
        if (phase == Phase::Names) ++damaged_;
        continue;
      }
      ObjectIn io(bytes, s_.release, names_);
      int type = io.readOT();
      if (io.failed() || phaseOf(type) != phase) continue;
      io.frame().type = type;
      readObject(io, canonicalType(type));
      if (io.failed()) {
        ++damaged_;
      }
    }
  }

  template <class T>
  void readHead(ObjectIn& io, T& obj) {
    fields(io, obj);
    obj.handle = io.frame().handle;
  }

  template <class T>
  bool finishRecord(ObjectIn& io, T& rec) {
    rec.handle = io.frame().handle;
    if (io.failed()) return false;
    names_[rec.handle] = rec.name;
    return true;
  }

  void readObject(ObjectIn& io, int type) {
    ObjectFrame& f = io.frame();
    switch (type) {
      case kLayer: {
        auto rec = std::make_unique<LayerRecord>();
        fields(io, *rec);
        if (finishRecord(io, *rec)) layers_.push_back(std::move(rec));
        return;
      }
      case kLtype: {
        auto rec = std::make_unique<LinetypeRecord>();
        fields(io, *rec);
        if (finishRecord(io, *rec)) linetypes_.push_back(std::move(rec));
        return;
      }
      case kStyle: {
        auto rec = std::make_unique<TextStyleRecord>();
        fields(io, *rec);
        if (finishRecord(io, *rec)) styles_.push_back(std::move(rec));
        return;
      }
      case kAppId: {
        auto rec = std::make_unique<AppIdRecord>();
        fields(io, *rec);
        if (finishRecord(io, *rec)) appIds_.push_back(std::move(rec));
        return;
      }
      case kDimStyle: {
        auto rec = std::make_unique<DimStyleRecord>();
        Handle textStyle = 0;
        fields(io, *rec, textStyle);
        if (finishRecord(io, *rec)) dimStyles_.push_back({std::move(rec), textStyle});
        return;
      }
      case kBlockHeader: {
        auto rec = std::make_unique<BlockRecord>();
        BlockHandles bh;
        fields(io, *rec, bh);
        if (finishRecord(io, *rec)) blocks_.push_back({std::move(rec), bh});
        return;
      }
      case kBlockControl: {
        ControlData c;
        c.extraCount = 2;
        fields(io, c);
        if (!io.failed()) blockOrder_ = std::move(c);
        return;
      }
      case kDictionary: {
        auto d = std::make_unique<Dictionary>();
        fields(io, *d);
        d->handle = f.handle;
        d->owner = f.owner;
        if (!io.failed()) dictionaries_.push_back(std::move(d));
        return;
      }
      case kLayoutFixed: {
        auto l = std::make_unique<Layout>();
        fields(io, *l, l->blockRecord);
        l->handle = f.handle;
        l->owner = f.owner;
        if (!io.failed()) layouts_.push_back(std::move(l));
        return;
      }
      case kBlock: {
        auto e = std::make_unique<BlockBegin>();
        std::string name;
        fields(io, *e, name);
        if (!io.failed()) blockBegins_[f.handle] = std::move(e);
        return;
      }
      case kEndblk: {
        auto e = std::make_unique<BlockEnd>();
        fields(io, *e);
        if (!io.failed()) blockEnds_[f.handle] = std::move(e);
        return;
      }
      default: break;
    }
    if (!isEntity(io.frame().type)) return;  // controls, views, objects the kit does not keep
    PendingEntity p;
    p.entity = readEntity(io, type, p.chain);
    if (!p.entity) {
      ++skipped_[kindName(io.frame().type)];
      return;
    }
    if (io.failed()) return;
    p.entity->handle = f.handle;
    p.frame = std::move(f);
    entities_.push_back(std::move(p));
  }

  template <class T>
  std::unique_ptr<Entity> read(ObjectIn& io) {
    auto e = std::make_unique<T>();
    fields(io, *e);
    return e;
  }

  std::unique_ptr<Entity> readEntity(ObjectIn& io, int type, SubChain& chain) {
    switch (type) {
      case kLine: return read<Line>(io);
      case kPoint: return read<Point>(io);
      case kCircle: return read<Circle>(io);
      case kArc: return read<Arc>(io);
      case kEllipse: return read<Ellipse>(io);
      case kSpline: return read<Spline>(io);
      case kMtext: return read<MText>(io);
      case kLwPolylineFixed: return read<LwPolyline>(io);
      case kSeqend: return read<SequenceEnd>(io);
      case kRay:
      case kXline: {
        auto e = std::make_unique<Ray>();
        e->setLineKind(type == kRay ? EntityKind::Ray : EntityKind::Xline);
        fields(io, *e);
        return e;
      }
      case kSolid:
      case kTrace:
      case kFace3d: {
        auto e = std::make_unique<Solid>();
        e->setCornerKind(type == kSolid ? EntityKind::Solid : type == kTrace ? EntityKind::Trace : EntityKind::Face3d);
        fields(io, *e);
        return e;
      }
      case kText: return read<Text>(io);
      case kAttrib: return read<Attribute>(io);
      case kAttdef: return read<AttributeDefinition>(io);
      case kInsert:
      case kMinsert: {
        auto e = std::make_unique<BlockReference>();
        fields(io, *e, chain);
        return e;
      }
      case kPolyline2d:
      case kPolyline3d:
      case kPolylinePface:
      case kPolylineMesh: {
        auto e = std::make_unique<Polyline>();
        fields(io, *e, chain);
        return e;
      }
      case kVertex2d:
      case kVertex3d:
      case kVertexMesh:
      case kVertexPface:
      case kVertexPfaceFace: return read<Vertex>(io);
      case kDimOrdinate:
      case kDimLinear:
      case kDimAligned:
      case kDimAng3Pt:
      case kDimAng2Ln:
      case kDimRadius:
      case kDimDiameter: {
        auto e = std::make_unique<Dimension>(dimensionKind(type));
        fields(io, *e);
        return e;
      }
      default: return nullptr;
    }
  }

  void orderBlocks() {
    // Blocks in the order of their table; anonymous blocks, stored by
    // their prefix alone ("*D", "*U", "*T"), take their place as number.
    std::unordered_map<Handle, std::size_t> position;
    position[blockOrder_.extra[0]] = 0;
    position[blockOrder_.extra[1]] = 1;
    for (std::size_t i = 0; i < blockOrder_.entries.size(); ++i) position.emplace(blockOrder_.entries[i], i + 2);
    auto placeOf = [&](Handle h) {
      auto it = position.find(h);
      return it == position.end() ? position.size() + h : it->second;
    };
    std::stable_sort(blocks_.begin(), blocks_.end(),
                     [&](const auto& a, const auto& b) { return placeOf(a.first->handle) < placeOf(b.first->handle); });
    for (auto& [rec, bh] : blocks_)
      if (rec->name.size() == 2 && rec->name[0] == '*') {
        rec->name += std::to_string(placeOf(rec->handle));
        names_[rec->handle] = rec->name;
      }
  }

  // Puts the records, blocks, entities and objects into the database.
  void assemble() {
    for (auto& r : linetypes_) db_.addLinetype(std::move(r));
    for (auto& r : layers_) db_.addLayer(std::move(r));
    for (auto& r : styles_) db_.addTextStyle(std::move(r));
    for (auto& [r, style] : dimStyles_) {
      auto it = names_.find(style);
      if (it != names_.end()) r->textStyle = it->second;
      db_.addDimStyle(std::move(r));
    }
    for (auto& r : appIds_) db_.addAppId(r->name);
    std::unordered_map<Handle, BlockRecord*> blocks;
    for (auto& [rec, bh] : blocks_) {
      if (auto it = blockBegins_.find(bh.begin); it != blockBegins_.end()) {
        static_cast<Entity&>(rec->begin) = static_cast<Entity&>(*it->second);
      }
      if (auto it = blockEnds_.find(bh.end); it != blockEnds_.end()) {
        static_cast<Entity&>(rec->end) = static_cast<Entity&>(*it->second);
      }
      rec->begin.handle = bh.begin;
      rec->end.handle = bh.end;
      rec->layout = bh.layout;
      BlockRecord* raw = rec.get();
      if (db_.addBlock(std::move(rec))) blocks[raw->handle] = raw;
    }
    BlockRecord* model = blocks.count(hd_.modelSpaceBlock) ? blocks[hd_.modelSpaceBlock] : db_.modelSpace();
    BlockRecord* paper = blocks.count(hd_.paperSpaceBlock) ? blocks[hd_.paperSpaceBlock] : db_.paperSpace();

    // Sub-entities join their owners first.
    std::unordered_map<Handle, Entity*> byHandle;
    for (auto& p : entities_) byHandle[p.entity->handle] = p.entity.get();
    for (auto& p : entities_) {
      Entity& e = *p.entity;
      if (e.kind() != EntityKind::Vertex && e.kind() != EntityKind::Attribute && e.kind() != EntityKind::SequenceEnd)
        continue;
      auto it = byHandle.find(p.frame.owner);
      Entity* owner = it == byHandle.end() ? nullptr : it->second;
      if (auto* pl = dynamic_cast<Polyline*>(owner); pl && e.kind() == EntityKind::Vertex) {
        pl->vertices.emplace_back(static_cast<Vertex*>(p.entity.release()));
      } else if (auto* ref = dynamic_cast<BlockReference*>(owner); ref && e.kind() == EntityKind::Attribute) {
        ref->attributes.emplace_back(static_cast<Attribute*>(p.entity.release()));
      } else {
        p.entity.reset();  // sequence ends, and sub-entities without their owner
      }
    }
    for (auto& p : entities_) {
      if (!p.entity) continue;
      BlockRecord* block = p.frame.entmode == 2 ? model : p.frame.entmode == 1 ? paper : nullptr;
      if (p.frame.entmode == 0) {
        auto it = blocks.find(p.frame.owner);
        block = it == blocks.end() ? nullptr : it->second;
      }
      if (!block) {
        ++orphans_;
        continue;
      }
      db_.appendEntity(block, std::move(p.entity));
    }
    if (orphans_) status_.notes.push_back(std::to_string(orphans_) + " entities without an owner skipped");

    // The named-object dictionary becomes the root.
    std::stable_partition(dictionaries_.begin(), dictionaries_.end(),
                          [&](const auto& d) { return d->handle == hd_.dictNamed; });
    for (auto& d : dictionaries_) {
      if (d->handle != hd_.dictNamed && d->owner == 0) d->owner = hd_.dictNamed;
      db_.addObject(std::move(d));
    }
    for (auto& l : layouts_) db_.addObject(std::move(l));
  }

  void finishHeader() {
    HeaderVars& v = db_.header();
    auto name = [&](Handle h, std::string_view var) {
      auto it = names_.find(h);
      if (it != names_.end()) v.setText(var, it->second);
    };
    v.setText("$ACADVER", acadVersion(s_.release));
    v.setPoint("$INSBASE", hd_.model.insbase);
    v.setPoint("$EXTMIN", hd_.model.extmin);
    v.setPoint("$EXTMAX", hd_.model.extmax);
    v.setPoint("$LIMMIN", hd_.model.limmin, false);
    v.setPoint("$LIMMAX", hd_.model.limmax, false);
    v.setInt("$ORTHOMODE", hd_.orthomode);
    v.setReal("$LTSCALE", hd_.ltscale);
    v.setReal("$TEXTSIZE", hd_.textsize);
    name(hd_.textstyle, "$TEXTSTYLE");
    name(hd_.clayer, "$CLAYER");
    name(hd_.celtype, "$CELTYPE");
    name(hd_.dimstyle, "$DIMSTYLE");
    name(hd_.dimtxsty, "$DIMTXSTY");
    v.setInt("$CECOLOR", hd_.cecolor);
    v.setReal("$DIMSCALE", hd_.dimscale);
    v.setReal("$DIMASZ", hd_.dimasz);
    v.setReal("$DIMEXO", hd_.dimexo);
    v.setReal("$DIMDLI", hd_.dimdli);
    v.setReal("$DIMEXE", hd_.dimexe);
    v.setReal("$DIMTXT", hd_.dimtxt);
    v.setReal("$DIMCEN", hd_.dimcen);
    v.setReal("$DIMTVP", hd_.dimtvp);
    v.setInt("$DIMTIH", hd_.dimtih);
    v.setInt("$DIMTOH", hd_.dimtoh);
    v.setInt("$DIMTAD", hd_.dimtad);
    v.setReal("$DIMGAP", hd_.dimgap);
    v.setInt("$DIMCLRD", hd_.dimclrd);
    v.setInt("$DIMCLRE", hd_.dimclre);
    v.setInt("$DIMCLRT", hd_.dimclrt);
    v.setReal("$DIMLFAC", hd_.dimlfac);
    v.setInt("$DIMDEC", hd_.dimdec);
    v.setInt("$LUNITS", hd_.lunits);
    v.setInt("$LUPREC", hd_.luprec);
    v.setInt("$AUNITS", hd_.aunits);
    v.setInt("$AUPREC", hd_.auprec);
    v.setInt("$TILEMODE", hd_.tilemode);
    v.setInt("$PSLTSCALE", hd_.psltscale);
    if (atLeast(s_.release, Release::R2000)) v.setInt("$INSUNITS", hd_.insunits);
    if (s_.measurement >= 0) v.setInt("$MEASUREMENT", s_.measurement);
  }

  const DwgSections& s_;
  Database& db_;
  Status status_;
  std::string error_;
  std::map<int, ClassInfo> classes_;
  std::vector<ObjectLocation> map_;
  HeaderData hd_;
  Names names_;
  std::vector<std::unique_ptr<LayerRecord>> layers_;
  std::vector<std::unique_ptr<LinetypeRecord>> linetypes_;
  std::vector<std::unique_ptr<TextStyleRecord>> styles_;
  std::vector<std::unique_ptr<AppIdRecord>> appIds_;
  std::vector<std::pair<std::unique_ptr<DimStyleRecord>, Handle>> dimStyles_;
  std::vector<std::pair<std::unique_ptr<BlockRecord>, BlockHandles>> blocks_;
  ControlData blockOrder_;
  std::unordered_map<Handle, std::unique_ptr<BlockBegin>> blockBegins_;
  std::unordered_map<Handle, std::unique_ptr<BlockEnd>> blockEnds_;
  std::vector<std::unique_ptr<Dictionary>> dictionaries_;
  std::vector<std::unique_ptr<Layout>> layouts_;
  std::vector<PendingEntity> entities_;
  std::map<std::string, int> skipped_;
  int damaged_ = 0;
  int orphans_ = 0;
};

}  // namespace

Status decodeSections(const DwgSections& sections, Database& db) {
  Decoder d(sections, db);
  return d.run();
}

}  // namespace kit::dwg
