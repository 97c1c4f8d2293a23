/*
 * Turns the group pairs of a DXF file into database records in one pass. run() picks a method by
 * section name; the record sections take the 0 group that opens a record with expectZero(), gather
 * the rest with collect() into the shared groups_, and pick values from there with find(), text(),
 * integer() and the like, so a record must be used up before the next collect(). The release found
 * in the header decides how later text is decoded. Links that cannot be settled while reading wait
 * for finish(), which runs when the sections have been read without a fault.
 */
#include "kit/dxf_reader.h"

#include <set>
#include <unordered_map>
#include <vector>

#include "kit/dxf_entity_io.h"
#include "kit/dxf_groups.h"
#include "kit/text_codec.h"

namespace kit::dxf {
namespace {

// The body runs before the test, so 0 gives "0" and not an empty text. Digits go in at the front,
// lowest first: 0x2A gives "A", then "2A".
std::string hex(Handle h) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  do s.insert(s.begin(), digits[h & 15]);
  while (h >>= 4);
  return s;
}

class Reader {
 public:
  Reader(std::string_view data, Database& db) : in_(data), db_(db) {}

  // A section method returns false for two reasons: fault() has put a failure into status_, or the
  // data ran out. In the second case status_ is still ok and the message about the open section is
  // made here.
  Status run() {
    Group g;
    bool any = false;
    while (next(g)) {
      if (g.code == 0 && g.value() == "EOF") {
        sawEof_ = true;
        break;
      }
      if (g.code == 0 && g.value() == "SECTION") {
        any = true;
        Group name;
        if (!next(name) || name.code != 2) return fault("section name expected");
        std::string section(name.value());
        bool ok = true;
        if (section == "HEADER") ok = header();
        else if (section == "TABLES") ok = tables();
        else if (section == "BLOCKS") ok = blocks();
        else if (section == "ENTITIES") ok = entities();
        else if (section == "OBJECTS") ok = objects();
        else ok = skipSection();
        if (!ok) return status_.ok ? fault("file ends inside section " + section) : status_;
        continue;
      }
      if (!any) return fault("not a DXF file: no section at the start");
      return fault("SECTION expected, found group " + std::to_string(g.code) + " \"" + std::string(g.value()) + "\"");
    }
    // The loop also ends when the tokenizer fails, so its error is asked for before a missing
    // section or EOF is judged.
    if (!in_.error().empty()) return Status::failure(in_.error());
    if (!any) return Status::failure("not a DXF file: no section found");
    if (!sawEof_) status_.notes.push_back("file ends without EOF");
    finish();
    return status_;
  }

 private:
  // Comment groups (999) are dropped here, so the methods below need not expect them in the middle
  // of a record or a point.
  bool next(Group& g) {
    while (in_.next(g))
      if (g.code != 999) return true;
    return false;
  }

  Status fault(const std::string& msg) {
    if (!in_.error().empty()) return Status::failure(in_.error());
    status_ = Status::failure((in_.binary() ? "byte " : "line ") + std::to_string(in_.where()) + ": " + msg);
    return status_;
  }

  bool failed() const { return !status_.ok; }

  // Reads the groups up to the next 0 group into groups_, leaving out
  // application brackets and extended data.
  bool collect(bool keepXdata = false) {
    groups_.clear();
    Group g;
    int bracket = 0;
    while (next(g)) {
      // The 0 group opens the next record and is put back for the caller's expectZero(). If the
      // data ends first, the result is false and the callers drop what was gathered.
      if (g.code == 0) {
        in_.pushBack();
        return true;
      }
      // Brackets may nest, so they are counted. With 102 "{ACAD_REACTORS", 330 1F, 102 "}" the
      // count goes to 1 and back to 0 and all three groups are dropped; otherwise objects() could
      // take the 330 inside for the owner.
      if (g.code == 102) {
        std::string_view v = g.value();
        if (!v.empty() && v.front() == '{') ++bracket;
        else if (v == "}" && bracket > 0) --bracket;
        continue;
      }
      if (bracket > 0 || (g.code >= 1000 && !keepXdata)) continue;
      groups_.push_back(g);
    }
    return false;
  }

