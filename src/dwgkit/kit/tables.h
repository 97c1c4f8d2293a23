// Table records, block records and the non-graphic objects of the drawing
// database (dictionaries and layouts).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/entities.h"
#include "kit/geom.h"
#include "kit/object.h"

namespace kit {

// Upper-cased copy (ASCII letters only): table names compare without case.
std::string upperName(std::string_view name);

class SymbolRecord : public DbObject {
 public:
  std::string name;
  int flags = 0;
};

class LayerRecord : public SymbolRecord {
 public:
  enum Flags { Frozen = 1, FrozenInNewViewports = 2, Locked = 4 };
  int color = 7;  // 1..255; the file stores an off layer with a negative colour
  bool off = false;
  std::string linetype = "Continuous";
  int lineweight = -3;
  bool plot = true;
  bool frozen() const { return flags & Frozen; }
  bool locked() const { return flags & Locked; }
};

class LinetypeRecord : public SymbolRecord {
 public:
  std::string description;
  std::vector<double> dashes;  // positive dash, negative gap, 0 dot
  double patternLength() const;
};

class TextStyleRecord : public SymbolRecord {
 public:
  double fixedHeight = 0.0;
  double widthFactor = 1.0;
  double oblique = 0.0;  // radians
  int generation = 0;
  double lastHeight = 2.5;
  std::string fontFile = "txt";
  std::string bigFontFile;
};

// The dimension variables a dimension style carries.
enum class DimVar : int { Dimscale, Dimasz, Dimexo, Dimdli, Dimexe, Dimtxt, Dimcen, Dimtvp, Dimgap, Dimtih, Dimtoh, Dimtad, Dimdec, Dimclrd, Dimclre, Dimclrt, Dimlfac, Count_ };

struct DimVarInfo {
  DimVar var;
  std::string_view name;  // "$DIMTXT" without the dollar
  int code;               // group code in a dimension-style record
  bool isInt;
  double metricDefault;
  double imperialDefault;
  bool sinceR13;  // not in the R12 record
};
const std::array<DimVarInfo, static_cast<std::size_t>(DimVar::Count_)>& dimVarTable();

class DimStyleRecord : public SymbolRecord {
 public:
  DimStyleRecord();  // metric defaults
  void setImperialDefaults();
  double get(DimVar v) const { return vars_[static_cast<std::size_t>(v)]; }
  void set(DimVar v, double value) { vars_[static_cast<std::size_t>(v)] = value; }
  std::string textStyle = "Standard";  // Dimtxsty, by name

 private:
  std::array<double, static_cast<std::size_t>(DimVar::Count_)> vars_{};
};

class AppIdRecord : public SymbolRecord {};

// A block: its name, base point and entities, with the begin and end
// objects that carry the block's own layer and colour.
class BlockRecord : public SymbolRecord {
 public:
  enum Flags { Anonymous = 1, HasAttributes = 2, External = 4, Overlay = 8, Resolved = 32, Referenced = 64 };
  BlockRecord();
  Vec3 origin;
  std::string description;
  std::string xrefPath;
  Handle layout = 0;
  BlockBegin begin;
  BlockEnd end;
  std::vector<std::unique_ptr<Entity>> entities;
  bool isModelSpace() const;
  bool isPaperSpace() const;  // *Paper_Space, *Paper_Space0, ...
  bool isLayout() const { return isModelSpace() || isPaperSpace(); }
  bool isAnonymous() const { return !name.empty() && name[0] == '*' && !isLayout(); }
};

// A table of records kept in insertion order with a case-blind name index.
template <class R>
class SymbolTable : public DbObject {
 public:
  R* find(std::string_view name) const {
    auto it = index_.find(upperName(name));
    return it == index_.end() ? nullptr : it->second;
  }
  // Takes the record; refuses (nullptr) a record without a name or with the
  // name of one already present.
  R* add(std::unique_ptr<R> rec) {
    if (!rec || rec->name.empty()) return nullptr;
    auto key = upperName(rec->name);
    if (index_.count(key)) return nullptr;
    R* raw = rec.get();
    index_.emplace(std::move(key), raw);
    records_.push_back(std::move(rec));
    return raw;
  }
  // Renames a record, keeping the index in step; false when the new name is taken.
  bool rename(R& rec, const std::string& newName) {
    auto key = upperName(newName);
    if (key != upperName(rec.name) && index_.count(key)) return false;
    index_.erase(upperName(rec.name));
    rec.name = newName;
    index_.emplace(std::move(key), &rec);
    return true;
  }
  const std::vector<std::unique_ptr<R>>& records() const { return records_; }
  std::size_t size() const { return records_.size(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<std::unique_ptr<R>> records_;
  std::unordered_map<std::string, R*> index_;
};

class Dictionary : public DbObject {
 public:
  struct Entry {
    std::string name;
    Handle value;
  };
  bool hardOwner = false;
  int cloning = 1;
  std::vector<Entry> entries;
  Handle find(std::string_view name) const;
  void set(std::string_view name, Handle value);
};

class Layout : public DbObject {
 public:
  std::string name;
  int tabOrder = 0;
  int flags = 0;
  Handle blockRecord = 0;
  Vec3 limMin, limMax{420.0, 297.0, 0.0};
  Vec3 extMin, extMax;
};

// An object kept for the objects section of R13 and later files: its DXF
// name, its subclass groups as text and the handle of its owner.
class PlainObject : public DbObject {
 public:
  std::string name;  // "ACDBPLACEHOLDER", "MLINESTYLE", ...
  std::vector<std::pair<int, std::string>> groups;
};

}  // namespace kit
