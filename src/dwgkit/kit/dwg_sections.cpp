/*
 * Turns the header, classes, object map and object sections of a DWG file into a Database, and a
 * Database back into those sections. The decoder reads classes, map and header first, then walks
 * the map once per phase, collects what it reads by handle, and only at the end puts it into the
 * database. The encoder settles names and handles first, writes tables, blocks and objects while
 * it takes new handles, and writes the header variables last because they hold the handle seed.
 * Both sides share the section frames and the one list of header variables in bridgeHeader().
 */
#include "kit/dwg_sections.h"

#include <algorithm>
#include <type_traits>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "kit/dwg_header.h"
#include "kit/dwg_objects.h"
#include "kit/dwg_r2007_streams.h"
#include "kit/record_names.h"
#include "kit/release_convert.h"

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

// Reads a long stored low byte first; the caller makes sure that four bytes are there. Each byte
// passes through unsigned char so that values from 0x80 up do not extend their sign: the bytes 10
// 01 00 00 (hex) give 0x110, or 272.
std::uint32_t le32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

// The data of a framed section (sentinel, RL size, data, RS CRC); empty
// with a message when the frame is broken.
std::string_view framedData(std::string_view section, const unsigned char* sentinel, const char* what, std::string& error) {
  // The 22 bytes are the sentinel, the size and the CRC. This test also keeps the subtraction in
  // the size check below from wrapping.
  if (section.size() < 16 + 4 + 2 || std::memcmp(section.data(), sentinel, 16) != 0) {
    error = std::string(what) + " section: start sentinel missing";
    return {};
  }
  std::uint32_t size = le32(section, 16);
  // A section of 122 bytes can hold at most 100 bytes of data between its frame parts.
  if (size > section.size() - 22) {
    error = std::string(what) + " section: size " + std::to_string(size) + " beyond the section";
    return {};
  }
  return section.substr(20, size);
}

// 2007 and later: the streams of a framed section. After the sentinel and
// the size (with a high long in 2010 and 2013 of maintenance release 4 and
// later, and from 2018 on) an RL gives the end of the data and strings in
// bits, counted from that RL; the handles follow. Null with a message when
// the frame is broken.
std::unique_ptr<StreamReaders> splitSection(std::string_view section, const DwgSections& s, const unsigned char* sentinel,
                                            const char* what, std::string& error) {
  const bool high = atLeast(s.release, Release::R2018) || (atLeast(s.release, Release::R2010) && s.maintenance > 3);
  // Where the RL with the end bit stands: 16 bytes of sentinel and 4 of size, with 4 more when the
  // high long is there.
  const std::size_t at = high ? 24 : 20;
  if (section.size() < at + 4 + 2 || std::memcmp(section.data(), sentinel, 16) != 0) {
    error = std::string(what) + " section: start sentinel missing";
    return nullptr;
  }
  const std::uint32_t size = le32(section, 16);
  // The size counts from the RL at `at`, so only the bytes before it and the CRC are taken off.
  if (size > section.size() - at - 2) {
    error = std::string(what) + " section: size " + std::to_string(size) + " beyond the section";
    return nullptr;
  }
  // Positions are counted from the start of the section, so the bits before the RL are added: with
  // at = 20 and a stored value of 1000 the end bit is 160 + 1000 = 1160. The sum is made in 64
  // bits, where it cannot overflow, and is capped before it is narrowed to size_t.
  const std::uint64_t endBit = std::uint64_t{at} * 8 + le32(section, at);
  // The view keeps the sentinel and size in front so that bit positions need no shift, and it ends
  // before the CRC. The data stream starts behind the RL, at bit 192 when at is 20.
  auto rd = std::make_unique<StreamReaders>(section.substr(0, 16 + (at - 16) + size), s.release, (at + 4) * 8,
                                            static_cast<std::size_t>(std::min<std::uint64_t>(endBit, ~std::uint32_t{0})));
  if (!rd->ok()) {
    error = std::string(what) + " section: string stream out of range";
    return nullptr;
  }
  return rd;
}

// The header variables the database keeps by name, each listed once for
// both directions (toVars: file to database).
void bridgeHeader(HeaderData& h, HeaderVars& v, Release r, bool toVars) {
  // On the way to the file the value already in h goes in as the fallback, so a variable that the
  // database lacks keeps the default of HeaderData.
  auto real = [&](const char* name, double& x) {
    if (toVars)
      v.setReal(name, x);
    else
      x = v.getReal(name, x);
  };
  auto integer = [&](const char* name, int& x) {
    if (toVars)
      v.setInt(name, x);
    else
      x = v.getInt(name, x);
  };
  // Flags travel as integers; any value but 0 counts as set. When going to the database the last
  // line only writes x back unchanged.
  auto flag = [&](const char* name, bool& x) {
    int i = x;
    integer(name, i);
    x = i != 0;
  };
  auto point = [&](const char* name, Vec3& x, bool is3d) {
    if (toVars)
      v.setPoint(name, x, is3d);
    else
      x = v.getPoint(name, x);
  };
  point("$INSBASE", h.model.insbase, true);
  point("$EXTMIN", h.model.extmin, true);
  point("$EXTMAX", h.model.extmax, true);
  point("$LIMMIN", h.model.limmin, false);
  point("$LIMMAX", h.model.limmax, false);
  flag("$ORTHOMODE", h.orthomode);
  real("$LTSCALE", h.ltscale);
  real("$TEXTSIZE", h.textsize);
  integer("$CECOLOR", h.cecolor);
  real("$DIMSCALE", h.dimscale);
  real("$DIMASZ", h.dimasz);
  real("$DIMEXO", h.dimexo);
  real("$DIMDLI", h.dimdli);
  real("$DIMEXE", h.dimexe);
  real("$DIMTXT", h.dimtxt);
  real("$DIMCEN", h.dimcen);
  real("$DIMTVP", h.dimtvp);
  flag("$DIMTIH", h.dimtih);
  flag("$DIMTOH", h.dimtoh);
  integer("$DIMTAD", h.dimtad);
  real("$DIMGAP", h.dimgap);
  integer("$DIMCLRD", h.dimclrd);
  integer("$DIMCLRE", h.dimclre);
  integer("$DIMCLRT", h.dimclrt);
  real("$DIMLFAC", h.dimlfac);
  integer("$DIMDEC", h.dimdec);
  integer("$LUNITS", h.lunits);
  integer("$LUPREC", h.luprec);
  integer("$AUNITS", h.aunits);
  integer("$AUPREC", h.auprec);
  flag("$TILEMODE", h.tilemode);
  flag("$PSLTSCALE", h.psltscale);
  // For R13 and R14 the variable is passed over in both directions, so what the database holds for
  // it stays as it is.
  if (atLeast(r, Release::R2000)) integer("$INSUNITS", h.insunits);
}

// Header references that the database keeps as names.
std::vector<std::pair<Handle*, const char*>> headerNames(HeaderData& h) {
  // The pointers lead into h, which must outlive the list. The decoder looks up the name behind
  // each handle; the encoder stores the handle of each name through the pointer.
  return {{&h.textstyle, "$TEXTSTYLE"}, {&h.clayer, "$CLAYER"}, {&h.celtype, "$CELTYPE"},
          {&h.dimstyle, "$DIMSTYLE"}, {&h.dimtxsty, "$DIMTXSTY"}};
}

// What the decoder keeps of a class record: the name that canonicalType() and kindName() go by,
// and whether its objects are entities.
struct ClassInfo {
  std::string dxfName;
  bool entity = false;
};

// An entity read but not yet placed. entmode tells where it belongs: 2 model space, 1 paper space,
// 0 the block or entity whose handle is in owner.
struct PendingEntity {
  std::unique_ptr<Entity> entity;
  Handle owner = 0;
  int entmode = 2;
};

// Holds everything read from one file until assemble() moves it into the database. Because the
// collected records are moved out, run() works once per object. The sections must stay alive
// throughout, as the object bytes are views into them.
class Decoder {
 public:
  Decoder(const DwgSections& s, Database& db) : s_(s), db_(db) {}

  Status run() {
    if (!atLeast(s_.release, Release::R13))
      return Status::failure("DWG release " + std::string(releaseName(s_.release)) + " not supported by the object decoder");
    // The class list is needed before any object can be sorted into a phase, and the header before
    // orderBlocks() and assemble(), which ask it for the space blocks and the root dictionary. The
    // first step that fails stops the chain and leaves its message in error_.
    if (!classes() || !objectMap() || !header()) return Status::failure(error_);
    if (s_.second) checkSecondHeader();
    // Table records, blocks and objects first: entities name them.
    entities_.reserve(map_.size());
    // By the time entities are read, names_ has the names of line types, layers, styles and
    // blocks, so handles in an entity can be turned into names at once.
    readObjects(Phase::Names);
    readObjects(Phase::Records);
    // Has to run between records and entities: it completes block names, and block references read
    // afterwards pick up the completed ones.
    orderBlocks();
    readObjects(Phase::Entities);
    if (!error_.empty()) return Status::failure(error_);
    // Objects made while loading take handles above the file's.
    Handle top = hd_.handseed;
    // A seed that lies too low for the map is raised: a seed of 80 with an object of handle 96
    // gives 97.
    for (const auto& loc : map_) top = std::max(top, loc.handle + 1);
    db_.reserveHandlesBelow(top);
    assemble();
    finishHeader();
    db_.ensureStandardContents();
    // Kinds and objects that could not be kept become notes; they do not make the load fail.
    for (const auto& [kind, n] : skipped_)
      status_.notes.push_back(std::to_string(n) + " " + kind + " skipped: kind not kept by the kit");
    if (damaged_) status_.notes.push_back(std::to_string(damaged_) + " damaged objects skipped");
    return status_;
  }

