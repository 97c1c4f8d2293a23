/*
 * Writes a database as ASCII or binary DXF. run() first settles the names the release allows, then
 * writes tables, blocks, entities and objects into a buffer of their own, and puts the header in
 * front at the end, because the handle seed is known once the body has drawn its handles. Records
 * and the references to them pass their names through the same map, so both sides change alike.
 * Changes and losses are counted by their text while writing and become the notes of the returned
 * status.
 */
#include "kit/dxf_writer.h"

#include <map>
#include <vector>

#include "driver/text_number.h"
#include "kit/dxf_entity_io.h"
#include "kit/dxf_fields.h"
#include "kit/record_names.h"
#include "kit/release_convert.h"
#include "kit/text_codec.h"

namespace kit::dxf {

// Returns a reference, either to the stored name or to the argument itself, so the argument has to
// outlive the use of the result. The lookup ignores case.
const std::string& NameMap::map(NameTable t, const std::string& name) const {
  const auto& m = maps_[static_cast<int>(t)];
  if (m.empty()) return name;
  auto it = m.find(upperName(name));
  return it == m.end() ? name : it->second;
}

// A second call for the same name, in whatever case, replaces the first; makeNames() relies on
// this for the space names.
void NameMap::set(NameTable t, const std::string& from, const std::string& to) {
  maps_[static_cast<int>(t)][upperName(from)] = to;
}

namespace {

class Writer {
 public:
  Writer(const Database& db, Release r, bool binary, std::string& out)
      : db_(db),
        release_(r),
        codePage_(codePageOf(db.header().getText("$DWGCODEPAGE"))),
        binary_(binary),
        out_(out),
        r13_(!isR12Form(r)) {
    // The database is const, so a record without a handle gets one for the output alone, counted
    // up from the next one the database would give.
    handles_.next = db.nextHandle();
  }

  Status run() {
    // Has to come before the sections, as they look up in names_ what they write.
    makeNames();
    std::string body;
    GroupWriter w(body, binary_, release_, codePage_);
    // The sentinel of a binary file belongs at the very start: the header
    // is written last into its own buffer, so drop it from the body.
    if (binary_) body.clear();
    if (r13_) {
      section(w, "CLASSES");
      w.str(0, "ENDSEC");
    }
    tables(w);
    blocks(w);
    entities(w);
    if (r13_) objects(w);
    w.str(0, "EOF");

    // By now handles_.next lies past the handles drawn for the body, which is what $HANDSEED has
    // to state. This second writer also puts the sentinel of a binary file at the front.
    GroupWriter h(out_, binary_, release_, codePage_);
    header(h);
    out_ += body;
    for (const auto& [what, n] : converted_)
      status_.notes.push_back(std::to_string(n) + " " + what);
    return status_;
  }

 private:
  void section(GroupWriter& w, std::string_view name) {
    w.str(0, "SECTION");
    w.str(2, name);
  }

  std::string enc(const std::string& s) const { return encodeText(s, release_, codePage_); }
  // Mapping goes first because the keys of names_ are in the internal form; an encoded name might
  // not be found.
  std::string mapped(NameTable t, const std::string& s) const { return enc(names_.map(t, s)); }

  // ------------------------------------------------------------- names
  template <class R>
  void shorten(const SymbolTable<R>& table, NameTable t) {
    // The table goes to namesForRelease() as a whole and the result is read by position, so names
    // and written have to run in step. Unchanged names get no entry; map() gives them back as they
    // are.
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& rec : table) names.push_back(rec->name);
    const std::vector<std::string> written = namesForRelease(names, release_);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (written[i] == names[i]) continue;
      names_.set(t, names[i], written[i]);
      // Names compare without case: upper case alone changes none.
      if (upperName(written[i]) != upperName(names[i]))
        ++converted_["names changed to fit " + std::string(releaseName(release_))];
    }
  }

