/*
 * Keeps a drawing's records, entities and objects in memory, gives them handles and finds them
 * again by handle. A new record goes first into its symbol table, which may refuse it, and then
 * through registerObject into the handle index. Entities go through appendEntity, which also
 * gathers vertices and attributes under the polyline or block reference still open.
 * ensureStandardContents adds what is absent, with tables and line types ahead of what names them.
 * audit runs a local Auditor over the filled database and repairs it through the same add methods.
 * The index holds bare pointers, so an object has to leave it before it is destroyed.
 */
#include "kit/database.h"

#include <algorithm>
#include <array>

#include "driver/text_number.h"

namespace kit {
namespace {

// The keys of tableHandles_. The add methods look up their table by these spellings, and
// tableHandle answers 0 for a name that has no handle, which would leave the record without an
// owner.
constexpr std::array<std::string_view, 9> kTableNames = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                         "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};

// The records of the entities that open a sequence, told by their kind
// (only these records take these kinds): no type lookup per appended entity.
Polyline* asPolyline(Entity* e) {
  if (!e) return nullptr;
  switch (e->kind()) {
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d:
    case EntityKind::PolygonMesh:
    case EntityKind::PolyFaceMesh: return static_cast<Polyline*>(e);
    default: return nullptr;
  }
}
// A Table counts as a block reference too, so its attributes are registered and released together
// with it.
BlockReference* asReference(Entity* e) {
  return e && (e->kind() == EntityKind::BlockReference || e->kind() == EntityKind::Table) ? static_cast<BlockReference*>(e)
                                                                                          : nullptr;
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;

std::unique_ptr<Database> Database::createDefault(bool metric) {
  auto db = std::make_unique<Database>();
  db->header_.fillDefaults(metric);
  // Has to be set before ensureStandardContents, which asks metric() when it makes the dimension
  // style Standard.
  db->header_.setInt("$MEASUREMENT", metric ? 1 : 0);
  db->ensureStandardContents();
  // The layer of dimension definition points, as drawings usually have it.
  auto defpoints = std::make_unique<LayerRecord>();
  defpoints->name = "Defpoints";
  defpoints->plot = false;
  db->addLayer(std::move(defpoints));
  if (!metric)
    for (const auto& ds : db->dimStyles_) ds->setImperialDefaults();
  return db;
}

// Falls back to the spelling with a dollar sign, which R12 drawings use. The result is null when
// neither block exists.
BlockRecord* Database::modelSpace() const {
  if (BlockRecord* b = blocks_.find(kModelSpace)) return b;
  return blocks_.find("$MODEL_SPACE");
}

// The fixed names come first, so the main paper space wins over further paper layouts. After them
// the first block in table order that counts as paper space is taken.
BlockRecord* Database::paperSpace() const {
  if (BlockRecord* b = blocks_.find(kPaperSpace)) return b;
  if (BlockRecord* b = blocks_.find("$PAPER_SPACE")) return b;
  for (const auto& b : blocks_)
    if (b->isPaperSpace()) return b.get();
  return nullptr;
}

// Puts an object into the handle index, giving it a new handle if its own is 0 or taken. Only the
// second case returns false. An object that is already indexed clashes with itself and would get a
// second handle, so register an object once.
bool Database::registerObject(DbObject& obj) {
  bool kept = true;
  if (obj.handle == 0 || index_.count(obj.handle)) {
    kept = obj.handle == 0;
    // A handle of 0 is a request for a new one and no clash, so it is not listed.
    if (obj.handle) handleClashes_.push_back(obj.handle);
    obj.handle = allocateHandle();
  }
  index_[obj.handle] = &obj;
  // Keeps nextHandle_ above the handles in the index, which is why allocateHandle needs no lookup.
  // With nextHandle_ at 0x20, registering handle 0x50 moves it to 0x51, and the numbers between
  // stay unused.
  if (obj.handle >= nextHandle_) nextHandle_ = obj.handle + 1;
  return kept;
}

// The pointer is compared as well as the handle, so an object that merely carries the same number
// cannot push another one out of the index.
void Database::unregisterObject(const DbObject& obj) {
  auto it = index_.find(obj.handle);
  if (it != index_.end() && it->second == &obj) index_.erase(it);
}

// Takes the children out of the index first, then the entity, and destroys them together at the
// end. The slot stays as a null pointer, so the positions of the other entities do not shift. A
// slot out of range or already empty is ignored.
void Database::releaseEntity(BlockRecord& block, std::size_t slot) {
  if (slot >= block.entities.size() || !block.entities[slot]) return;
  Entity* e = block.entities[slot].get();
  if (auto* ref = asReference(e))
    for (const auto& a : ref->attributes)
      if (a) unregisterObject(*a);
  if (auto* pl = asPolyline(e))
    for (const auto& v : pl->vertices)
      if (v) unregisterObject(*v);
  unregisterObject(*e);
  // Without this the next vertex or attribute would be compared with, and might join, an entity
  // that no longer exists.
  if (openSequence_ == e) openSequence_ = nullptr;
  block.entities[slot].reset();
}

DbObject* Database::open(ObjectId id) const {
  if (id.isNull()) return nullptr;
  auto it = index_.find(id.handle);
  return it == index_.end() ? nullptr : it->second;
}

// Climbs the owner handles. The owner of a vertex is its polyline, whose owner is the block
// record, so a vertex takes one extra step. An owner that does not resolve, or is neither entity
// nor block, gives null.
BlockRecord* Database::ownerBlock(const Entity& e) const {
  DbObject* o = open(e.owner);
  if (auto* b = dynamic_cast<BlockRecord*>(o)) return b;
  if (auto* parent = dynamic_cast<Entity*>(o)) return ownerBlock(*parent);
  return nullptr;
}

Handle Database::tableHandle(std::string_view table) const {
  auto it = tableHandles_.find(std::string(table));
  return it == tableHandles_.end() ? 0 : it->second;
}

// Runs after the table has accepted the record, so a refused record uses up no handle.
// Registration comes before rec.id(), because it may change the handle.
ObjectId Database::addRecordCommon(SymbolRecord& rec, Handle table) {
  registerObject(rec);
  rec.owner = table;
  return rec.id();
}

ObjectId Database::addLayer(std::unique_ptr<LayerRecord> rec) {
  LayerRecord* r = layers_.add(std::move(rec));
  return r ? addRecordCommon(*r, tableHandle("LAYER")) : ObjectId{};
}

ObjectId Database::addLinetype(std::unique_ptr<LinetypeRecord> rec) {
  LinetypeRecord* r = linetypes_.add(std::move(rec));
  return r ? addRecordCommon(*r, tableHandle("LTYPE")) : ObjectId{};
}

ObjectId Database::addTextStyle(std::unique_ptr<TextStyleRecord> rec) {
  TextStyleRecord* r = textStyles_.add(std::move(rec));
  return r ? addRecordCommon(*r, tableHandle("STYLE")) : ObjectId{};
}

ObjectId Database::addDimStyle(std::unique_ptr<DimStyleRecord> rec) {
  DimStyleRecord* r = dimStyles_.add(std::move(rec));
  return r ? addRecordCommon(*r, tableHandle("DIMSTYLE")) : ObjectId{};
}

ObjectId Database::addAppId(std::string_view name) {
  auto rec = std::make_unique<AppIdRecord>();
  rec->name = std::string(name);
  AppIdRecord* r = appIds_.add(std::move(rec));
  return r ? addRecordCommon(*r, tableHandle("APPID")) : ObjectId{};
}

// The begin and end entities live inside the record and are indexed with it. If all three arrive
// with handle 0, they get consecutive numbers: 0x30 for the record, then 0x31 and 0x32.
ObjectId Database::addBlock(std::unique_ptr<BlockRecord> rec) {
  BlockRecord* r = blocks_.add(std::move(rec));
  if (!r) return {};
  ObjectId id = addRecordCommon(*r, tableHandle("BLOCK_RECORD"));
  registerObject(r->begin);
  registerObject(r->end);
  r->begin.owner = r->end.owner = r->handle;
  if (r->isLayout()) r->begin.paperSpace = r->end.paperSpace = r->isPaperSpace();
  return id;
}

// Registers the children an entity brings along and makes the entity their owner. The entity must
// already be registered, since its final handle is copied into each child.
void Database::attachOwner(Entity& e, Handle owner) {
  e.owner = owner;
  if (auto* ref = asReference(&e))
    for (auto& a : ref->attributes) {
      registerObject(*a);
      a->owner = e.handle;
    }
  if (auto* pl = asPolyline(&e))
    for (auto& v : pl->vertices) {
      registerObject(*v);
      v->owner = e.handle;
    }
}

// Sorts an entity into its block or into the open sequence. A refused entity is destroyed on
// return, because the caller has handed over its ownership. In a polyline followed by two vertices
// and a sequence end, the block gains one entity, and both vertices end up in the polyline.
ObjectId Database::appendEntity(BlockRecord* block, std::unique_ptr<Entity> entity) {
  if (!block || !entity) return {};
  // The last slot may be null after releaseEntity, hence the extra test of last below.
  Entity* last = block->entities.empty() ? nullptr : block->entities.back().get();
  // A sequence can be joined only while it is the last entity of this very block. A vertex
  // appended to another block does not reach it.
  bool joins = last && last == openSequence_;
  if (entity->kind() == EntityKind::Vertex || entity->kind() == EntityKind::Attribute ||
      entity->kind() == EntityKind::SequenceEnd) {
    if (joins) {
      if (auto* pl = asPolyline(last); pl && entity->kind() == EntityKind::Vertex) {
        registerObject(*entity);
        entity->owner = pl->handle;
        entity->paperSpace = pl->paperSpace;
        // openSequence_ is left alone here, so the following vertices join the same polyline.
        pl->vertices.emplace_back(static_cast<Vertex*>(entity.release()));
        return pl->vertices.back()->id();
      }
      if (auto* ref = asReference(last); ref && entity->kind() == EntityKind::Attribute) {
        registerObject(*entity);
        entity->owner = ref->handle;
        entity->paperSpace = ref->paperSpace;
        ref->attributes.emplace_back(static_cast<Attribute*>(entity.release()));
        return ref->attributes.back()->id();
      }
    }
    if (entity->kind() == EntityKind::SequenceEnd) {
      // Closes the open sequence; the end marker itself is not kept.
      openSequence_ = nullptr;
      // The caller gets a fresh handle as a sign of success, but no object stands behind it and
      // open returns null for this id.
      return ObjectId{allocateHandle()};
    }
    // An attribute without an open reference is not refused. It goes on below and is stored in the
    // block like other entities.
    if (entity->kind() == EntityKind::Vertex) return {};  // a vertex without a polyline
  }
  // The handle must be final before attachOwner passes it on to the children.
  registerObject(*entity);
  entity->paperSpace = block->isPaperSpace();
  attachOwner(*entity, block->handle);
  Entity* raw = entity.get();
  block->entities.push_back(std::move(entity));
  // Appending some other kind of entity ends the open sequence, even without an end marker.
  openSequence_ = (raw->kind() == EntityKind::BlockReference || asPolyline(raw)) ? raw : nullptr;
  return raw->id();
}

ObjectId Database::appendEntity(ObjectId block, std::unique_ptr<Entity> entity) {
  return appendEntity(openAs<BlockRecord>(block), std::move(entity));
}

Dictionary* Database::rootDictionary() const { return dynamic_cast<Dictionary*>(open(root_)); }

// Also null when the name leads to an object that is not a dictionary.
Dictionary* Database::namedDictionary(std::string_view name) const {
  Dictionary* root = rootDictionary();
  return root ? dynamic_cast<Dictionary*>(open(root->find(name))) : nullptr;
}

// The object must not be null. The returned pointer stays valid while the list grows, because the
// list moves only the owning pointers and not the objects.
DbObject* Database::addObject(std::unique_ptr<DbObject> obj) {
  registerObject(*obj);
  // Only the first dictionary without an owner is taken. Later ones leave root_ as it is.
  if (!root_ && obj->owner == 0 && dynamic_cast<Dictionary*>(obj.get())) root_ = obj->handle;
  objects_.push_back(std::move(obj));
  return objects_.back().get();
}

Layout* Database::layoutOf(const BlockRecord& block) const {
  if (auto* l = dynamic_cast<Layout*>(open(block.layout))) return l;
  return nullptr;
}

// Each step looks before it adds, so a second call on a complete database creates nothing. The
// order matters: table handles come first because the add methods copy them as owners, and the
// dictionaries precede the layouts listed in them.
void Database::ensureStandardContents() {
  for (auto name : kTableNames)
    if (!tableHandles_.count(std::string(name))) tableHandles_[std::string(name)] = allocateHandle();

  // Line types first: layers name one.
  auto addLt = [&](std::string_view name, std::string_view desc) {
    if (linetypes_.find(name)) return;
    auto lt = std::make_unique<LinetypeRecord>();
    lt->name = std::string(name);
    lt->description = std::string(desc);
    addLinetype(std::move(lt));
  };
  addLt("ByBlock", "");
  addLt("ByLayer", "");
  addLt("Continuous", "Solid line");
  if (!layers_.find("0")) {
    auto l = std::make_unique<LayerRecord>();
    l->name = "0";
    addLayer(std::move(l));
  }
  if (!textStyles_.find("Standard")) {
    auto s = std::make_unique<TextStyleRecord>();
    s->name = "Standard";
    addTextStyle(std::move(s));
  }
  if (!dimStyles_.find("Standard")) {
    auto s = std::make_unique<DimStyleRecord>();
    s->name = "Standard";
    if (!metric()) s->setImperialDefaults();
    addDimStyle(std::move(s));
  }
  if (!appIds_.find("ACAD")) addAppId("ACAD");
  if (!modelSpace()) {
    auto b = std::make_unique<BlockRecord>();
    b->name = std::string(kModelSpace);
    addBlock(std::move(b));
  }
  if (!paperSpace()) {
    auto b = std::make_unique<BlockRecord>();
    b->name = std::string(kPaperSpace);
    addBlock(std::move(b));
  }
  header_.fillDefaults(metric());

  // Dictionaries and layouts.
  if (!rootDictionary()) {
    // root_ may still hold a handle that leads to no dictionary. Unless it is cleared, addObject
    // would not accept the new dictionary as root, and the root pointer fetched next would be
    // null.
    root_ = 0;
    addObject(std::make_unique<Dictionary>());
  }
  Dictionary* root = rootDictionary();
  // Finds a dictionary below the root or makes one. The owner is set before addObject, so the new
  // dictionary cannot be mistaken for a root.
  auto subDict = [&](std::string_view name) -> Dictionary* {
    if (Dictionary* d = namedDictionary(name)) return d;
    auto d = std::make_unique<Dictionary>();
    d->owner = root->handle;
    Dictionary* raw = static_cast<Dictionary*>(addObject(std::move(d)));
    root->set(name, raw->handle);
    return raw;
  };
  subDict("ACAD_GROUP");
  Dictionary* layouts = subDict("ACAD_LAYOUT");
  Dictionary* mlineStyles = subDict("ACAD_MLINESTYLE");
  // A file's entries may name style objects the kit does not keep (an R14
  // file's "STANDARD"): such entries go, lest a reader that looks names up
  // without regard to case finds the dangling one beside "Standard".
  std::erase_if(mlineStyles->entries, [&](const Dictionary::Entry& e) { return !open(e.value); });
  if (!mlineStyles->find("Standard")) {
    auto ms = std::make_unique<PlainObject>();
    ms->name = "MLINESTYLE";
    ms->owner = mlineStyles->handle;
    // The group codes 49, 62 and 6 occur once for each of the two elements, at offsets 0.5 and
    // -0.5. The pairs must therefore stay a list in this order and cannot be keyed by code.
    ms->groups = {{100, "AcDbMlineStyle"}, {2, "Standard"}, {70, "0"},  {3, ""},     {62, "256"},
                  {51, "90.0"},            {52, "90.0"},    {71, "2"},  {49, "0.5"}, {62, "256"},
                  {6, "BYLAYER"},          {49, "-0.5"},    {62, "256"}, {6, "BYLAYER"}};
    mlineStyles->set("Standard", addObject(std::move(ms))->handle);
  }
  // Counts the paper layouts made in this call. If Layout1 is already in the dictionary, the first
  // new one becomes Layout2 with tab order 2, so name and tab stay in step.
  int paperNo = 0;
  for (const auto& b : blocks_) {
    // Ordinary blocks get no layout, and a block whose layout handle resolves keeps the one it
    // has.
    if (!b->isLayout() || layoutOf(*b)) continue;
    auto l = std::make_unique<Layout>();
    l->owner = layouts->handle;
    l->blockRecord = b->handle;
    if (b->isModelSpace()) {
      l->name = "Model";
      l->tabOrder = 0;
      l->flags = 1;
    } else {
      ++paperNo;
      l->name = "Layout" + std::to_string(paperNo);
      while (layouts->find(l->name)) l->name = "Layout" + std::to_string(++paperNo);
      l->tabOrder = paperNo;
    }
    Layout* raw = static_cast<Layout*>(addObject(std::move(l)));
    layouts->set(raw->name, raw->handle);
    // The link back to the layout is what layoutOf follows, so the next call skips this block.
    b->layout = raw->handle;
  }
}

// The fallback in getText serves a variable that is not set. The tests for empty text serve one
// that is set to nothing, since an entity needs a layer and a line type name.
void Database::applyDefaults(Entity& e) const {
  e.layer = header_.getText("$CLAYER", "0");
  if (e.layer.empty()) e.layer = "0";
  e.linetype = header_.getText("$CELTYPE", "BYLAYER");
  if (e.linetype.empty()) e.linetype = "BYLAYER";
  e.color = header_.getInt("$CECOLOR", kColorByLayer);
  e.linetypeScale = 1.0;
}

// The style's name and text style are texts and are set one by one. The loop copies the numeric
// variables, putting a dollar sign before the table's name and choosing the integer or real setter
// by the variable's type.
void Database::setCurrentDimStyle(const DimStyleRecord& style) {
  header_.setText("$DIMSTYLE", style.name);
  header_.setText("$DIMTXSTY", style.textStyle);
  for (const auto& info : dimVarTable()) {
    std::string name = "$" + std::string(info.name);
    if (info.isInt)
      header_.setInt(name, real_to_int<int>(style.get(info.var), 0).value);
    else
      header_.setReal(name, style.get(info.var));
  }
}

// Counts slots, so erased entities and slots emptied by releaseEntity are included.
std::size_t Database::entityCount() const {
  std::size_t n = 0;
  for (const auto& b : blocks_) n += b->entities.size();
  return n;
}

// ---------------------------------------------------------------- audit

namespace {

// Walks the database once and reports what breaks its rules. The same checks run with fixErrors on
// or off, and only the repairs depend on it.
struct Auditor {
  Database& db;
  AuditInfo& info;
  int anonymousNo = 0;

  // Counts and reports, but changes nothing in the drawing. The caller does the repair itself
  // under fixErrors, since a finding is already counted as fixed here.
  void error(const std::string& name, const std::string& value, const std::string& validation,
             const std::string& fix) {
    ++info.numErrors;
    if (info.fixErrors) ++info.numFixes;
    info.reportError(name, value, validation, fix);
  }

  // A named but absent layer is created, so the entity keeps its layer. Once it exists, further
  // entities on it cause no finding. With fixErrors off each of them is reported.
  void layerOf(Entity& e, const std::string& what) {
    if (e.layer.empty()) {
      error(what + " layer", "\"\"", "not empty", "0");
      if (info.fixErrors) e.layer = "0";
    } else if (!db.layers().find(e.layer)) {
      error(what + " layer", e.layer, "a layer of the drawing", "created");
      if (info.fixErrors) {
        auto l = std::make_unique<LayerRecord>();
        l->name = e.layer;
        db.addLayer(std::move(l));
      }
    }
  }

  void common(Entity& e) {
    std::string what(dxfName(e.kind()));
    if (what.empty()) what = "entity";
    layerOf(e, what);
    // The two special names are compared in upper case, so ByLayer passes without needing a record
    // of that name.
    std::string ut = upperName(e.linetype);
    if (ut != "BYLAYER" && ut != "BYBLOCK" && !db.linetypes().find(e.linetype)) {
      error(what + " linetype", e.linetype, "a line type of the drawing", "BYLAYER");
      if (info.fixErrors) e.linetype = "BYLAYER";
    }
    // The range is wider than for layers, as an entity may also take its colour from the block (0)
    // or the layer (256).
    if (e.color < 0 || e.color > 256) {
      error(what + " color", std::to_string(e.color), "0..256", "256");
      if (info.fixErrors) e.color = kColorByLayer;
    }
  }

  void textStyle(std::string& style, const std::string& what) {
    if (!db.textStyles().find(style)) {
      error(what + " style", style, "a text style of the drawing", "Standard");
      if (info.fixErrors) style = "Standard";
    }
  }

  // Blocks that reach one another through their references share a
  // component: a reference from a block to a block of its own component
  // would draw itself. One pass over the reference graph (Tarjan, without
  // recursion).
  std::unordered_map<const BlockRecord*, int> component;

  // Fills component with one number per block. If A refers to B and B to A, both get the same
  // number, while a block C that only refers to A gets its own. Erased references and references
  // to unknown blocks add no edge.
  void findComponents() {
    const auto& recs = db.blocks().records();
    std::unordered_map<const BlockRecord*, std::size_t> pos;
    for (std::size_t i = 0; i < recs.size(); ++i) pos[recs[i].get()] = i;
    std::vector<std::vector<std::size_t>> edges(recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i)
      for (const auto& e : recs[i]->entities)
        if (auto* r = dynamic_cast<const BlockReference*>(e.get()); r && !r->erased)
          if (const BlockRecord* t = db.blocks().find(r->block)) edges[i].push_back(pos[t]);
    const std::size_t n = recs.size();
    // An index of -1 marks a block not visited yet. low is the smallest index on the stack found
    // to be reachable from a block so far.
    std::vector<int> index(n, -1), low(n, 0), comp(n, -1);
    std::vector<bool> onStack(n, false);
    std::vector<std::size_t> stack;
    int counter = 0, comps = 0;
    // Replaces a call frame: the block v and the number of its next edge to follow. Deeply nested
    // blocks thus use heap memory instead of the call stack.
    struct Frame {
      std::size_t v, next;
    };
    for (std::size_t s = 0; s < n; ++s) {
      if (index[s] >= 0) continue;
      std::vector<Frame> work{{s, 0}};
      index[s] = low[s] = counter++;
      stack.push_back(s);
      onStack[s] = true;
      while (!work.empty()) {
        Frame& f = work.back();
        if (f.next < edges[f.v].size()) {
          std::size_t w = edges[f.v][f.next++];
          if (index[w] < 0) {
            index[w] = low[w] = counter++;
            stack.push_back(w);
            onStack[w] = true;
            // This may move the frames and leave f dangling. The edge counter was advanced before,
            // and the next round fetches f afresh.
            work.push_back({w, 0});
          } else if (onStack[w]) {
            // Only blocks still on the stack count. One that has left it belongs to a finished
            // component, and lowering low through it would merge two components.
            low[f.v] = std::min(low[f.v], index[w]);
          }
          continue;
        }
        std::size_t v = f.v;
        // v is the first visited block of its component, so everything above it on the stack
        // belongs to it. For A and B referring to each other, B has index 1 and low 0 and stays; A
        // has 0 and 0 and takes both off.
        if (low[v] == index[v]) {
          std::size_t w;
          do {
            w = stack.back();
            stack.pop_back();
            onStack[w] = false;
            comp[w] = comps;
          } while (w != v);
          ++comps;
        }
        work.pop_back();
        // Passes the finished block's low on to the block that led to it, as a return from
        // recursion would.
        if (!work.empty()) low[work.back().v] = std::min(low[work.back().v], low[v]);
      }
    }
    for (std::size_t i = 0; i < n; ++i) component[recs[i].get()] = comp[i];
  }

  // Checks one entity against the tables. Erasing only sets a flag, so the entity stays in its
  // slot and the caller's index remains right.
  void entity(Entity& e, BlockRecord& owner) {
    if (e.erased) return;
    common(e);
    switch (e.kind()) {
      case EntityKind::Text:
      case EntityKind::AttributeDefinition:
      case EntityKind::Attribute: textStyle(static_cast<Text&>(e).style, std::string(dxfName(e.kind()))); break;
      case EntityKind::MText: textStyle(static_cast<MText&>(e).style, "MTEXT"); break;
      case EntityKind::BlockReference:
      case EntityKind::Table: {
        auto& r = static_cast<BlockReference&>(e);
        for (auto& a : r.attributes) {
          common(*a);
          textStyle(a->style, "ATTRIB");
        }
        BlockRecord* b = db.blocks().find(r.block);
        // Model and paper space are blocks of the table too, but may not be inserted, so a
        // reference to one counts as missing.
        if (!b || b->isLayout()) {
          error("INSERT block", r.block, "a block of the drawing", "erased");
          if (info.fixErrors) e.erased = true;
          break;
        }
        auto ci = component.find(b);
        auto co = component.find(&owner);
        // Equal numbers mean the target leads back to the owner, directly or through other blocks.
        // The numbers are not renewed after a repair, so in a ring of A and B both references are
        // erased. Blocks made during the audit have no number and pass.
        if (ci != component.end() && co != component.end() && ci->second == co->second) {
          error("INSERT block", r.block, "no reference to the block that holds it", "erased");
          if (info.fixErrors) e.erased = true;
        }
        break;
      }
      default: break;
    }
    // Tested apart from the switch because isKindOf is asked here instead of comparing one exact
    // kind.
    if (e.isKindOf(EntityKind::Dimension)) {
      auto& d = static_cast<Dimension&>(e);
      if (!db.dimStyles().find(d.style)) {
        error("DIMENSION style", d.style, "a dimension style of the drawing", "Standard");
        if (info.fixErrors) d.style = "Standard";
      }
      if (d.block.empty() || !db.blocks().find(d.block)) {
        error("DIMENSION block", d.block, "a block of the drawing", "empty block created");
        if (info.fixErrors) {
          std::string name;
          // Tries *D1, *D2 and so on until a name is free. The counter lasts for the whole audit,
          // so the search does not start over for each dimension.
          do name = "*D" + std::to_string(++anonymousNo);
          while (db.blocks().find(name));
          auto b = std::make_unique<BlockRecord>();
          b->name = name;
          b->flags = BlockRecord::Anonymous;
          db.addBlock(std::move(b));
          d.block = name;
        }
      }
    }
    if (e.kind() == EntityKind::Leader && static_cast<Leader&>(e).vertices.size() < 2) {
      error("LEADER vertices", std::to_string(static_cast<Leader&>(e).vertices.size()), "at least 2", "erased");
      if (info.fixErrors) e.erased = true;
    }
    if (e.kind() == EntityKind::Hatch) {
      auto& h = static_cast<Hatch&>(e);
      std::size_t before = h.loops.size();
      if (info.fixErrors)
        std::erase_if(h.loops, [](const HatchLoop& l) { return l.isPolyline() ? l.vertices.size() < 2 : l.edges.empty(); });
      // The size is compared because the loops are removed before the report. Three loops, one of
      // them a polyline with a single vertex, give the value 3 and the new value 2.
      if (h.loops.size() != before || h.loops.empty())
        error("HATCH loops", std::to_string(before), "loops with edges", std::to_string(h.loops.size()));
      if (h.loops.empty() && info.fixErrors) e.erased = true;
    }
  }

  // Standard records come first, because later repairs point to layer 0, Continuous and Standard.
  // Layers and dimension styles follow, and the components must be known before the first entity
  // is checked.
  void run() {
    if (!db.layers().find("0") || !db.linetypes().find("Continuous") || !db.textStyles().find("Standard") ||
        !db.dimStyles().find("Standard") || !db.modelSpace() || !db.paperSpace()) {
      error("standard records", "missing", "present", "created");
      if (info.fixErrors) db.ensureStandardContents();
    }
    for (const auto& l : db.layers()) {
      if (!db.linetypes().find(l->linetype)) {
        error("LAYER linetype", l->name + ": " + l->linetype, "a line type of the drawing", "Continuous");
        if (info.fixErrors) l->linetype = "Continuous";
      }
      // A layer has to have a colour of its own, so 0 and 256 are out of range here.
      if (l->color < 1 || l->color > 255) {
        error("LAYER color", l->name + ": " + std::to_string(l->color), "1..255", "7");
        if (info.fixErrors) l->color = 7;
      }
    }
    for (const auto& ds : db.dimStyles())
      if (!db.textStyles().find(ds->textStyle)) {
        error("DIMSTYLE text style", ds->name + ": " + ds->textStyle, "a text style of the drawing", "Standard");
        if (info.fixErrors) ds->textStyle = "Standard";
      }
    findComponents();
    // Blocks may be added while auditing (dimension blocks): walk by index.
    for (std::size_t i = 0; i < db.blocks().size(); ++i) {
      // b refers to the record and not to its place in the list, so it stays valid when a repair
      // adds a block and the list moves.
      BlockRecord& b = *db.blocks().records()[i];
      for (std::size_t j = 0; j < b.entities.size(); ++j) entity(*b.entities[j], b);
    }
    // The totals are those of info and are not reset here, so an AuditInfo used twice keeps adding
    // up.
    info.reportInfo("Audit: " + std::to_string(info.numErrors) + " errors, " + std::to_string(info.numFixes) +
                    " fixed");
  }
};

}  // namespace

void Database::audit(AuditInfo& info) {
  // The values follow the order of the members. The component map starts empty and is filled by
  // run.
  Auditor auditor{*this, info, 0, {}};
  auditor.run();
}

}  // namespace kit