  bool expectZero(Group& g) {
    if (!next(g)) return false;
    if (g.code != 0) {
      fault("group 0 expected, found group " + std::to_string(g.code));
      return false;
    }
    return true;
  }

  // release_ changes when header() meets $ACADVER, so text read before that is decoded by the
  // rules of R12.
  std::string decoded(std::string_view raw) const { return decodeText(raw, usesUtf8(release_)); }

  // ---------------------------------------------------------------- header
  bool header() {
    // A 9 group names the variable and the groups after it hold its value. The code of the value,
    // not the name, decides whether it is stored as a point, real, text or integer.
    Group g;
    std::string name;
    while (next(g)) {
      if (g.code == 0) {
        if (g.value() == "ENDSEC") return true;
        return fault("ENDSEC expected in HEADER"), false;
      }
      if (g.code == 9) {
        name = std::string(g.value());
        continue;
      }
      if (name.empty()) continue;
      HeaderVars& h = db_.header();
      if (g.code == 10) {
        Vec3 p{g.real(), 0.0, 0.0};
        bool is3d = false;
        Group c;
        // A point has two or three groups and no count, so reading goes on until another code
        // turns up, which is put back for the outer loop. 10, 20, 9 gives a 2D point with z 0; 10,
        // 20, 30 gives a 3D one.
        while (next(c)) {
          if (c.code == 20) p.y = c.real();
          else if (c.code == 30) {
            p.z = c.real();
            is3d = true;
          } else {
            in_.pushBack();
            break;
          }
        }
        h.setPoint(name, p, is3d);
      } else if (groupType(g.code) == GroupType::Real) {
        h.setReal(name, g.real());
      } else if (groupType(g.code) == GroupType::String) {
        if (g.code == 5) {
          h.setText(name, g.value());
          if (name == "$HANDSEED") db_.reserveHandlesBelow(g.handle());
        } else {
          h.setText(name, decoded(g.value()));
        }
        if (name == "$ACADVER") {
          Release r = releaseFromAcadVersion(g.value());
          if (r == Release::Unknown) {
            status_.notes.push_back("unknown $ACADVER \"" + std::string(g.value()) + "\", read as 2000");
            r = Release::R2000;
          }
          release_ = r;
        }
      } else {
        h.setInt(name, static_cast<int>(g.integer()));
      }
    }
    return false;
  }

  // ---------------------------------------------------------------- tables
  bool tables() {
    Group g;
    while (expectZero(g)) {
      if (g.value() == "ENDSEC") return true;
      if (g.value() != "TABLE") return fault("TABLE expected"), false;
      if (!collect()) return false;
      std::string table;
      for (const auto& t : groups_)
        if (t.code == 2) table = upperName(t.value());
      while (expectZero(g)) {
        if (g.value() == "ENDTAB") break;
        std::string type(g.value());
        if (!collect()) return false;
        record(table, type);
      }
      // The inner loop ends on ENDTAB, on a fault or at the end of the data. A fault stops here;
      // the end of the data makes the outer expectZero() return false.
      if (failed()) return false;
    }
    return false;
  }

  // The first group with the code counts; repeated codes, such as the dashes of a line type, need
  // a loop over groups_. The pointer holds until the next collect().
  const Group* find(int code) const {
    for (const auto& g : groups_)
      if (g.code == code) return &g;
    return nullptr;
  }
  std::string text(int code, std::string_view dflt = {}) const {
    const Group* g = find(code);
    return g ? decoded(g->value()) : std::string(dflt);
  }
  double real(int code, double dflt = 0.0) const {
    const Group* g = find(code);
    return g ? g->real() : dflt;
  }
  // The default serves twice: for a missing group and for one whose value is no integer.
  int integer(int code, int dflt = 0) const {
    const Group* g = find(code);
    return g ? static_cast<int>(g->integer(dflt)) : dflt;
  }
  Handle handle(int code) const {
    const Group* g = find(code);
    return g ? g->handle() : 0;
  }