 private:
  bool classes() {
    if (atLeast(s_.release, Release::R2007)) {
      auto split = splitSection(s_.classes, s_, kClassesStart, "classes", error_);
      if (!split) return false;
      // With the string stream attached, the TV calls in readClasses() take their text from there,
      // so one loop serves the framed form of older files and the split form. Class records hold
      // no handles, hence the null.
      split->data().useStreams(&split->strings(), nullptr);
      return readClasses(split->data());
    }
    std::string_view data = framedData(s_.classes, kClassesStart, "classes", error_);
    // An empty view comes from a broken frame as well as from a size of 0. Only the broken frame
    // sets error_, so a section without classes counts as read.
    if (data.empty()) return error_.empty();
    BitReader r(data, s_.release);
    return readClasses(r);
  }

  bool readClasses(BitReader& r) {
    const bool split = atLeast(s_.release, Release::R2007);
    // These fields stand before the first record and must be consumed to reach it. Their values
    // are not used: the loop below goes by the bits left, not by the highest class number.
    if (atLeast(s_.release, Release::R2004)) {
      r.readBS();
      r.readRC();
      r.readRC();
      r.readB();
    }
    std::string text, dxf;
    // A short remainder is padding and must not be taken for another class: up to 16 bits where
    // the texts lie in their own stream, up to 32 bits where they lie among the data.
    while (r.bitsLeft() > (split ? 16 : 8 * 4) && !r.failed()) {
      int num = r.readBS();
      r.readBS();
      // Application name and C++ name go into the same string, since only the DXF name that
      // follows is kept.
      r.TV(text);
      r.TV(text);
      r.TV(dxf);
      r.readB();
      int item = static_cast<std::uint16_t>(r.readBS());
      if (atLeast(s_.release, Release::R2004))
        for (int i = 0; i < 5; ++i) r.readBL();
      // A record cut short is dropped, while the classes before it stay and the section still
      // counts as read.
      if (r.failed()) break;
      // Numbers outside this window are ignored, so that a damaged record cannot take over one of
      // the fixed type numbers. When a number comes twice, the later record replaces the earlier
      // one.
      if (num >= kFirstClass && num < kFirstClass + 4096) classes_[num] = ClassInfo{dxf, item == 0x1F2};
    }
    return true;
  }

