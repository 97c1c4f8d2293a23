// The drawing database: header variables, the symbol tables, the block
// records with their entities, and the dictionaries and layouts of R13 and
// later releases. Every object has a unique handle; ObjectIds resolve
// through the handle index.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/audit.h"
#include "kit/entities.h"
#include "kit/header.h"
#include "kit/object.h"
#include "kit/release.h"
#include "kit/tables.h"

namespace kit {

// Parts of a drawing that a reader may leave out when its caller has no use
// for them; every entity is read, checked and kept all the same.
struct ReadScope {
  bool hatchPatternLines = true;
  // The groups (and modeler data) of the kinds kept as groups: 3-D
  // solids, regions, bodies, multilines and tolerances.
  bool entityGroups = true;
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A new drawing with the standard records (layer 0, the line types
  // BYBLOCK, BYLAYER and CONTINUOUS, the text and dimension style Standard,
  // the application ACAD, model and paper space, the dictionaries and the
  // layouts), metric or imperial defaults.
  static std::unique_ptr<Database> createDefault(bool metric = true);

  // The release the drawing was read from (R2000 for a new one).
  Release release = Release::R2000;
  // What the reader filling this drawing may leave out (set before reading).
  ReadScope readScope;
  HeaderVars& header() { return header_; }
  const HeaderVars& header() const { return header_; }
  bool metric() const { return header_.getInt("$MEASUREMENT", 1) == 1; }

  SymbolTable<LayerRecord>& layers() { return layers_; }
  SymbolTable<LinetypeRecord>& linetypes() { return linetypes_; }
  SymbolTable<TextStyleRecord>& textStyles() { return textStyles_; }
  SymbolTable<DimStyleRecord>& dimStyles() { return dimStyles_; }
  SymbolTable<AppIdRecord>& appIds() { return appIds_; }
  SymbolTable<BlockRecord>& blocks() { return blocks_; }
  const SymbolTable<LayerRecord>& layers() const { return layers_; }
  const SymbolTable<LinetypeRecord>& linetypes() const { return linetypes_; }
  const SymbolTable<TextStyleRecord>& textStyles() const { return textStyles_; }
  const SymbolTable<DimStyleRecord>& dimStyles() const { return dimStyles_; }
  const SymbolTable<AppIdRecord>& appIds() const { return appIds_; }
  const SymbolTable<BlockRecord>& blocks() const { return blocks_; }

  BlockRecord* modelSpace() const;
  BlockRecord* paperSpace() const;

  // Adding records: the record gets a handle and its table as owner; the
  // null id when the table refuses it (no name, or a name already there).
  ObjectId addLayer(std::unique_ptr<LayerRecord> rec);
  ObjectId addLinetype(std::unique_ptr<LinetypeRecord> rec);
  ObjectId addTextStyle(std::unique_ptr<TextStyleRecord> rec);
  ObjectId addDimStyle(std::unique_ptr<DimStyleRecord> rec);
  ObjectId addAppId(std::string_view name);
  ObjectId addBlock(std::unique_ptr<BlockRecord> rec);
  // Appends an entity to a block; the null id when refused (no block, no
  // entity). A vertex appended right after a polyline joins that polyline,
  // an attribute right after a block reference joins the reference, and a
  // sequence end closes either (as the entities follow in a file).
  ObjectId appendEntity(BlockRecord* block, std::unique_ptr<Entity> entity);
  ObjectId appendEntity(ObjectId block, std::unique_ptr<Entity> entity);

  DbObject* open(ObjectId id) const;
  DbObject* open(Handle h) const { return open(ObjectId{h}); }
  template <class T>
  T* openAs(ObjectId id) const {
    return dynamic_cast<T*>(open(id));
  }
  // The block record that owns an entity, or null.
  BlockRecord* ownerBlock(const Entity& e) const;

  // Handles: the next free one, and the index that resolves ids. A reader
  // registers objects with the handles of the file; a handle of 0 or one in
  // use is replaced by a new one (the result tells).
  Handle allocateHandle() { return nextHandle_++; }
  Handle nextHandle() const { return nextHandle_; }
  // A reader that knows the file's handle seed keeps new handles above it,
  // so that objects made while reading never take a handle of the file.
  void reserveHandlesBelow(Handle seed) {
    if (seed > nextHandle_) nextHandle_ = seed;
  }
  bool registerObject(DbObject& obj);
  void unregisterObject(const DbObject& obj);
  // Destroys the entity in a block's slot (with its vertices or attributes)
  // and leaves the slot empty: for a reader of the drawing that has taken
  // what it needs from the entity while nothing refers to it any more.
  void releaseEntity(BlockRecord& block, std::size_t slot);
  // Handles met again while registering (each time), for the reader to
  // report; taking them empties the list.
  std::vector<Handle> takeHandleClashes() { return std::move(handleClashes_); }
  // Entities of a read file in a form the kit does not keep, by the block
  // that held them, so that a reader of the drawing can still account for
  // them.
  struct SkippedEntity {
    Handle block = 0;
    std::string name;  // the DXF name of the kind
  };
  std::vector<SkippedEntity> skippedEntities;

  // Objects of R13 and later: the root dictionary and what it names.
  Dictionary* rootDictionary() const;
  Dictionary* namedDictionary(std::string_view name) const;
  const std::vector<std::unique_ptr<DbObject>>& objects() const { return objects_; }
  // Takes an object of the objects section; the first dictionary without
  // an owner becomes the root dictionary.
  DbObject* addObject(std::unique_ptr<DbObject> obj);
  Layout* layoutOf(const BlockRecord& block) const;

  // Table handles (the tables are objects of their own in R13 and later).
  Handle tableHandle(std::string_view table) const;

  // Creates whatever standard record, block or object is missing, without
  // reporting; readers call it after loading, writers before saving.
  void ensureStandardContents();

  // Gives an entity the drawing's current layer, line type and colour
  // ($CLAYER, $CELTYPE, $CECOLOR).
  void applyDefaults(Entity& e) const;
  // Makes a dimension style the current one: $DIMSTYLE and the dimension
  // variables of the header take its values.
  void setCurrentDimStyle(const DimStyleRecord& style);

  // Checks the database and, with fixErrors, repairs it: missing layers,
  // line types, styles and blocks, colours out of range, references to
  // missing or self-referencing blocks, degenerate leaders and hatches.
  void audit(AuditInfo& info);

  // Entities of all blocks (vertices and attributes not counted).
  std::size_t entityCount() const;

 private:
  void attachOwner(Entity& e, Handle owner);
  ObjectId addRecordCommon(SymbolRecord& rec, Handle table);

  HeaderVars header_;
  SymbolTable<LayerRecord> layers_;
  SymbolTable<LinetypeRecord> linetypes_;
  SymbolTable<TextStyleRecord> textStyles_;
  SymbolTable<DimStyleRecord> dimStyles_;
  SymbolTable<AppIdRecord> appIds_;
  SymbolTable<BlockRecord> blocks_;
  SymbolTable<SymbolRecord> vports_;  // for the table handle only
  std::vector<std::unique_ptr<DbObject>> objects_;
  std::unordered_map<Handle, DbObject*> index_;
  std::unordered_map<std::string, Handle> tableHandles_;
  Handle root_ = 0;
  Handle nextHandle_ = 1;
  std::vector<Handle> handleClashes_;
  // The entity a vertex or attribute joins when appended next.
  Entity* openSequence_ = nullptr;
};

// Standard names.
inline constexpr std::string_view kModelSpace = "*Model_Space";
inline constexpr std::string_view kPaperSpace = "*Paper_Space";

}  // namespace kit