  template <class R>
  void common(R& rec, int handleCode = 5) {
    rec.name = text(2);
    rec.flags = integer(70);
    rec.handle = handle(handleCode);
    if (!rec.handle && handleCode != 5) rec.handle = handle(5);
  }

  void refused(const std::string& what, const std::string& name) {
    status_.notes.push_back(what + " \"" + name + "\" left out (no name, or a name already used)");
  }

  // A record without a name gets one that its table does not hold yet.
  template <class R>
  void nameUnnamed(R& rec, const SymbolTable<R>& table, const std::string& what) {
    // The counter is shared by the tables: after a layer named UNNAMED_1 an unnamed line type
    // becomes UNNAMED_2. Call this before the record is added, while its name can still be chosen.
    if (!rec.name.empty()) return;
    do rec.name = "UNNAMED_" + std::to_string(++unnamed_);
    while (table.find(rec.name));
    status_.notes.push_back(what + " without a name read as \"" + rec.name + "\"");
  }

  // A record counts when its type matches the table it stands in; anything else falls through and
  // is ignored. The name is copied before a record is moved into the database, as refused() still
  // needs it.
  void record(const std::string& table, const std::string& type) {
    if (table == "LAYER" && type == "LAYER") {
      auto l = std::make_unique<LayerRecord>();
      common(*l);
      nameUnnamed(*l, db_.layers(), "layer");
      int c = integer(62, 7);  // 16 bits: its magnitude is one as well
      // A negative colour marks a layer that is off: -3 gives off and colour 3.
      l->off = c < 0;
      l->color = c < 0 ? -c : c;
      l->linetype = text(6, "Continuous");
      l->lineweight = integer(370, -3);
      l->plot = integer(290, 1) != 0;
      std::string n = l->name;
      if (db_.addLayer(std::move(l)).isNull()) refused("layer", n);
    } else if (table == "LTYPE" && type == "LTYPE") {
      auto lt = std::make_unique<LinetypeRecord>();
      common(*lt);
      nameUnnamed(*lt, db_.linetypes(), "line type");
      lt->description = text(3);
      for (const auto& g : groups_)
        if (g.code == 49) lt->dashes.push_back(g.real());
      std::string n = lt->name;
      if (db_.addLinetype(std::move(lt)).isNull()) refused("line type", n);
    } else if (table == "STYLE" && type == "STYLE") {
      auto s = std::make_unique<TextStyleRecord>();
      common(*s);
      s->fixedHeight = real(40);
      s->widthFactor = real(41, 1.0);
      s->oblique = toRadians(real(50));
      s->generation = integer(71);
      s->lastHeight = real(42, 2.5);
      s->fontFile = text(3);
      s->bigFontFile = text(4);
      // Shape files have styles without names: nothing to keep. Any other
      // style without a name gets one.
      if (!(s->flags & 1)) nameUnnamed(*s, db_.textStyles(), "text style");
      std::string n = s->name;
      // Noted before the move: the record may get another handle in the database, while the
      // dimension styles of the file go on naming this one.
      const Handle fileHandle = s->handle;
      TextStyleRecord* raw = s.get();
      // A name still empty belongs to a shape file style, which is dropped without a note.
      if (n.empty()) return;
      if (db_.addTextStyle(std::move(s)).isNull()) refused("text style", n);
      else if (fileHandle) textStylesByHandle_.emplace(fileHandle, raw);  // the first keeps a handle met twice
    } else if (table == "DIMSTYLE" && type == "DIMSTYLE") {
      auto d = std::make_unique<DimStyleRecord>();
      common(*d, 105);
      nameUnnamed(*d, db_.dimStyles(), "dimension style");
      // A variable without a group keeps the value a new DimStyleRecord starts with, which is also
      // the fallback for an integer that cannot be read.
      for (const auto& info : dimVarTable())
        if (const Group* g = find(info.code))
          d->set(info.var, info.isInt ? static_cast<double>(g->integer(static_cast<long long>(d->get(info.var))))
                                      : g->real());
      // Kept for finish(), so the STYLE table may also stand after this one.
      const Handle textStyle = handle(340);
      DimStyleRecord* raw = d.get();
      std::string n = d->name;
      if (db_.addDimStyle(std::move(d)).isNull()) refused("dimension style", n);
      else if (textStyle) pendingTextStyles_.emplace_back(raw, textStyle);
    } else if (table == "APPID" && type == "APPID") {
      std::string n = text(2);
      if (n.empty()) {
        do n = "UNNAMED_" + std::to_string(++unnamed_);
        while (db_.appIds().find(n));
        status_.notes.push_back("application id without a name read as \"" + n + "\"");
      }
      db_.addAppId(n);
    } else if (table == "BLOCK_RECORD" && type == "BLOCK_RECORD") {
      auto b = std::make_unique<BlockRecord>();
      common(*b);
      nameUnnamed(*b, db_.blocks(), "block record");
      // common() has put group 70 here, but the flags of a block come from its BLOCK group in
      // blocks().
      b->flags = 0;
      b->layout = handle(340);
      std::string n = b->name;
      if (db_.addBlock(std::move(b)).isNull()) refused("block record", n);
    }
  }