  // Reads the map page by page. A page has its size, high byte first, then pairs of steps in
  // handle and offset, then a CRC. The size counts its own two bytes but not the CRC, so a page
  // takes size + 2 bytes of the map.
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
      // High byte first, unlike the longs read by le32(): the bytes 07 F0 (hex) give 2032.
      std::size_t size = (static_cast<unsigned char>(m[pos]) << 8) | static_cast<unsigned char>(m[pos + 1]);
      // A size of 2 covers just the size field itself: the page without entries that closes the
      // map.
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
        // Both values are running sums. The steps (5, 100) and (2, -40) name handle 5 at offset
        // 100 and handle 7 at offset 60.
        handle += r.readMC();
        const std::int64_t step = r.readMCSigned();
        if (r.failed()) break;
        // Steps from a damaged file could overflow the signed sum, which is undefined behaviour in
        // C++; the builtin reports it instead.
        if (__builtin_add_overflow(offset, step, &offset)) {
          error_ = "object map: offset out of range";
          return false;
        }
        // An offset outside the object section costs this one entry. The sums already include its
        // steps, so the entries behind it still come out right. objectBytes() relies on this check
        // when it cuts its view.
        if (offset < 0 || static_cast<std::uint64_t>(offset) >= s_.objects.size()) {
          ++damaged_;
          continue;
        }
        map_.push_back({handle, static_cast<std::uint32_t>(offset)});
      }
      pos += size + 2;
      // An object takes at least one byte, so more entries than object bytes means a damaged map;
      // stopping here bounds the memory it can claim.
      if (map_.size() > s_.objects.size()) break;
    }
    return true;
  }

  bool header() {
    if (atLeast(s_.release, Release::R2007)) {
      // Texts and handles (but the handle seed) come from their own streams.
      auto split = splitSection(s_.header, s_, kHeaderStart, "header", error_);
      if (!split) return false;
      split->data().useStreams(&split->strings(), &split->handles());
      fields(split->data(), hd_);
      // A header cut short does not stop the load: the variables read up to that point are used,
      // and the note tells the caller.
      if (split->failed()) status_.notes.push_back("header variables cut short");
      return true;
    }
    std::string_view data = framedData(s_.header, kHeaderStart, "header", error_);
    if (data.empty()) return error_.empty();
    BitReader r(data, s_.release);
    fields(r, hd_);
    if (r.failed()) status_.notes.push_back("header variables cut short");
    return true;
  }

  // The second file header repeats the handle seed and the handles of the
  // control objects and root dictionaries; a difference is noted.
  void checkSecondHeader() {
    // Records are matched by their number, not by their position. A number that the expected list
    // lacks is passed over, and the numbers that differ are joined in one note, such as "3, 11".
    const std::vector<SecondHeaderHandle> expected = secondHeaderHandles(hd_);
    std::string differing;
    for (const SecondHeaderHandle& rec : s_.second->handles) {
      for (const SecondHeaderHandle& e : expected)
        if (e.number == rec.number && e.value != rec.value)
          differing += (differing.empty() ? "" : ", ") + std::to_string(rec.number);
    }
    if (!differing.empty())
      status_.notes.push_back("second file header: handle records " + differing + " differ from the header variables");
  }

  // The object at a map entry: its bytes after the size (2010 and later:
  // after the size of its handles in bits as well, which it does not count).
  std::string_view objectBytes(const ObjectLocation& loc, std::uint64_t* handleBits = nullptr) {
    // The result is a view into the object section, or empty when the size cannot be read, is 0 or
    // runs past the section. Callers take an empty view as a damaged object.
    BitReader r(s_.objects.substr(loc.offset), s_.release);
    std::uint32_t size = r.readMS();
    if (atLeast(s_.release, Release::R2010)) {
      std::uint64_t bits = r.readMC();
      if (handleBits) *handleBits = bits;
    }
    std::size_t start = r.bytePos();
    // The start is compared before it is subtracted, so the last difference cannot wrap. With 100
    // bytes left from the offset and a start of 2, the size may be at most 98.
    if (r.failed() || size == 0 || start > s_.objects.size() - loc.offset || size > s_.objects.size() - loc.offset - start)
      return {};
    return s_.objects.substr(loc.offset + start, size);
  }

  // The name used in notes: the class's own DXF name where the type is a class, then the short
  // list of fixed types below, and failing both the type number.
  std::string kindName(int type) const {
    auto it = classes_.find(type);
    if (it != classes_.end()) return it->second.dxfName;
    static const std::map<int, std::string> fixed = {
        {kShape, "SHAPE"}, {kViewport, "VIEWPORT"}, {kRegion, "REGION"}, {kSolid3d, "3DSOLID"}, {kBody, "BODY"},
        {kLeader, "LEADER"}, {kTolerance, "TOLERANCE"}, {kMline, "MLINE"}, {kHatchFixed, "HATCH"}};
    auto f = fixed.find(type);
    return f != fixed.end() ? f->second : "object type " + std::to_string(type);
  }

  // For a type listed in the classes section the class record decides; otherwise the fixed type
  // numbers do.
  bool isEntity(int type) const {
    auto it = classes_.find(type);
    return it != classes_.end() ? it->second.entity : isEntityType(type);
  }

  // The type a class number stands for among the kinds with fixed numbers.
  int canonicalType(int type) const {
    // Class numbers are given out per file, so the switches below cannot name them. A file that
    // lists LWPOLYLINE under any class number gets kLwPolylineFixed here; classes not named here
    // keep their number.
    auto it = classes_.find(type);
    if (it == classes_.end()) return type;
    const std::string& n = it->second.dxfName;
    if (n == "LWPOLYLINE") return kLwPolylineFixed;
    if (n == "LAYOUT") return kLayoutFixed;
    if (n == "HATCH") return kHatchFixed;
    if (n == "ACAD_TABLE") return kTableClass;
    return type;
  }

  // Line types first (layers name them), then the other records and
  // objects, then the entities.
  enum class Phase { Names, Records, Entities };
  // Takes the type as stored in the file, not the canonical one, because isEntity() looks it up
  // among the file's classes.
  Phase phaseOf(int type) const {
    if (type == kLtype) return Phase::Names;
    return isEntity(type) ? Phase::Entities : Phase::Records;
  }

  void readObjects(Phase phase) {
    // Each phase goes over the whole map and reads the type of each object, but only the objects
    // of the phase asked for are read further. The order of the map therefore carries over into
    // the collected lists.
    for (const auto& loc : map_) {
      std::uint64_t handleBits = 0;
      std::string_view bytes = objectBytes(loc, &handleBits);
      std::size_t endBit = 0;
      // 2010 and later: the data and strings end where the handles begin.
      if (bytes.empty() || (atLeast(s_.release, Release::R2010) && !endBitFromHandleSize(bytes.size(), handleBits, endBit))) {
        // The same damaged entry turns up in all three phases; it is counted in the first one
        // only.
        if (phase == Phase::Names) ++damaged_;
        continue;
      }
      // The second argument comes out as the bytes from the object's start to the end of the
      // object section. It rests on pointer arithmetic, so bytes must remain a view into
      // s_.objects.
      ObjectIn io(bytes, s_.objects.size() - static_cast<std::size_t>(bytes.data() - s_.objects.data()), s_.release, names_);
      // Must be set before the fields are read. It stays 0 before 2010, where no handle size
      // stands in front of the object.
      io.frame().handleStreamBit = endBit;
      int type = io.readOT();
      if (io.failed() || phaseOf(type) != phase) continue;
      // The frame keeps the stored type, by which readObject() later looks up the class, while the
      // switch works on the canonical type.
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
    // Enters the record's name under its handle for the objects read later. A record that failed
    // to read gets no name, and the false result makes the caller drop it.
    rec.handle = io.frame().handle;
    if (io.failed()) return false;
    names_[rec.handle] = rec.name;
    return true;
  }

  template <class R>
  void readRecord(ObjectIn& io, std::vector<std::unique_ptr<R>>& into) {
    auto rec = std::make_unique<R>();
    fields(io, *rec);
    if (finishRecord(io, *rec)) into.push_back(std::move(rec));
  }

  void readObject(ObjectIn& io, int type) {
    ObjectFrame& f = io.frame();
    switch (type) {
      case kLayer: return readRecord(io, layers_);
      case kLtype: return readRecord(io, linetypes_);
      case kStyle: {
        // The handle test that follows makes sure that back() is the style just read: after a
        // failed read it would be an earlier one. The file name goes into names_ only; the
        // record's own name stays empty.
        readRecord(io, styles_);
        // The style of a shape file usually has no name: shapes name it by
        // its file.
        if (!styles_.empty() && styles_.back()->handle == f.handle && styles_.back()->name.empty() &&
            (styles_.back()->flags & 1))
          names_[f.handle] = styles_.back()->fontFile;
        return;
      }
      case kAppId: return readRecord(io, appIds_);
      case kDimStyle: {
        auto rec = std::make_unique<DimStyleRecord>();
        // The text style may come later in the map than this record, so its handle is kept beside
        // it and turned into a name in assemble().
        Handle textStyle = 0;
        fields(io, *rec, textStyle);
        if (finishRecord(io, *rec)) dimStyles_.push_back({std::move(rec), textStyle});
        return;
      }
      case kBlockHeader: {
        auto rec = std::make_unique<BlockRecord>();
        // The handles of the block's begin, end and layout are kept beside the record until
        // assemble() can join them.
        BlockHandles bh;
        fields(io, *rec, bh);
        if (finishRecord(io, *rec)) blocks_.push_back({std::move(rec), bh});
        return;
      }
      case kBlockControl: {
        ControlData c;
        // Must be set before fields(): the block table ends with two extra handles, model space
        // and paper space, which orderBlocks() uses.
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
        // The name stored here is read to get past it and then dropped; a block takes its name
        // from its header record.
        std::string name;
        fields(io, *e, name);
        // Kept by handle, since the block header refers to its begin and end that way and may be
        // joined to them only in assemble().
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
    SubChain chain;
    // No entity comes back for a kind the kit does not keep. It is then counted by kind for the
    // notes and remembered with its owner, so that assemble() can tell which block it is missing
    // from.
    p.entity = readEntity(io, type, chain);
    if (!p.entity) {
      const std::string kind = kindName(io.frame().type);
      ++skipped_[kind];
      skippedEntities_.push_back({kind, f.owner, f.entmode});
      return;
    }
    // A half-read entity is dropped here; readObjects() sees the failed reader and counts it as
    // damaged.
    if (io.failed()) return;
    p.entity->handle = f.handle;
    p.owner = f.owner;
    p.entmode = f.entmode;
    entities_.push_back(std::move(p));
  }

  template <class T>
  std::unique_ptr<Entity> read(ObjectIn& io) {
    auto e = std::make_unique<T>();
    fields(io, *e);
    return e;
  }

  // A kind the database keeps as its DXF groups.
  template <class Data>
  std::unique_ptr<Entity> readGroups(ObjectIn& io, const char* name,
                                     std::vector<GenericEntity::Group> (*groups)(const Data&)) {
    auto e = std::make_unique<GenericEntity>(name);
    Data d;
    fields(io, *e, d);
    // Applies to data types that have a `failed` member. The null result sends the entity the way
    // of the kinds not kept.
    if constexpr (requires { d.failed; }) {
      if (d.failed) return nullptr;  // a form the kit does not read
    }
    // When the caller did not ask for groups, the entity still comes back, without them, so it is
    // placed in its block like the others.
    if (!db_.readScope.entityGroups) return e;
    e->groups = groups(d);
    e->groups.shrink_to_fit();  // kept as long as the drawing: no room to grow
    // The move comes after groups(d), which still needs the whole of d.
    if constexpr (requires { d.sab; }) e->binary = std::move(d.sab);
    return e;
  }

  // Creates the entity for a canonical type and fills it through the matching fields(). Null means
  // that the kind is not kept. The chain receives the sub-entity handles of polylines and block
  // references, but the decoder joins sub-entities by their owner handle instead.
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
      case kHatchFixed: {
        auto e = read<Hatch>(io);
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        if (!db_.readScope.hatchPatternLines)
          std::vector<HatchPatternLine>().swap(static_cast<Hatch&>(*e).patternLines);
        return e;
      }
      case kSeqend: return read<SequenceEnd>(io);
      case kLeader: return read<Leader>(io);
      case kViewport: return read<Viewport>(io);
      case kShape: return read<Shape>(io);
      case kTableClass: return read<kit::Table>(io);
      case kTolerance: return readGroups<ToleranceData>(io, "TOLERANCE", toleranceGroups);
      case kRegion: return readGroups<ModelerData>(io, "REGION", modelerGroups);
      case kSolid3d: return readGroups<ModelerData>(io, "3DSOLID", modelerGroups);
      case kBody: return readGroups<ModelerData>(io, "BODY", modelerGroups);
      case kMline: return readGroups<MlineData>(io, "MLINE", mlineGroups);
      case kRay:
      case kXline: {
        auto e = std::make_unique<Ray>();
        // One class stands for both kinds, so the kind has to be set on the object: from here on
        // the type number is gone.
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
    // Model space and paper space take places 0 and 1, the table's entries follow from 2.
    // emplace() leaves a place already given, so a space block or a handle listed twice keeps its
    // first place.
    position[blockOrder_.extra[0]] = 0;
    position[blockOrder_.extra[1]] = 1;
    for (std::size_t i = 0; i < blockOrder_.entries.size(); ++i) position.emplace(blockOrder_.entries[i], i + 2);
    auto placeOf = [&](Handle h) {
      auto it = position.find(h);
      // A block that the table does not list gets a place from its handle on top of the table's
      // size: with 5 places known, handle 40 goes to 45.
      return it == position.end() ? position.size() + h : it->second;
    };
    std::stable_sort(blocks_.begin(), blocks_.end(),
                     [&](const auto& a, const auto& b) { return placeOf(a.first->handle) < placeOf(b.first->handle); });
    // The length test leaves names that already carry a number alone. A "*D" that is the fourth
    // entry of the table stands at place 5 and becomes "*D5". names_ is changed along with the
    // record, or references would keep the bare prefix.
    for (auto& [rec, bh] : blocks_)
      if (rec->name.size() == 2 && rec->name[0] == '*') {
        rec->name += std::to_string(placeOf(rec->handle));
        names_[rec->handle] = rec->name;
      }
    // The paper spaces of further layouts are all stored as "*Paper_Space":
    // they are numbered from 0 in table order.
    int paperSpaces = 0;
    // The paper space named by the header keeps its plain name. With two further layouts the
    // others become "*Paper_Space0" and "*Paper_Space1", which also keeps the block names
    // distinct.
    for (auto& [rec, bh] : blocks_)
      if (rec->handle != hd_.paperSpaceBlock && upperName(rec->name) == "*PAPER_SPACE") {
        rec->name += std::to_string(paperSpaces++);
        names_[rec->handle] = rec->name;
      }
  }

  // Puts the records, blocks, entities and objects into the database.
  void assemble() {
    // The records are moved out of their lists here, so nothing after this may use the lists
    // again. Line types go in before the layers.
    for (auto& r : linetypes_) db_.addLinetype(std::move(r));
    for (auto& r : layers_) db_.addLayer(std::move(r));
    for (auto& r : styles_) db_.addTextStyle(std::move(r));
    for (auto& [r, style] : dimStyles_) {
      // A text style handle without a known name leaves the record's text style as it was.
      auto it = names_.find(style);
      if (it != names_.end()) r->textStyle = it->second;
      db_.addDimStyle(std::move(r));
    }
    for (auto& r : appIds_) db_.addAppId(r->name);
    std::unordered_map<Handle, BlockRecord*> blocks;
    // Only the common entity part of the begin and end is copied over, such as the layer.
    for (auto& [rec, bh] : blocks_) {
      if (auto it = blockBegins_.find(bh.begin); it != blockBegins_.end()) {
        static_cast<Entity&>(rec->begin) = static_cast<Entity&>(*it->second);
      }
      if (auto it = blockEnds_.find(bh.end); it != blockEnds_.end()) {
        static_cast<Entity&>(rec->end) = static_cast<Entity&>(*it->second);
      }
      // Set after the copies, so that the handles from the block header hold even when the begin
      // or end object was not found.
      rec->begin.handle = bh.begin;
      rec->end.handle = bh.end;
      rec->layout = bh.layout;
      // The pointer is taken before the move. A block that the database refuses does not get into
      // the map, and entities that name it as owner then count as without an owner.
      BlockRecord* raw = rec.get();
      if (db_.addBlock(std::move(rec))) blocks[raw->handle] = raw;
    }
    // When the header names a block that was not read, the database's own space block takes its
    // place.
    BlockRecord* model = blocks.count(hd_.modelSpaceBlock) ? blocks[hd_.modelSpaceBlock] : db_.modelSpace();
    BlockRecord* paper = blocks.count(hd_.paperSpaceBlock) ? blocks[hd_.paperSpaceBlock] : db_.paperSpace();

    // Sub-entities join their owners first. Only entities that are no
    // sub-entities can own: a damaged file may name a sub-entity (moved or
    // dropped below) as the owner of another.
    auto isSub = [](const Entity& e) {
      return e.kind() == EntityKind::Vertex || e.kind() == EntityKind::Attribute || e.kind() == EntityKind::SequenceEnd;
    };
    std::unordered_map<Handle, Entity*> byHandle;
    for (auto& p : entities_)
      if (!isSub(*p.entity)) byHandle[p.entity->handle] = p.entity.get();
    // entities_ is in the order of the object map, and vertices and attributes join their owner in
    // that order. release() and reset() leave null pointers behind, which the next loop skips.
    for (auto& p : entities_) {
      Entity& e = *p.entity;
      if (!isSub(e)) continue;
      auto it = byHandle.find(p.owner);
      Entity* owner = it == byHandle.end() ? nullptr : it->second;
      // Both the owner's class and the kind of the sub-entity must fit, which is what makes the
      // static casts below valid.
      if (auto* pl = dynamic_cast<Polyline*>(owner); pl && e.kind() == EntityKind::Vertex) {
        pl->vertices.emplace_back(static_cast<Vertex*>(p.entity.release()));
      } else if (auto* ref = dynamic_cast<BlockReference*>(owner); ref && e.kind() == EntityKind::Attribute) {
        ref->attributes.emplace_back(static_cast<Attribute*>(p.entity.release()));
      } else {
        p.entity.reset();  // sequence ends, and sub-entities without their owner
      }
    }
    std::unordered_map<const BlockRecord*, int> viewports;
    for (auto& p : entities_) {
      if (!p.entity) continue;
      // entmode decides before the owner handle does: with 2 or 1 the handle is not looked at, and
      // only 0 asks the block map.
      BlockRecord* block = p.entmode == 2 ? model : p.entmode == 1 ? paper : nullptr;
      if (p.entmode == 0) {
        auto it = blocks.find(p.owner);
        block = it == blocks.end() ? nullptr : it->second;
      }
      if (!block) {
        // The entity is dropped with a count, since there is no block to hold it.
        ++orphans_;
        continue;
      }
      // Viewports are numbered in their layout's order (1: the layout's own).
      if (auto* vp = dynamic_cast<Viewport*>(p.entity.get())) vp->number = ++viewports[block];
      db_.appendEntity(block, std::move(p.entity));
    }
    if (orphans_) status_.notes.push_back(std::to_string(orphans_) + " entities without an owner skipped");
    // The same placement rule as for entities above. Skipped entities whose block is unknown are
    // not passed on.
    for (const SkippedEntity& k : skippedEntities_) {
      const BlockRecord* block = k.entmode == 2 ? model : k.entmode == 1 ? paper : nullptr;
      if (k.entmode == 0) {
        auto it = blocks.find(k.owner);
        block = it == blocks.end() ? nullptr : it->second;
      }
      if (block) db_.skippedEntities.push_back({block->handle, k.name});
    }

    // The named-object dictionary becomes the root.
    std::stable_partition(dictionaries_.begin(), dictionaries_.end(),
                          [&](const auto& d) { return d->handle == hd_.dictNamed; });
    for (auto& d : dictionaries_) {
      // A dictionary without an owner is hung under the named-object dictionary; the test on the
      // handle keeps that one from owning itself.
      if (d->handle != hd_.dictNamed && d->owner == 0) d->owner = hd_.dictNamed;
      db_.addObject(std::move(d));
    }
    for (auto& l : layouts_) db_.addObject(std::move(l));
  }

  void finishHeader() {
    HeaderVars& v = db_.header();
    bridgeHeader(hd_, v, s_.release, true);
    v.setText("$ACADVER", acadVersion(s_.release));
    for (auto [h, var] : headerNames(hd_)) {
      // A handle that leads to no known name leaves the variable as the database has it.
      auto it = names_.find(*h);
      if (it != names_.end()) v.setText(var, it->second);
    }
    // A negative value stands for no measurement setting, and the database then keeps its own.
    if (s_.measurement >= 0) v.setInt("$MEASUREMENT", s_.measurement);
  }

  const DwgSections& s_;
  Database& db_;
  // Collects notes about things that were left out or repaired, whereas error_ below holds the
  // reason for a failed load.
  Status status_;
  std::string error_;
  std::map<int, ClassInfo> classes_;
  std::vector<ObjectLocation> map_;
  HeaderData hd_;
  // Name by handle, shared with each ObjectIn. It grows through the first two phases and is
  // adjusted by orderBlocks(), so the entity phase sees the final names.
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
  struct SkippedEntity {
    std::string name;
    Handle owner = 0;
    int entmode = 2;
  };
  std::vector<SkippedEntity> skippedEntities_;  // entities of kinds not kept
  std::map<std::string, int> skipped_;
  // Map entries that point outside the object section, and objects that could not be read.
  int damaged_ = 0;
  int orphans_ = 0;
};


// ------------------------------------------------------------------ encoder

class Encoder {
 public:
  // New handles start where the database's own end. The database is const and does not learn of
  // them; the file's handle seed comes from next_ once the writing is done.
  Encoder(const Database& db, Release r, EncodedSections& out) : db_(db), r_(r), out_(out), next_(db.nextHandle()) {}

  // Lookups and control handles come first because records and entities refer to each other by
  // handle. classes() must run before blocks() and objects(), as it sets the type numbers they
  // write. objects() ends with the header, so no handle may be taken after it.
  Status run() {
    lookups();
    assignHandles();
    classes();
    header();
    tables();
    blocks();
    objects();
    // Objects are written table by table and block by block, not by handle. encodeObjectMap()
    // stores the steps between handles as unsigned numbers, so it needs them in rising order.
    std::sort(out_.map.begin(), out_.map.end(), [](const auto& a, const auto& b) { return a.handle < b.handle; });
    for (const auto& [what, n] : left_) status_.notes.push_back(std::to_string(n) + " " + what);
    return status_;
  }

 private:
  Handle take() { return next_++; }

  // A layer record for every layer an entity names that the drawing's
  // layer table lacks, so that the entity keeps its layer; the style
  // records of the shape files of shapes.
  void missingRecords() {
    std::unordered_set<std::string> seen, made;  // names met as they stand; names made, in upper case
    const std::string* last = nullptr;
    auto check = [&](const std::string& layer) {
      // Neighbouring entities often share a layer, and this spares them the hash lookup. The
      // pointer is good for the whole walk, since the strings belong to the unchanged database.
      if (last && *last == layer) return;
      last = &layer;
      if (layer.empty() || !seen.insert(layer).second || db_.layers().find(layer)) return;
      // `seen` compares names as written, `made` without case: an entity on "Walls" and one on
      // "WALLS" both pass `seen`, but only the first gets a record made.
      if (!made.insert(upperName(layer)).second) return;
      auto rec = std::make_unique<LayerRecord>();
      rec->name = layer;
      rec->handle = take();
      madeLayers_.push_back(std::move(rec));
    };
    for (const auto& b : db_.blocks()) {
      check(b->begin.layer);
      check(b->end.layer);
      for (const auto& e : b->entities) {
        // Erased entities are not written, so they need no layer record either.
        if (e->erased) continue;
        check(e->layer);
        switch (e->kind()) {
          case EntityKind::Shape: shapeFile(static_cast<const Shape&>(*e).style); break;
          case EntityKind::Polyline2d:
          case EntityKind::Polyline3d:
          case EntityKind::PolygonMesh:
          case EntityKind::PolyFaceMesh:
            // Vertices and attributes are written as objects of their own with their own layers,
            // so these are checked as well.
            for (const auto& v : static_cast<const Polyline&>(*e).vertices) check(v->layer);
            break;
          case EntityKind::BlockReference:
          case EntityKind::Table:
            for (const auto& a : static_cast<const BlockReference&>(*e).attributes) check(a->layer);
            break;
          default: break;
        }
      }
    }
    if (!madeLayers_.empty())
      left_["layers made for entities on layers the drawing lacks"] = static_cast<int>(madeLayers_.size());
  }

  // A shape's style that the drawing lacks (a shape file's style, which
  // has no name, goes by its file): a style record of that shape file.
  void shapeFile(const std::string& style) {
    if (style.empty() || db_.textStyles().find(style)) return;
    for (const auto& made : madeStyles_)
      if (upperName(made->fontFile) == upperName(style)) return;
    auto rec = std::make_unique<TextStyleRecord>();
    // Bit 1 with an empty name marks the style of a shape file, the same form that the decoder
    // recognises when it reads a style.
    rec->flags = 1;
    rec->fontFile = style;
    rec->handle = take();
    madeStyles_.push_back(std::move(rec));
  }

  template <class R>
  static std::vector<const R*> recordsOf(const SymbolTable<R>& table) {
    std::vector<const R*> out;
    out.reserve(table.size());
    for (const auto& rec : table) out.push_back(rec.get());
    return out;
  }

  // The names the release holds (see namesForRelease) and the handles of
  // the records by name.
  template <class R>
  void fill(Table t, const std::vector<const R*>& records) {
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const R* rec : records) names.push_back(rec->name);
    const std::vector<std::string> written = namesForRelease(names, r_);
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The key is the name as the drawing has it, because entities still refer to it that way.
      // The changed name only goes into the record written to the file.
      lookup_[static_cast<int>(t)][upperName(names[i])] = records[i]->handle;
      if (written[i] == names[i]) continue;
      // Holds changed names only; nameOf() falls back to the record's own name.
      writtenNames_[records[i]->handle] = written[i];
      // Names compare without case: upper case alone changes none.
      if (upperName(written[i]) != upperName(names[i])) ++left_["names changed to fit " + std::string(releaseName(r_))];
    }
  }

  void lookups() {
    // Has to come first, so that the layers and styles made here are part of the lists and lookups
    // built below.
    missingRecords();
    layers_ = recordsOf(db_.layers());
    for (const auto& l : madeLayers_) layers_.push_back(l.get());
    fill(Table::Layer, layers_);
    fill(Table::Linetype, recordsOf(db_.linetypes()));
    styles_ = recordsOf(db_.textStyles());
    for (const auto& st : madeStyles_) styles_.push_back(st.get());
    fill(Table::Style, styles_);
    // A made style has no name of its own, so it is also entered under its font file, the text by
    // which shapes ask for it.
    for (const auto& st : madeStyles_) lookup_[static_cast<int>(Table::Style)][upperName(st->fontFile)] = st->handle;
    fill(Table::Block, recordsOf(db_.blocks()));
    fill(Table::DimStyle, recordsOf(db_.dimStyles()));
    fill(Table::AppId, recordsOf(db_.appIds()));
  }

  const std::string& nameOf(const SymbolRecord& rec) const {
    auto it = writtenNames_.find(rec.handle);
    return it == writtenNames_.end() ? rec.name : it->second;
  }

  Handle handleOf(Table t, const std::string& name) const {
    const auto& m = lookup_[static_cast<int>(t)];
    auto it = m.find(upperName(name));
    // 0 is the null handle: a name without a record is written as a reference to nothing.
    return it == m.end() ? 0 : it->second;
  }

  void assignHandles() {
    // The order must match the control indexes (BlockCtl and on), as the position in this list
    // becomes the index into hd_.controls.
    static const char* const kTables[9] = {"BLOCK_RECORD", "LAYER", "STYLE", "LTYPE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE"};
    for (int i = 0; i < 9; ++i) {
      Handle h = db_.tableHandle(kTables[i]);
      // A table handle that the drawing already has is kept; 0 means none, and a new one is taken.
      hd_.controls[i] = h ? h : take();
    }
    // The database keeps no table of this kind, so its control object gets a new handle.
    hd_.controls[VpEntHdrCtl] = take();
  }

  // One object: size, bits, CRC.
  void emit(Handle handle, ObjectOut& io) {
    BitWriter w(r_);
    // The fields must be complete at this point, since size and CRC are worked out from them.
    const std::string& bits = io.bytes();
    // The size counts the object's bits in whole bytes, without the handle size that may follow
    // and without the CRC. An object of 50 bytes with its end bit at 340 gives a handle size of
    // 400 - 340 = 60 bits.
    w.writeMS(static_cast<std::uint32_t>(bits.size()));
    // 2010 and later: the size of the handles in bits, fill included.
    if (atLeast(r_, Release::R2010)) w.writeMC(bits.size() * 8 - io.endBit());
    w.writeBytes(bits);
    // The CRC covers the size fields in front of the object as well.
    std::uint16_t crc = crc16(kSectionCrcSeed, w.bytes().data(), w.bytes().size());
    w.writeRS(static_cast<std::int16_t>(crc));
    // The offset is taken before the bytes are appended, so it points at the object's size. It
    // counts from the start of the object data; encodeObjectMap() adds where that lies in the
    // file.
    out_.map.push_back({handle, static_cast<std::uint32_t>(out_.objects.size())});
    out_.objects += w.bytes();
  }

  ObjectOut start(int type, Handle handle, Handle owner) {
    ObjectOut io(r_, lookup_);
    // The type opens the object, so it is written before the caller runs fields(), which take the
    // handle and owner from the frame.
    io.writeOT(type);
    io.frame().type = type;
    io.frame().handle = handle;
    io.frame().owner = owner;
    return io;
  }

  // ------------------------------------------------------------ classes
  int classType(const std::string& dxfName, const char* cpp, bool entity) {
    // A class's number is its position in the list counted from kFirstClass, so the list may grow
    // but must not be reordered once a number has been given out. Asking again for the same name
    // returns the same number.
    for (std::size_t i = 0; i < classList_.size(); ++i)
      if (classList_[i].dxf == dxfName) return kFirstClass + static_cast<int>(i);
    classList_.push_back({dxfName, cpp, entity});
    return kFirstClass + static_cast<int>(classList_.size()) - 1;
  }

  void classes() {
    // In releases without these classes the type numbers stay 0. typeOf() then reports no type for
    // such entities, and objects() passes over layouts.
    if (atLeast(r_, Release::R14)) lwType_ = classType("LWPOLYLINE", "AcDbPolyline", true);
    if (atLeast(r_, Release::R14)) hatchType_ = classType("HATCH", "AcDbHatch", true);
    if (atLeast(r_, Release::R2000)) layoutType_ = classType("LAYOUT", "AcDbLayout", false);
    // R13 has no class of its own among the kinds written; readers that
    // take at least one class from the section get the dictionary variable,
    // as files of the originating program list it.
    if (classList_.empty()) classType("DICTIONARYVAR", "AcDbDictionaryVar", false);
    StreamWriters sw(r_);
    BitWriter& w = sw.data();
    const bool r2004 = atLeast(r_, Release::R2004), r2007 = atLeast(r_, Release::R2007);
    if (r2007) w.useStreams(&sw.strings(), nullptr);
    if (r2004) {
      // The highest class number in the section: with three classes it is kFirstClass + 2.
      w.writeBS(static_cast<std::int16_t>(kFirstClass + classList_.size() - 1));
      w.writeRC(0);
      w.writeRC(0);
      w.writeB(true);
    }
    for (std::size_t i = 0; i < classList_.size(); ++i) {
      const auto& c = classList_[i];
      w.writeBS(static_cast<std::int16_t>(kFirstClass + i));
      w.writeBS(0);
      // The order of the texts must match readClasses(): application, C++ name, DXF name. With
      // streams attached TV sends them to the string stream, while writeTV puts them among the
      // data.
      for (const std::string& text : {std::string("ObjectDBX Classes"), c.cpp, c.dxf}) {
        if (r2007)
          w.TV(text);
        else
          w.writeTV(text);
      }
      w.writeB(false);
      // 0x1F2 is the value by which the decoder tells entity classes from object classes.
      w.writeBS(static_cast<std::int16_t>(c.entity ? 0x1F2 : 0x1F3));
      if (r2004)
        for (int k = 0; k < 5; ++k) w.writeBL(0);  // instances, release, maintenance, two unknown
    }
    out_.classes = r2007 ? splitFramed(kClassesStart, sw, kClassesEnd) : framed(kClassesStart, w.bytes(), kClassesEnd);
    // 2004 and later: eight zero bytes after the end sentinel, as the
    // originating program leaves them (a reader that looks one byte beyond
    // the check value finds the section's end there).
    if (r2004) out_.classes.append(8, '\0');
  }

  // 2007 and later: the streams of a section after their end bit, counted
  // from the RL that holds it.
  std::string splitFramed(const unsigned char* start, const StreamWriters& sw, const unsigned char* end) const {
    std::size_t endBit = 0, handleBits = 0;
    std::string bytes = sw.finish(endBit, handleBits);
    BitWriter w(r_);
    // finish() counts the end bit from the first data bit, but readers count from this RL, which
    // takes 32 bits itself: 968 is stored as 1000.
    w.writeRL(static_cast<std::int32_t>(32 + endBit));
    w.writeBytes(bytes);
    // 2010 and 2013 files are written with a maintenance release above 3:
    // their sizes carry the high long.
    return framed(start, w.bytes(), end, atLeast(r_, Release::R2010));
  }

  static std::string framed(const unsigned char* start, const std::string& data, const unsigned char* end,
                            bool highSize = false) {
    BitWriter w(Release::R2000);
    // The size counts the data alone, neither the high long nor the CRC, as the checks in
    // framedData() and splitSection() expect.
    w.writeRL(static_cast<std::int32_t>(data.size()));
    if (highSize) w.writeRL(0);
    w.writeBytes(data);
    // Taken over the size fields and the data; the sentinels stay outside.
    std::uint16_t crc = crc16(kSectionCrcSeed, w.bytes().data(), w.bytes().size());
    w.writeRS(static_cast<std::int16_t>(crc));
    std::string out(reinterpret_cast<const char*>(start), 16);
    out += w.bytes();
    out.append(reinterpret_cast<const char*>(end), 16);
    return out;
  }

  // ------------------------------------------------------------ header
  void header() {
    // A copy, because bridgeHeader() serves both directions and takes the variables by non-const
    // reference. Going this way it only reads them.
    HeaderVars vars = db_.header();
    bridgeHeader(hd_, vars, r_, false);
    for (auto [h, var] : headerNames(hd_)) {
      // $TEXTSTYLE and $DIMTXSTY both fall through to the style table.
      Table t = std::string_view(var) == "$CLAYER"     ? Table::Layer
                : std::string_view(var) == "$CELTYPE"  ? Table::Linetype
                : std::string_view(var) == "$DIMSTYLE" ? Table::DimStyle
                                                       : Table::Style;
      *h = handleOf(t, vars.getText(var));
    }
    if (const BlockRecord* m = db_.modelSpace()) hd_.modelSpaceBlock = m->handle;
    if (const BlockRecord* p = db_.paperSpace()) hd_.paperSpaceBlock = p->handle;
    hd_.ltByLayer = handleOf(Table::Linetype, "ByLayer");
    hd_.ltByBlock = handleOf(Table::Linetype, "ByBlock");
    hd_.ltContinuous = handleOf(Table::Linetype, "Continuous");
    if (Dictionary* root = db_.rootDictionary()) {
      hd_.dictNamed = root->handle;
      hd_.dictGroup = root->find("ACAD_GROUP");
      hd_.dictMlinestyle = root->find("ACAD_MLINESTYLE");
      // Layouts are written from 2000 on, so older files get no handle for their dictionary.
      if (atLeast(r_, Release::R2000)) hd_.dictLayouts = root->find("ACAD_LAYOUT");
    }
    // Written last: the handle seed covers every handle given out here.
  }

  void finishHeader() {
    // By now next_ is one above the last handle given out. A handle taken after this would lie at
    // or above the seed in the file.
    hd_.handseed = next_;
    // Taken after the seed is set, because the seed is the first of these records.
    out_.keyHandles = secondHeaderHandles(hd_);
    out_.handseed = hd_.handseed;
    for (int i = 0; i < 2; ++i) {
      out_.tdcreate[i] = hd_.tdcreate[i];
      out_.tdupdate[i] = hd_.tdupdate[i];
    }
    if (atLeast(r_, Release::R2007)) {
      StreamWriters sw(r_);
      // Texts and handles leave the data stream here, the counterpart of the useStreams() call in
      // the decoder's header().
      sw.data().useStreams(&sw.strings(), &sw.handles());
      fields(sw.data(), hd_);
      out_.header = splitFramed(kHeaderStart, sw, kHeaderEnd);
      return;
    }
    BitWriter w(r_);
    fields(w, hd_);
    out_.header = framed(kHeaderStart, w.bytes(), kHeaderEnd);
  }

  // ------------------------------------------------------------ tables
  template <class R>
  void recordObjects(int controlType, int recordType, int control, const std::vector<const R*>& table,
                     const std::vector<std::string>& extras = {}) {
    ControlData c;
    for (const R* rec : table) {
      // Records named in extras go into slots of their own at the end of the control object, not
      // among its entries. The names in extras must be in upper case, as they are compared with
      // upperName().
      std::string u = upperName(rec->name);
      if (std::find(extras.begin(), extras.end(), u) != extras.end()) continue;
      c.entries.push_back(rec->handle);
    }
    for (const auto& x : extras) {
      // The slot is written even when the table has no such record, with 0, so that the slots keep
      // their places.
      Handle h = 0;
      for (const R* rec : table)
        if (upperName(rec->name) == x) h = rec->handle;
      c.extra[c.extraCount++] = h;
    }
    Handle ctl = hd_.controls[control];
    ObjectOut io = start(controlType, ctl, 0);
    fields(io, c);
    emit(ctl, io);
    // Block records are left to blocks(), which writes each one together with its entities.
    if constexpr (!std::is_same_v<R, BlockRecord>) {
      for (const R* rec : table) {
        ObjectOut ro = start(recordType, rec->handle, ctl);
        // The copy carries the name fitted to the release; the drawing's record stays as it is.
        R copy = *rec;
        copy.name = nameOf(*rec);
        if constexpr (std::is_same_v<R, DimStyleRecord>) {
          Handle style = handleOf(Table::Style, copy.textStyle);
          fields(ro, copy, style);
        } else {
          fields(ro, copy);
        }
        emit(rec->handle, ro);
      }
    }
  }

  // Tables that are written without records still need their control object, because the header
  // variables hold its handle.
  void emptyControl(int type, int control) {
    ControlData c;
    ObjectOut io = start(type, hd_.controls[control], 0);
    fields(io, c);
    emit(hd_.controls[control], io);
  }

  // The viewport table holds the active viewport, looking at the limits.
  void activeVport() {
    const Handle ctl = hd_.controls[VportCtl], rec = take();
    ControlData c;
    c.entries.push_back(rec);
    ObjectOut io = start(kVportControl, ctl, 0);
    fields(io, c);
    emit(ctl, io);
    VportData v;
    // Limits from (0, 0) to (420, 297) put the centre at (210, 148.5), with a height of 297 and an
    // aspect of about 1.41. Empty or inverted limits fall back to 1.0, which also avoids dividing
    // by 0.
    const Vec3 lo = db_.header().getPoint("$LIMMIN"), hi = db_.header().getPoint("$LIMMAX", {420, 297, 0});
    v.viewCenter = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
    v.viewHeight = hi.y > lo.y ? hi.y - lo.y : 1.0;
    v.aspect = hi.y > lo.y && hi.x > lo.x ? (hi.x - lo.x) / (hi.y - lo.y) : 1.0;
    ObjectOut ro = start(kVport, rec, ctl);
    fields(ro, v);
    emit(rec, ro);
  }

  void tables() {
    recordObjects(kBlockControl, kBlockHeader, BlockCtl, recordsOf(db_.blocks()), {"*MODEL_SPACE", "*PAPER_SPACE"});
    recordObjects(kLayerControl, kLayer, LayerCtl, layers_);
    recordObjects(kStyleControl, kStyle, StyleCtl, styles_);
    recordObjects(kLtypeControl, kLtype, LinetypeCtl, recordsOf(db_.linetypes()), {"BYLAYER", "BYBLOCK"});
    emptyControl(kViewControl, ViewCtl);
    emptyControl(kUcsControl, UcsCtl);
    activeVport();
    recordObjects(kAppIdControl, kAppId, AppIdCtl, recordsOf(db_.appIds()));
    recordObjects(kDimStyleControl, kDimStyle, DimStyleCtl, recordsOf(db_.dimStyles()));
    emptyControl(kVpEntHdrControl, VpEntHdrCtl);
  }

  // ------------------------------------------------------------ entities
  int typeOf(const Entity& e) const {
    // The object type for an entity, or 0 when there is none to write it with; written() then
    // leaves the entity out or looks for substitutes.
    switch (e.kind()) {
      case EntityKind::Line: return kLine;
      case EntityKind::Point: return kPoint;
      case EntityKind::Circle: return kCircle;
      case EntityKind::Arc: return kArc;
      case EntityKind::Ellipse: return kEllipse;
      case EntityKind::Spline: return kSpline;
      case EntityKind::Text: return kText;
      case EntityKind::AttributeDefinition: return kAttdef;
      case EntityKind::Attribute: return kAttrib;
      case EntityKind::MText: return kMtext;
      case EntityKind::Solid: return kSolid;
      case EntityKind::Trace: return kTrace;
      case EntityKind::Face3d: return kFace3d;
      case EntityKind::Polyline2d: return kPolyline2d;
      case EntityKind::Polyline3d: return kPolyline3d;
      case EntityKind::PolyFaceMesh: return kPolylinePface;
      case EntityKind::PolygonMesh: return kPolylineMesh;
      // Set by classes(), and 0 for a release that does not list the class.
      case EntityKind::LwPolyline: return lwType_;
      case EntityKind::Hatch: return hatchType_;
      case EntityKind::Ray: return kRay;
      case EntityKind::Xline: return kXline;
      case EntityKind::Leader: return kLeader;
      case EntityKind::Viewport: return kViewport;
      case EntityKind::Shape: return kShape;
      case EntityKind::Tolerance: return kTolerance;
      case EntityKind::Mline: return kMline;
      case EntityKind::Region: return kRegion;
      case EntityKind::Solid3d: return kSolid3d;
      case EntityKind::Body: return kBody;
      case EntityKind::BlockReference: {
        auto& b = static_cast<const BlockReference&>(e);
        // A reference repeated in a grid has an object type of its own: 1 by 1 gives kInsert, 3
        // columns by 1 row gives kMinsert.
        return b.columns > 1 || b.rows > 1 ? kMinsert : kInsert;
      }
      default:
        if (e.isKindOf(EntityKind::Dimension)) return dimensionType(static_cast<const Dimension&>(e).type());
        return 0;
    }
  }

  static int vertexType(const Polyline& pl, const Vertex& v) {
    switch (pl.kind()) {
      case EntityKind::Polyline3d: return kVertex3d;
      case EntityKind::PolygonMesh: return kVertexMesh;
      // In a polyface mesh flag 64 tells the vertices that hold a position from those that
      // describe a face.
      case EntityKind::PolyFaceMesh: return (v.flags & 64) ? kVertexPface : kVertexPfaceFace;
      default: return kVertex2d;
    }
  }

  template <class E, class... Extra>
  void entityObject(int type, E& e, Handle owner, int entmode, Handle prev, Handle next, Extra&... extra) {
    ObjectOut io = start(type, e.handle, owner);
    ObjectFrame& f = io.frame();
    f.entmode = entmode;
    // The frame has to be filled before fields() runs. noLinks is cleared so that the neighbours'
    // handles set below it count.
    f.noLinks = false;
    f.prev = prev;
    f.next = next;
    fields(io, e, extra...);
    emit(e.handle, io);
  }

  template <class E>
  void entityObject(int type, E& e, SubChain& chain, Handle owner, int entmode, Handle prev, Handle next) {
    // Same steps as the template above, for owners of sub-entities: the chain goes to fields()
    // right after the entity.
    ObjectOut io = start(type, e.handle, owner);
    ObjectFrame& f = io.frame();
    f.entmode = entmode;
    f.noLinks = false;
    f.prev = prev;
    f.next = next;
    fields(io, e, chain);
    emit(e.handle, io);
  }

  // The entities a block writes, substitutes included, with their handles.
  std::vector<const Entity*> written(const BlockRecord& b, std::vector<std::unique_ptr<Entity>>& keep) {
    // The result points into the block and into `keep`, which owns the substitutes and must live
    // as long as the list. Handles are settled here, before anything is written, because each
    // entity names its neighbours.
    std::vector<const Entity*> out;
    for (const auto& ep : b.entities) {
      const Entity& e = *ep;
      if (e.erased) continue;
      // DWG finds a shape by its number in the shape file of a text style;
      // one read from DXF has its name only.
      if (e.kind() == EntityKind::Shape && static_cast<const Shape&>(e).style.empty()) {
        ++left_["SHAPE left out: named, not numbered in a shape file"];
        continue;
      }
      if (releaseHasKind(e, r_) && typeOf(e)) {
        out.push_back(&e);
        continue;
      }
      std::string kind(dxfName(e.kind()));
      if (auto* g = dynamic_cast<const GenericEntity*>(&e)) kind = g->name;
      // Substitutes are asked for only when the release lacks the kind. A kind that the release
      // has but typeOf() has no number for is left out with a note.
      auto subs = releaseHasKind(e, r_) ? std::vector<std::unique_ptr<Entity>>{} : substitutesFor(e, r_);
      if (subs.empty()) {
        ++left_[kind + " left out: no DWG form for it in " + std::string(releaseName(r_))];
        continue;
      }
      ++left_[kind + " written as " + std::string(dxfName(subs.front()->kind())) + " for " + std::string(releaseName(r_))];
      for (auto& s : subs) {
        s->handle = take();
        // The plain pointer stays valid after the move into `keep`, which moves the owning pointer
        // and not the entity.
        out.push_back(s.get());
        keep.push_back(std::move(s));
      }
    }
    return out;
  }

  // Writes one entity, along with its sub-entities where it has them. Polylines and block
  // references are taken first, since their objects must name handles of objects that follow; the
  // remaining kinds are cast by their type number.
  void entity(const Entity& ce, Handle owner, int entmode, Handle prev, Handle next) {
    Entity& e = const_cast<Entity&>(ce);  // the field functions only read it here
    const int type = typeOf(e);
    if (auto* pl = dynamic_cast<Polyline*>(&e)) {
      SubChain chain;
      chain.seqend = take();
      std::vector<Handle> hs;
      // A vertex keeps the handle it has; one without gets a new one. This happens before the
      // polyline is written, which names the first, the last and the owned vertices.
      for (auto& v : pl->vertices) hs.push_back(v->handle ? v->handle : take());
      if (!hs.empty()) {
        chain.first = hs.front();
        chain.last = hs.back();
      }
      chain.owned = hs;
      entityObject(type, *pl, chain, owner, entmode, prev, next);
      for (std::size_t i = 0; i < hs.size(); ++i) {
        // A copy, so that a handle made here does not end up in the drawing.
        Vertex v = *pl->vertices[i];
        v.handle = hs[i];
        // Vertices are chained among themselves: with handles 10, 11 and 12 the middle one gets 10
        // and 12, and the ends get 0 on their open side. Their owner is the polyline, so entmode
        // is 0.
        entityObject(vertexType(*pl, v), v, pl->handle, 0, i ? hs[i - 1] : 0, i + 1 < hs.size() ? hs[i + 1] : 0);
      }
      SequenceEnd end;
      end.handle = chain.seqend;
      end.layer = pl->layer;
      // A polyline gets its sequence end even when it has no vertices, because its handle was
      // already taken and written into the chain.
      entityObject(kSeqend, end, pl->handle, 0, 0, 0);
      return;
    }
    if (auto* ref = dynamic_cast<BlockReference*>(&e)) {
      SubChain chain;
      std::vector<Handle> hs;
      for (auto& a : ref->attributes) hs.push_back(a->handle ? a->handle : take());
      // Unlike a polyline, a block reference without attributes has no sequence end, and its chain
      // stays empty.
      if (!hs.empty()) {
        chain.first = hs.front();
        chain.last = hs.back();
        chain.seqend = take();
      }
      chain.owned = hs;
      entityObject(type, *ref, chain, owner, entmode, prev, next);
      for (std::size_t i = 0; i < hs.size(); ++i) {
        Attribute a = *ref->attributes[i];
        a.handle = hs[i];
        entityObject(kAttrib, static_cast<Text&>(a), ref->handle, 0, i ? hs[i - 1] : 0, i + 1 < hs.size() ? hs[i + 1] : 0);
      }
      if (!hs.empty()) {
        SequenceEnd end;
        end.handle = chain.seqend;
        end.layer = ref->layer;
        entityObject(kSeqend, end, ref->handle, 0, 0, 0);
      }
      return;
    }
    switch (type) {
      case kLine: return entityObject(type, static_cast<Line&>(e), owner, entmode, prev, next);
      case kPoint: return entityObject(type, static_cast<Point&>(e), owner, entmode, prev, next);
      case kCircle: return entityObject(type, static_cast<Circle&>(e), owner, entmode, prev, next);
      case kArc: return entityObject(type, static_cast<Arc&>(e), owner, entmode, prev, next);
      case kEllipse: return entityObject(type, static_cast<Ellipse&>(e), owner, entmode, prev, next);
      case kSpline: return entityObject(type, static_cast<Spline&>(e), owner, entmode, prev, next);
      case kText:
      case kAttdef:
      case kAttrib: return entityObject(type, static_cast<Text&>(e), owner, entmode, prev, next);
      case kMtext: return entityObject(type, static_cast<MText&>(e), owner, entmode, prev, next);
      case kSolid:
      case kTrace:
      case kFace3d: return entityObject(type, static_cast<Solid&>(e), owner, entmode, prev, next);
      case kRay:
      case kXline: return entityObject(type, static_cast<Ray&>(e), owner, entmode, prev, next);
      case kLeader: return entityObject(type, static_cast<Leader&>(e), owner, entmode, prev, next);
      case kShape: return entityObject(type, static_cast<Shape&>(e), owner, entmode, prev, next);
      case kViewport: return entityObject(type, static_cast<Viewport&>(e), owner, entmode, prev, next);
      case kTolerance: {
        ToleranceData t = toleranceOf(static_cast<const GenericEntity&>(e));
        return entityObject(type, e, owner, entmode, prev, next, t);
      }
      case kRegion:
      case kSolid3d:
      case kBody: {
        ModelerData m = modelerOf(static_cast<const GenericEntity&>(e));
        // The data was copied out of the entity, so clearing it here affects the file alone. The
        // note tells that the binary form was lost.
        if (!m.sab.empty() && !atLeast(r_, Release::R2004)) {
          m.sab.clear();
          ++left_["binary modeler data left out: " + std::string(releaseName(r_)) + " takes only the text form"];
        }
        return entityObject(type, e, owner, entmode, prev, next, m);
      }
      case kMline: {
        MlineData m = mlineOf(static_cast<const GenericEntity&>(e));
        return entityObject(type, e, owner, entmode, prev, next, m);
      }
      default:
        // The class types are only known at run time and cannot be case labels. What remains after
        // them is a dimension, since written() lets through nothing for which typeOf() returns 0.
        if (type == lwType_) return entityObject(type, static_cast<LwPolyline&>(e), owner, entmode, prev, next);
        if (type == hatchType_) return entityObject(type, static_cast<Hatch&>(e), owner, entmode, prev, next);
        return entityObject(type, static_cast<Dimension&>(e), owner, entmode, prev, next);
    }
  }

  void blocks() {
    for (const auto& bp : db_.blocks()) {
      const BlockRecord& b = *bp;
      // Must live to the end of this pass, as `list` points to the substitutes it owns.
      std::vector<std::unique_ptr<Entity>> keep;
      std::vector<const Entity*> list = written(b, keep);
      // Only the drawing's main paper space gets 1. The paper spaces of other layouts get 0, so
      // that their entities are found by their owner handle.
      const int entmode = b.isModelSpace() ? 2 : &b == db_.paperSpace() ? 1 : 0;
      BlockHandles bh;
      bh.begin = b.begin.handle ? b.begin.handle : take();
      bh.end = b.end.handle ? b.end.handle : take();
      if (!list.empty()) {
        bh.firstEntity = list.front()->handle;
        bh.lastEntity = list.back()->handle;
        // From 2004 on the block header also gets the handles of all its entities, not just the
        // first and last.
        if (atLeast(r_, Release::R2004))
          for (const Entity* e : list) bh.owned.push_back(e->handle);
      }
      if (atLeast(r_, Release::R2000))
        if (const Layout* l = db_.layoutOf(b)) bh.layout = l->handle;
      // Only what the header object needs is copied, with the name fitted to the release; the
      // entities are written separately below.
      BlockRecord copy;
      copy.name = nameOf(b);
      copy.flags = b.flags;
      copy.origin = b.origin;
      copy.description = b.description;
      copy.xrefPath = b.xrefPath;
      ObjectOut io = start(kBlockHeader, b.handle, hd_.controls[BlockCtl]);
      fields(io, copy, bh);
      emit(b.handle, io);
      BlockBegin begin = b.begin;
      begin.handle = bh.begin;
      std::string name = copy.name;
      {
        // The begin and end of model and paper space carry their space, as
        // in the files of the originating program, not an owner.
        ObjectOut bo = start(kBlock, bh.begin, b.handle);
        bo.frame().entmode = b.isLayout() && entmode ? entmode : 0;
        fields(bo, begin, name);
        emit(bh.begin, bo);
      }
      // Neighbours come from `list` and not from the block, so the chain closes over entities that
      // were left out or replaced.
      for (std::size_t i = 0; i < list.size(); ++i)
        entity(*list[i], b.handle, entmode, i ? list[i - 1]->handle : 0, i + 1 < list.size() ? list[i + 1]->handle : 0);
      BlockEnd end = b.end;
      end.handle = bh.end;
      ObjectOut eo = start(kEndblk, bh.end, b.handle);
      // The end follows the same rule for its space as the begin above.
      eo.frame().entmode = b.isLayout() && entmode ? entmode : 0;
      fields(eo, end);
      emit(bh.end, eo);
    }
  }

  // ------------------------------------------------------------ objects
  void objects() {
    // Filled in a pass of its own, because a dictionary may name an object that comes later in the
    // list.
    std::unordered_map<Handle, bool> written;
    for (const auto& o : db_.objects()) {
      if (dynamic_cast<const Dictionary*>(o.get())) written[o->handle] = true;
      if (dynamic_cast<const Layout*>(o.get()) && layoutType_) written[o->handle] = true;
    }
    for (const auto& o : db_.objects()) {
      if (auto* d = dynamic_cast<const Dictionary*>(o.get())) {
        Dictionary copy;
        copy.hardOwner = d->hardOwner;
        copy.cloning = d->cloning;
        // Entries for objects that are not written are dropped, or the file would hold handles
        // that lead to no object.
        for (const auto& e : d->entries)
          if (written.count(e.value)) copy.entries.push_back(e);
        ObjectOut io = start(kDictionary, d->handle, d->owner);
        fields(io, copy);
        emit(d->handle, io);
      } else if (auto* l = dynamic_cast<const Layout*>(o.get()); l && layoutType_) {
        Layout copy = *l;
        Handle block = l->blockRecord;
        ObjectOut io = start(layoutType_, l->handle, l->owner);
        fields(io, copy, block);
        emit(l->handle, io);
      }
    }
    finishHeader();
  }

  struct ClassDef {
    std::string dxf, cpp;
    bool entity;
  };

  const Database& db_;
  Release r_;
  EncodedSections& out_;
  Handle next_;
  Status status_;
  HeaderData hd_;
  // One name-to-handle map per table, indexed by Table and keyed in upper case. Each ObjectOut
  // works from them, so they have to be complete before the first object is started.
  ObjectOut::Lookup lookup_[6];
  std::unordered_map<Handle, std::string> writtenNames_;
  std::vector<std::unique_ptr<LayerRecord>> madeLayers_;
  std::vector<const LayerRecord*> layers_;  // the drawing's and those made
  std::vector<std::unique_ptr<TextStyleRecord>> madeStyles_;  // of shape files
  std::vector<const TextStyleRecord*> styles_;
  std::vector<ClassDef> classList_;
  int lwType_ = 0, hatchType_ = 0, layoutType_ = 0;
  // How often each thing was left out or changed, by the text of its note; run() turns the counts
  // into notes.
  std::map<std::string, int> left_;
};

}  // namespace