  void makeNames() {
    shorten(db_.layers(), NameTable::Layer);
    shorten(db_.linetypes(), NameTable::Linetype);
    shorten(db_.textStyles(), NameTable::Style);
    shorten(db_.dimStyles(), NameTable::DimStyle);
    shorten(db_.appIds(), NameTable::AppId);
    shorten(db_.blocks(), NameTable::Block);
    // Set after shorten(), so that these entries replace any it made for the two spaces.
    // blockNamed() in the reader turns them back.
    if (isR12Form(release_)) {
      names_.set(NameTable::Block, std::string(kModelSpace), "$MODEL_SPACE");
      names_.set(NameTable::Block, std::string(kPaperSpace), "$PAPER_SPACE");
    }
  }

  // ------------------------------------------------------------- header
  void header(GroupWriter& w) {
    section(w, "HEADER");
    const HeaderVars& h = db_.header();
    for (const auto& info : headerVarTable()) {
      if (!atLeast(release_, info.since)) continue;
      w.str(9, info.name);
      if (info.name == "$ACADVER") {
        w.str(1, acadVersion(release_));
        continue;
      }
      if (info.name == "$HANDSEED") {
        w.handle(5, handles_.next);
        continue;
      }
      const HeaderValue* v = h.find(info.name);
      // A variable the database lacks is written with its default. dflt lives until the value is
      // written, so v may point to it, which it could not do with tmp. The result of find() is
      // used unchecked, so fillDefaults() has to cover the names of headerVarTable() that get this
      // far.
      HeaderValue dflt;
      if (!v) {
        HeaderVars tmp;
        tmp.fillDefaults(db_.metric());
        dflt = *tmp.find(info.name);
        v = &dflt;
      }
      switch (info.kind) {
        // Variables that name a record go through the same map as the record; otherwise they would
        // keep a name the written table no longer has.
        case HeaderKind::Text:
          if (info.name == "$TEXTSTYLE" || info.name == "$DIMTXSTY")
            w.str(info.code, mapped(NameTable::Style, v->text));
          else if (info.name == "$CLAYER")
            w.str(info.code, mapped(NameTable::Layer, v->text));
          else if (info.name == "$CELTYPE")
            w.str(info.code, mapped(NameTable::Linetype, v->text));
          else if (info.name == "$DIMSTYLE")
            w.str(info.code, mapped(NameTable::DimStyle, v->text));
          else
            w.str(info.code, enc(v->text));
          break;
        case HeaderKind::Handle: w.str(info.code, v->text); break;
        // The stored kind may differ from the one in the table, since the reader goes by the group
        // code of the file. An integer 2 held for a real variable is written as the real 2; the
        // next case does the reverse, with 0 as the fallback.
        case HeaderKind::Real: w.real(info.code, v->kind == HeaderKind::Int ? v->integer : v->real); break;
        case HeaderKind::Int: w.integer(info.code, v->kind == HeaderKind::Real ? real_to_int<int>(v->real, 0).value : v->integer); break;
        case HeaderKind::Point2: w.point(info.code, v->point, false); break;
        case HeaderKind::Point3: w.point(info.code, v->point, true); break;
      }
    }
    w.str(0, "ENDSEC");
  }

  // ------------------------------------------------------------- tables
  void tableHead(GroupWriter& w, std::string_view name, std::size_t count) {
    // Opens a table; the caller adds the records and ENDTAB. The count goes out ahead of the
    // records, so a caller that leaves some out must choose them first.
    w.str(0, "TABLE");
    w.str(2, name);
    if (r13_) {
      Handle h = db_.tableHandle(name);
      w.handle(5, h ? h : handles_.take());
      w.str(330, "0");
      w.str(100, "AcDbSymbolTable");
    }
    w.integer(70, static_cast<long long>(count));
    if (r13_ && name == "DIMSTYLE") {
      w.str(100, "AcDbDimStyleTable");
      w.integer(71, 0);
    }
  }