  // ---------------------------------------------------------------- blocks
  BlockRecord* blockNamed(const std::string& name) {
    // Finds a block or makes it, so files without a BLOCK_RECORD table work too. The space names
    // of R12 files become the kit's own whatever their case: "$Model_Space" gives kModelSpace as
    // well. Null means that the database refused the block.
    std::string n = name;
    std::string u = upperName(n);
    if (u == "$MODEL_SPACE") n = std::string(kModelSpace);
    if (u == "$PAPER_SPACE") n = std::string(kPaperSpace);
    if (BlockRecord* b = db_.blocks().find(n)) return b;
    auto b = std::make_unique<BlockRecord>();
    b->name = n;
    BlockRecord* raw = b.get();
    if (db_.addBlock(std::move(b)).isNull()) return nullptr;
    return raw;
  }

  bool blocks() {
    Group g;
    while (expectZero(g)) {
      if (g.value() == "ENDSEC") return true;
      if (g.value() != "BLOCK") {
        // An entity outside a block: tolerated, left out.
        status_.notes.push_back("entity " + std::string(g.value()) + " outside a block left out");
        if (!collect()) return false;
        continue;
      }
      if (!collect()) return false;
      std::string name = text(2);
      // Without a block the loop below still runs to ENDBLK, so that its entities are stepped
      // over. A name met twice finds the same record: its origin and other fields are overwritten
      // and the new entities join those it holds.
      BlockRecord* b = name.empty() ? nullptr : blockNamed(name);
      if (!b) {
        status_.notes.push_back("block without a usable name left out");
      } else {
        b->origin = Vec3{real(10), real(20), real(30)};
        b->flags = integer(70);
        b->description = text(4);
        b->xrefPath = text(1);
        b->begin.layer = text(8, "0");
        b->begin.color = integer(62, kColorByLayer);
      }
      while (expectZero(g)) {
        if (g.value() == "ENDBLK") {
          if (!collect()) return false;
          if (b) b->end.layer = text(8, "0");
          break;
        }
        // Taken for entity types, these two would let the rest of the section run into this block.
        if (g.value() == "ENDSEC" || g.value() == "BLOCK") return fault("block " + name + " has no ENDBLK"), false;
        std::string type(g.value());
        if (!collect(type == "VIEWPORT")) return false;
        if (b) entity(type, b);
      }
      if (failed()) return false;
    }
    return false;
  }