Status decodeSections(const DwgSections& sections, Database& db) {
  Decoder d(sections, db);
  return d.run();
}

Status encodeSections(const Database& db, Release release, EncodedSections& out) {
  // Writing covers R13 up to the releases before 2018; nothing is put into `out` when the release
  // is refused.
  if (!atLeast(release, Release::R13) || atLeast(release, Release::R2018))
    return Status::failure("DWG release " + std::string(releaseName(release)) + " not supported by the object encoder");
  Encoder e(db, release, out);
  return e.run();
}

// Writes the map in the form objectMap() reads. The entries must be sorted by handle, and base is
// the position of the object data that is added to each offset.
std::string encodeObjectMap(const std::vector<ObjectLocation>& map, std::uint32_t base) {
  std::string out;
  std::size_t i = 0;
  auto page = [&out](const std::string& data) {
    // The size counts its own two bytes but not the CRC. Size and CRC both go high byte first
    // here, unlike the CRC of an object or a section.
    std::size_t size = data.size() + 2;
    std::string p;
    p += static_cast<char>(size >> 8);
    p += static_cast<char>(size & 0xFF);
    p += data;
    std::uint16_t crc = crc16(kSectionCrcSeed, p.data(), p.size());
    p += static_cast<char>(crc >> 8);
    p += static_cast<char>(crc & 0xFF);
    out += p;
  };
  while (i < map.size()) {
    // Every page starts from handle 0 and offset 0.
    BitWriter w(Release::R2000);
    Handle last = 0;
    std::int64_t lastOffset = 0;
    // Another entry is started while the page holds fewer than 2010 bytes. Even at 2009 an entry
    // of 20 bytes and the size field bring it to 2031, still within 2032.
    while (i < map.size() && w.bytes().size() < 2032 - 2 - 20) {
      // Widened before the base is added, so that the sum does not wrap at 32 bits and the
      // difference below can be negative.
      std::int64_t offset = static_cast<std::int64_t>(map[i].offset) + base;
      w.writeMC(map[i].handle - last);
      w.writeMCSigned(offset - lastOffset);
      last = map[i].handle;
      lastOffset = offset;
      ++i;
    }
    page(w.bytes());
  }
  // A page without data has size 2, which the reader takes as the end of the map. An empty map
  // consists of this page alone.
  page({});
  return out;
}

}  // namespace kit::dwg