  void recordHead(GroupWriter& w, std::string_view type, Handle h, std::string_view table, std::string_view subclass,
                  int handleCode = 5) {
    // An R12 record starts with its type alone; from R13 on handle, owner and two subclass markers
    // follow. A handle of 0, as VPORT passes, is replaced by a new one.
    w.str(0, type);
    if (!r13_) return;
    w.handle(handleCode, h ? h : handles_.take());
    Handle th = db_.tableHandle(table);
    w.handle(330, th);
    w.str(100, "AcDbSymbolTableRecord");
    w.str(100, subclass);
  }

  void tables(GroupWriter& w) {
    section(w, "TABLES");
    // VPORT: the active view only.
    tableHead(w, "VPORT", 1);
    recordHead(w, "VPORT", 0, "VPORT", "AcDbViewportTableRecord");
    w.str(2, r13_ ? "*Active" : "*ACTIVE");
    w.integer(70, 0);
    Vec3 lo = db_.header().getPoint("$EXTMIN"), hi = db_.header().getPoint("$EXTMAX");
    w.point(10, {0, 0}, false);
    w.point(11, {1, 1}, false);
    // The view looks at the middle of the extents: corners (0, 0) and (100, 50) give the centre
    // (50, 25) and, below, a height of 50.
    w.point(12, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, false);
    w.point(13, {0, 0}, false);
    w.point(14, {10, 10}, false);
    w.point(15, {10, 10}, false);
    w.point(16, {0, 0, 1});
    w.point(17, {0, 0, 0});
    // Flat or reversed extents would give a height of 0 or less, so it is held at 1 or more.
    double height = std::max(1.0, hi.y - lo.y);
    w.real(40, height);
    w.real(41, 1.5);
    w.real(42, 50.0);
    w.real(43, 0.0);
    w.real(44, 0.0);
    w.real(50, 0.0);
    w.real(51, 0.0);
    w.integer(71, 0);
    w.integer(72, 100);
    w.integer(73, 1);
    w.integer(74, 3);
    w.integer(75, 0);
    w.integer(76, 0);
    w.integer(77, 0);
    w.integer(78, 0);
    w.str(0, "ENDTAB");

    // LTYPE
    std::vector<const LinetypeRecord*> lts;
    // Gathered first because the table head needs the number of line types that remain after
    // BYBLOCK and BYLAYER are dropped for R12.
    for (const auto& lt : db_.linetypes()) {
      std::string u = upperName(lt->name);
      if (!r13_ && (u == "BYBLOCK" || u == "BYLAYER")) continue;
      lts.push_back(lt.get());
    }
    tableHead(w, "LTYPE", lts.size());
    for (const auto* lt : lts) {
      recordHead(w, "LTYPE", lt->handle, "LTYPE", "AcDbLinetypeTableRecord");
      w.str(2, mapped(NameTable::Linetype, lt->name));
      w.integer(70, lt->flags);
      w.str(3, enc(lt->description));
      w.integer(72, 65);
      w.integer(73, static_cast<long long>(lt->dashes.size()));
      w.real(40, lt->patternLength());
      for (double d : lt->dashes) {
        w.real(49, d);
        if (r13_) w.integer(74, 0);
      }
    }
    w.str(0, "ENDTAB");

    // LAYER
    tableHead(w, "LAYER", db_.layers().size());
    for (const auto& l : db_.layers()) {
      recordHead(w, "LAYER", l->handle, "LAYER", "AcDbLayerTableRecord");
      w.str(2, mapped(NameTable::Layer, l->name));
      w.integer(70, l->flags);
      // The sign carries the off state, so the colour must not be 0. Both 0 and 256 lie outside 1
      // to 255 and become 7, or -7 for a layer that is off.
      int c = l->color < 1 || l->color > 255 ? 7 : l->color;
      w.integer(62, l->off ? -c : c);
      w.str(6, mapped(NameTable::Linetype, l->linetype));
      if (atLeast(release_, Release::R2000)) {
        // Written for layers that do not plot; the reader takes a missing 290 as 1.
        if (!l->plot) w.integer(290, 0);
        w.integer(370, l->lineweight);
      }
    }
    w.str(0, "ENDTAB");

    // STYLE
    tableHead(w, "STYLE", db_.textStyles().size());
    for (const auto& s : db_.textStyles()) {
      recordHead(w, "STYLE", s->handle, "STYLE", "AcDbTextStyleTableRecord");
      w.str(2, mapped(NameTable::Style, s->name));
      w.integer(70, s->flags);
      w.real(40, s->fixedHeight);
      w.real(41, s->widthFactor);
      w.real(50, toDegrees(s->oblique));
      w.integer(71, s->generation);
      w.real(42, s->lastHeight);
      w.str(3, enc(s->fontFile));
      w.str(4, enc(s->bigFontFile));
    }
    w.str(0, "ENDTAB");

    tableHead(w, "VIEW", 0);
    w.str(0, "ENDTAB");
    tableHead(w, "UCS", 0);
    w.str(0, "ENDTAB");

    // APPID
    tableHead(w, "APPID", db_.appIds().size());
    for (const auto& a : db_.appIds()) {
      recordHead(w, "APPID", a->handle, "APPID", "AcDbRegAppTableRecord");
      w.str(2, mapped(NameTable::AppId, a->name));
      w.integer(70, a->flags);
    }
    w.str(0, "ENDTAB");

    // DIMSTYLE
    tableHead(w, "DIMSTYLE", db_.dimStyles().size());
    for (const auto& d : db_.dimStyles()) {
      recordHead(w, "DIMSTYLE", d->handle, "DIMSTYLE", "AcDbDimStyleTableRecord", 105);
      w.str(2, mapped(NameTable::DimStyle, d->name));
      w.integer(70, d->flags);
      for (const auto& info : dimVarTable()) {
        if (info.sinceR13 && !r13_) continue;
        // The record gives its variables as real numbers, integers included, so these are turned
        // back here, with 0 as the fallback.
        if (info.isInt)
          w.integer(info.code, real_to_int<long long>(d->get(info.var), 0).value);
        else
          w.real(info.code, d->get(info.var));
      }
      // The record knows its text style by name and the file by handle. A name that is not in the
      // table writes no group.
      if (r13_)
        if (const TextStyleRecord* s = db_.textStyles().find(d->textStyle)) w.handle(340, s->handle);
    }
    w.str(0, "ENDTAB");

    // BLOCK_RECORD
    if (r13_) {
      std::vector<const BlockRecord*> recs;
      for (const auto& b : db_.blocks())
        if (writtenBlock(*b)) recs.push_back(b.get());
      tableHead(w, "BLOCK_RECORD", recs.size());
      for (const auto* b : recs) {
        recordHead(w, "BLOCK_RECORD", b->handle, "BLOCK_RECORD", "AcDbBlockTableRecord");
        w.str(2, mapped(NameTable::Block, b->name));
        if (atLeast(release_, Release::R2000)) {
          Layout* l = db_.layoutOf(*b);
          w.handle(340, l ? l->handle : 0);
        }
      }
      w.str(0, "ENDTAB");
    }
    w.str(0, "ENDSEC");
  }