  // -------------------------------------------------------------- entities
  void entity(const std::string& type, BlockRecord* block) {
    auto e = readEntity(type, groups_, release_);
    const EntityKind k = e->kind();
    // Parts of a sequence follow their owner: after a POLYLINE in paper space each VERTEX goes to
    // lastBlock_, that same paper space, whatever its own groups say. An attribute counts as a
    // part while a sequence is open; otherwise it is placed like other entities.
    const bool member = k == EntityKind::Vertex || k == EntityKind::SequenceEnd ||
                        (k == EntityKind::Attribute && lastWasSequenceOwner_);
    if (member) {
      block = lastBlock_;
    } else if (!block) {
      // Reached from the ENTITIES section, which passes no block. The owner decides if it is the
      // block of a layout; otherwise the paper space flag chooses between the two standard spaces.
      BlockRecord* owner = db_.openAs<BlockRecord>(ObjectId{e->owner});
      if (owner && owner->isLayout())
        block = owner;
      else
        block = blockNamed(std::string(e->paperSpace ? kPaperSpace : kModelSpace));
    }
    if (!block) return;
    if (k == EntityKind::Vertex && !lastWasSequenceOwner_) {
      status_.notes.push_back("VERTEX without a POLYLINE left out");
      return;
    }
    ObjectId id = db_.appendEntity(block, std::move(e));
    if (id.isNull()) status_.notes.push_back(type + " left out");
    lastBlock_ = block;
    // INSERT and POLYLINE open a sequence and members leave the mark alone, so INSERT, ATTRIB,
    // ATTRIB, SEQEND stay together until SEQEND clears it. Another entity, such as a LINE after an
    // INSERT without attributes, clears it at once.
    if (!member) lastWasSequenceOwner_ = k == EntityKind::BlockReference || type == "POLYLINE";
    if (k == EntityKind::SequenceEnd) lastWasSequenceOwner_ = false;
  }

  bool entities() {
    Group g;
    while (expectZero(g)) {
      if (g.value() == "ENDSEC") return true;
      std::string type(g.value());
      if (!collect(type == "VIEWPORT")) return false;
      entity(type, nullptr);
    }
    return false;
  }

  // --------------------------------------------------------------- objects
  // Dictionaries and layouts become objects of their own; every other
  // object is kept with its groups, so that the entities that refer to it
  // (images, tables, multileaders) find it again when the drawing is written.
  bool objects() {
    Group g;
    while (expectZero(g)) {
      if (g.value() == "ENDSEC") return true;
      std::string type(g.value());
      if (!collect()) return false;
      Handle h = handle(5);
      Handle owner = 0;
      // The owner is the first 330 ahead of the subclass markers; a later 330 belongs to the
      // object's own data.
      for (const auto& grp : groups_) {
        if (grp.code == 100) break;
        if (grp.code == 330) {
          owner = grp.handle();
          break;
        }
      }
      std::unique_ptr<DbObject> obj;
      if (type == "DICTIONARY") {
        auto d = std::make_unique<Dictionary>();
        d->hardOwner = integer(280) != 0;
        d->cloning = integer(281, 1);
        std::string name;
        // An entry is a name (3) followed by a handle (350 or 360). The name is cleared once used,
        // so a second handle without a name of its own is skipped.
        for (const auto& grp : groups_) {
          if (grp.code == 3) name = decoded(grp.value());
          else if ((grp.code == 350 || grp.code == 360) && !name.empty()) {
            d->entries.push_back({name, grp.handle()});
            name.clear();
          }
        }
        obj = std::move(d);
      } else if (type == "LAYOUT") {
        auto l = std::make_unique<Layout>();
        // Codes such as 1, 70 and 330 mean other things ahead of the AcDbLayout marker, so groups
        // count between that marker and the next one.
        bool inLayout = false;
        for (const auto& grp : groups_) {
          if (grp.code == 100) inLayout = grp.value() == "AcDbLayout";
          if (!inLayout) continue;
          switch (grp.code) {
            case 1: l->name = decoded(grp.value()); break;
            case 70: l->flags = static_cast<int>(grp.integer()); break;
            case 71: l->tabOrder = static_cast<int>(grp.integer()); break;
            case 330: l->blockRecord = grp.handle(); break;
            default: break;
          }
        }
        obj = std::move(l);
      } else {
        auto p = std::make_unique<PlainObject>();
        p->name = type;
        bool common = true;
        for (const auto& grp : groups_) {
          if (grp.code == 100) common = false;
          // Handle and owner are held in the object and written from there; kept here as well they
          // would appear twice. After the first marker the same codes are data and stay.
          if (common && (grp.code == 5 || grp.code == 330)) continue;
          std::string v = grp.asText();
          if (groupType(grp.code) == GroupType::String) v = decoded(v);
          p->groups.emplace_back(grp.code, std::move(v));
        }
        obj = std::move(p);
      }
      obj->handle = h;
      obj->owner = owner;
      db_.addObject(std::move(obj));
    }
    return false;
  }