  // A block written in this release: R12 has only one paper space.
  bool writtenBlock(const BlockRecord& b) const {
    // Compares addresses, not names: of several paper spaces R12 gets the one that paperSpace()
    // returns, and blocks() counts the others.
    if (r13_ || !b.isPaperSpace()) return true;
    return &b == db_.paperSpace();
  }

  // ------------------------------------------------------------ entities
  void entity(GroupWriter& w, const Entity& e, Handle owner) {
    // An entity goes out as it is, as its substitutes, or not at all, and a loss is counted under
    // its text. Erased ones are skipped without a note.
    if (e.erased) return;
    // DXF names a shape; one read from DWG has the number its shape file
    // gives it only.
    if (e.kind() == EntityKind::Shape && static_cast<const Shape&>(e).name.empty()) {
      ++converted_["SHAPE left out: numbered in a shape file, not named"];
      return;
    }
    // This counts and goes on: the entity is still written or replaced below.
    if (e.kind() == EntityKind::Solid3d || e.kind() == EntityKind::Region || e.kind() == EntityKind::Body)
      if (auto* g = dynamic_cast<const GenericEntity*>(&e); g && !g->binary.empty())
        ++converted_[g->name + " written without its binary modeler data"];
    if (releaseHasKind(e, release_)) {
      writeEntity(w, names_, e, owner, handles_);
      return;
    }
    auto subs = substitutesFor(e, release_);
    std::string kind(dxfName(e.kind()));
    if (auto* g = dynamic_cast<const GenericEntity*>(&e)) kind = g->name;
    if (subs.empty()) {
      ++converted_[kind + " left out: " + std::string(releaseName(release_)) + " has no form for it"];
      return;
    }
    // The note names the kind of the first substitute, even if there are several. They all get the
    // owner of the entity they replace.
    ++converted_[kind + " written as " + std::string(dxfName(subs.front()->kind())) + " for " +
                 std::string(releaseName(release_))];
    for (auto& s : subs) writeEntity(w, names_, *s, owner, handles_);
  }

  void blockEntities(GroupWriter& w, const BlockRecord& b) {
    for (const auto& e : b.entities) entity(w, *e, b.handle);
  }

  void blocks(GroupWriter& w) {
    section(w, "BLOCKS");
    for (const auto& bp : db_.blocks()) {
      const BlockRecord& b = *bp;
      if (!writtenBlock(b)) {
        // Counts one for each layout that holds entities; empty ones are left out without a note.
        if (!b.entities.empty()) ++converted_["paper-space layouts left out: " + std::string(releaseName(release_)) + " has one"];
        continue;
      }
      // The entities of model space and of the active paper space go to the ENTITIES section, so
      // their blocks are written empty here. Those of other blocks, further paper spaces included,
      // stand inside their block. Written in both places they would be read twice.
      const bool active = b.isModelSpace() || &b == db_.paperSpace();
      w.str(0, "BLOCK");
      if (r13_) {
        // BLOCK and ENDBLK have handles of their own, apart from that of the block record, which
        // is the owner of both.
        w.handle(5, b.begin.handle ? b.begin.handle : handles_.take());
        w.handle(330, b.handle);
        w.str(100, "AcDbEntity");
      }
      if (b.isPaperSpace()) w.integer(67, 1);
      w.str(8, mapped(NameTable::Layer, b.begin.layer));
      if (r13_) w.str(100, "AcDbBlockBegin");
      std::string name = mapped(NameTable::Block, b.name);
      w.str(2, name);
      w.integer(70, b.flags);
      w.point(10, b.origin);
      w.str(3, name);
      w.str(1, enc(b.xrefPath));
      if (!b.description.empty() && r13_) w.str(4, enc(b.description));
      if (!active) blockEntities(w, b);
      w.str(0, "ENDBLK");
      if (r13_) {
        w.handle(5, b.end.handle ? b.end.handle : handles_.take());
        w.handle(330, b.handle);
        w.str(100, "AcDbEntity");
      }
      if (b.isPaperSpace()) w.integer(67, 1);
      w.str(8, mapped(NameTable::Layer, b.end.layer));
      if (r13_) w.str(100, "AcDbBlockEnd");
    }
    w.str(0, "ENDSEC");
  }

  void entities(GroupWriter& w) {
    section(w, "ENTITIES");
    // These are the two blocks that blocks() writes empty; the choice here and the test there have
    // to agree.
    if (const BlockRecord* m = db_.modelSpace()) blockEntities(w, *m);
    if (const BlockRecord* p = db_.paperSpace()) blockEntities(w, *p);
    w.str(0, "ENDSEC");
  }