  bool skipSection() {
    // Sections without a method of their own, CLASSES for one, pass unread up to their ENDSEC.
    Group g;
    while (next(g))
      if (g.code == 0 && g.value() == "ENDSEC") return true;
    return false;
  }

  void finish() {
    // A dimension style names its text style by the handle the style has
    // in the file, even when the style had to take a new one.
    for (auto& [ds, h] : pendingTextStyles_) {
      // The handle as it stood in the file goes first, then the database is asked. If both fail,
      // the dimension style keeps the text style name it had.
      auto it = textStylesByHandle_.find(h);
      if (it != textStylesByHandle_.end()) ds->textStyle = it->second->name;
      else if (auto* s = db_.openAs<TextStyleRecord>(ObjectId{h})) ds->textStyle = s->name;
      else
        status_.notes.push_back("dimension style \"" + ds->name + "\": text style " + hex(h) + " not found, \"" +
                                ds->textStyle + "\" used");
    }
    std::set<Handle> clashes;
    for (Handle h : db_.takeHandleClashes())
      if (clashes.insert(h).second)
        status_.notes.push_back("handle " + hex(h) + " used by more than one record; the later ones get new handles");
    for (const std::string& n : in_.numberFaults()) status_.notes.push_back(n);
    if (in_.numberFaultCount() > in_.numberFaults().size())
      status_.notes.push_back(std::to_string(in_.numberFaultCount() - in_.numberFaults().size()) +
                              " further groups held no integer of their range");
    db_.release = release_;
    // Layouts name their block record; a block record may name its layout.
    for (const auto& o : db_.objects())
      if (auto* l = dynamic_cast<Layout*>(o.get()))
        if (auto* b = db_.openAs<BlockRecord>(ObjectId{l->blockRecord}); b && !db_.layoutOf(*b)) b->layout = l->handle;
    // Comes after the loop above, so that links just made from the side of the layouts hold. A
    // handle that leads to no layout is set to 0.
    for (const auto& b : db_.blocks())
      if (b->layout && !db_.layoutOf(*b)) b->layout = 0;
    db_.ensureStandardContents();
  }

  // Reads from the caller's data, and the groups copied into groups_ hold views of their text, so
  // the buffer has to outlive the Reader.
  GroupReader in_;
  Database& db_;
  Status status_;
  Release release_ = Release::R12;
  std::vector<Group> groups_;
  std::vector<std::pair<DimStyleRecord*, Handle>> pendingTextStyles_;
  std::unordered_map<Handle, TextStyleRecord*> textStylesByHandle_;
  int unnamed_ = 0;
  BlockRecord* lastBlock_ = nullptr;
  bool lastWasSequenceOwner_ = false;
  bool sawEof_ = false;
};

}  // namespace

// On failure the database keeps what was read up to the fault, but finish() has not run: text
// styles and layouts are not linked, the release is not set, and the notes gathered so far are not
// returned.
Status readDxf(std::string_view data, Database& db) {
  Reader r(data, db);
  return r.run();
}

}  // namespace kit::dxf