  // ------------------------------------------------------------- objects
  void dictionary(GroupWriter& w, const Dictionary& d) {
    w.str(0, "DICTIONARY");
    w.handle(5, d.handle);
    w.handle(330, d.owner);
    w.str(100, "AcDbDictionary");
    if (d.hardOwner) w.integer(280, 1);
    w.integer(281, d.cloning);
    // Before 2000 objects() leaves out the layouts and their dictionary, so entries that lead to
    // them are skipped too; they would name handles the file does not have.
    for (const auto& e : d.entries) {
      if (!atLeast(release_, Release::R2000)) {
        // Layouts came with 2000.
        if (e.name == "ACAD_LAYOUT" || dynamic_cast<const Layout*>(db_.open(e.value))) continue;
      }
      w.str(3, enc(e.name));
      w.handle(d.hardOwner ? 360 : 350, e.value);
    }
  }

  void layout(GroupWriter& w, const Layout& l) {
    w.str(0, "LAYOUT");
    w.handle(5, l.handle);
    w.handle(330, l.owner);
    // The plot settings are largely fixed values, not taken from the layout. Codes such as 1 and
    // 70 appear in both parts, so the markers and the order count: the reader takes what follows
    // AcDbLayout.
    w.str(100, "AcDbPlotSettings");
    w.str(1, "");
    w.str(4, "");
    w.str(6, "");
    for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) w.real(c, 0.0);
    w.real(140, 0.0);
    w.real(141, 0.0);
    w.real(142, 1.0);
    w.real(143, 1.0);
    w.integer(70, 688);
    w.integer(72, db_.metric() ? 1 : 0);
    w.integer(73, 0);
    w.integer(74, 5);
    w.str(7, "");
    w.integer(75, 16);
    w.real(147, 1.0);
    w.real(148, 0.0);
    w.real(149, 0.0);
    w.str(100, "AcDbLayout");
    w.str(1, enc(l.name));
    w.integer(70, l.flags);
    w.integer(71, l.tabOrder);
    w.point(10, l.limMin, false);
    w.point(11, l.limMax, false);
    w.point(12, {0, 0, 0});
    w.point(14, l.extMin);
    w.point(15, l.extMax);
    w.real(146, 0.0);
    w.point(13, {0, 0, 0});
    w.point(16, {1, 0, 0});
    w.point(17, {0, 1, 0});
    w.integer(76, 0);
    // The second 330 of the object: the one ahead of the markers names the owner, this one the
    // block record.
    w.handle(330, l.blockRecord);
  }

  void objects(GroupWriter& w) {
    section(w, "OBJECTS");
    for (const auto& o : db_.objects()) {
      if (auto* d = dynamic_cast<const Dictionary*>(o.get())) {
        if (!atLeast(release_, Release::R2000) && o->handle == db_.rootDictionary()->find("ACAD_LAYOUT")) continue;
        dictionary(w, *d);
      } else if (auto* l = dynamic_cast<const Layout*>(o.get())) {
        if (atLeast(release_, Release::R2000)) layout(w, *l);
      } else if (auto* p = dynamic_cast<const PlainObject*>(o.get())) {
        // Handle and owner come from the object, since the reader keeps them out of groups. The
        // values are text already; those of string groups are in the internal form and still need
        // encoding.
        w.str(0, p->name);
        w.handle(5, p->handle);
        w.handle(330, p->owner);
        for (const auto& [code, value] : p->groups)
          w.str(code, groupType(code) == GroupType::String ? enc(value) : value);
      }
    }
    w.str(0, "ENDSEC");
  }

  const Database& db_;
  Release release_;
  CodePage codePage_;
  bool binary_;
  std::string& out_;
  bool r13_;
  NameMap names_;
  // The one source of new handles for the run, shared with writeEntity(), so that the seed in the
  // header covers them all.
  HandleSource handles_;
  Status status_;
  // Maps the text of a note to its number of cases, so that 500 equal losses make one note and not
  // 500.
  std::map<std::string, int> converted_;
};

}  // namespace

// A release without a version string has no DXF form; this is tested before anything is written to
// out.
Status writeDxf(const Database& db, Release release, bool binary, std::string& out) {
  if (acadVersion(release).empty()) return Status::failure("no DXF form for this release");
  Writer w(db, release, binary, out);
  return w.run();
}

}  // namespace kit::dxf
