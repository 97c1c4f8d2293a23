/*
 * Translates graphic attributes between the program's VELM_ATTR and the drawing kit in both
 * directions, using tables that restoreDefaults fills and the Add and Set functions extend.
 * Writing enters at SetAttributes, where the mode decides between separate attributes and a single
 * layer chosen by line style. Reading enters at GetAttributes, which fills a VELM_ATTR and notes
 * each new layer and line type it meets on the way. Layers, line types and styles are created in
 * the target database on first use, so the setters look a name up before they add it. The lists
 * belong to one shared mapper and outlive a single drawing.
 */
#include "dwgkit/dwg_graph_attr.h"

#include <cstdlib>
#include <memory>
#include <strings.h>

#include "dwgkit/dwg_kit_init.h"
#include "dwgkit/dwg_msg.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/sta_report.h"
#include "kit/database.h"

namespace {

// The layer names built from this keep their mixed case in styleLayers_, while handle_AddLayerDef
// stores them in capitals. They meet in SetLayer, which corrects "Brannox_Style_3" to
// "BRANNOX_STYLE_3" before it looks for the definition.
constexpr const char* kStylePrefix = "Brannox_Style_";
// Indexed by element class. Entry 0 is empty because the line class gets its layers by line-style
// number instead of by word.
constexpr const char* kClassWords[6] = {"", "text", "measure", "hatch", "filledhatch", "filledhiddenhatch"};
// Indexed by the kind SetDimStyle takes from the dimension's code, with entry 0 for unknown kinds.
constexpr const char* kDimStyleNames[6] = {"BX_UNKNOWN", "BX_DIST", "BX_DIA", "BX_RADIUS", "BX_ANGLE", "BX_ARC"};
// Lower-case letters are missing here, so a name has to be in capitals before replaceNotIn sees
// it. The last entry is a byte outside ASCII that is kept as well.
constexpr const char* kLayerNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$_-\xCD";

// A null c_str() becomes "", because the callers build std::string and string_view keys from the
// result, and neither may be built from null.
const char* text(const qimString& s) { return s.c_str() ? s.c_str() : ""; }

bool sameNoCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The pattern with its first "#" replaced by the text.
qimString withHash(const qimString& pattern, const char* replacement) {
  // Works on a copy, since replace changes the string in place. "L_#" with "WALL" gives "L_WALL",
  // the plain pattern "#" gives the text itself, and a pattern without "#" comes back unchanged.
  qimString name(text(pattern));
  name.replace(qimString("#"), qimString(replacement));
  return name;
}

}  // namespace

// The static is built on the first call, so a global in another source file that calls this during
// start-up gets a finished mapper whatever the order of initialisation.
DwgGraphAttr& dwgGraphAttr() {
  static DwgGraphAttr mapper;
  return mapper;
}

namespace {
// Built before main, as the program's other globals are.
[[maybe_unused]] DwgGraphAttr& g_built_at_start = dwgGraphAttr();
}  // namespace

DwgGraphAttr::DwgGraphAttr() : DwgBase(0, 23) { restoreDefaults(); }

DwgGraphAttr::~DwgGraphAttr() = default;

// The lists must be emptied before the defaults are added. Otherwise a second call would find the
// style layers already defined, report them as duplicates, and leave old entries behind in
// styleLayers_.
void DwgGraphAttr::restoreDefaults() {
  for (ColorMap* map : {&lineOut_, &lineIn_, &fillOut_, &fillIn_}) {
    // Colours 0 to 254 map to themselves in all four maps, and 255 maps to 0.
    for (int i = 0; i < 255; ++i) (*map)[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    (*map)[255] = 0;
  }
  definitions_.clear();
  assignments_.clear();
  byBrannoxName_.clear();
  byDwgName_.clear();
  styleLayers_.clear();
  assigned_.clear();
  met_.clear();
  for (std::string& s : dimStyles_) s.clear();
  layers_.reset();
  layersListed_.clear();
  blockColor_ = 5;
  defaultLineStyle_ = 1;
  graphAttrMode_ = 0;
  // Line styles 0 to 29 each get a layer covering the whole default width range, and a definition
  // that gives this layer the line type of the same number and colour 7.
  for (int i = 0; i < 30; ++i) {
    qimString name = qimString(kStylePrefix) + qimString::fromInt(i);
    AddLineStyleLayer(kClassLine, i, kLowerWidth, kUpperWidth, name);
    handle_AddLayerDef(name, i, 7, 1);
  }
  // The number 30 plays no part in the search, because GetLineStyleLayer compares number and width
  // for the line class alone.
  for (int cls = kClassText; cls <= kClassFilledHiddenHatch; ++cls)
    AddLineStyleLayer(cls, 30, kLowerWidth, kUpperWidth, qimString(kStylePrefix) + qimString(kClassWords[cls]));
  // The bare "#" selects mode 2, so an element without an assignment goes to a layer named after
  // its own.
  SetDefaultLayer("#", 0, 7);
}

// ------------------------------------------------------------- writing

int DwgGraphAttr::SetAttributes(VELM_ATTR* attr, kit::Database& db, kit::Entity& entity, int setDefaults,
                                int elementClass) {
  // The defaults go in before the attributes, so that the values set below are the ones that
  // remain.
  if (setDefaults) db.applyDefaults(entity);
  if (graphAttrMode_ == 0) {
    SetThickness(attr, entity);
    SetColor(attr, entity);
    SetLineType(attr, entity, db);
    SetLayer(attr, entity, db, nullptr);
  } else if (graphAttrMode_ == 1) {
    // In this mode colour and line type are not set on the entity; they reach the drawing through
    // the layer that CreateLayer makes. When no style layer fits, the default pattern comes back,
    // which SetLayer takes as a request to use the element's own layer name.
    qimString layer = GetLineStyleLayer(attr, elementClass);
    SetLayer(attr, entity, db, text(layer));
  }
  return 0;
}

namespace {
void setColorThrough(const DwgGraphAttr::ColorMap& outMap, const VELM_ATTR* attr, kit::Entity& entity) {
  // Missing attributes count as colour 0, which means by block. Of the other values, 5 goes
  // through the map, while -1 and 300 both end as by layer.
  const int n = attr ? attr->farb_numm : 0;
  if (n >= 1 && n <= 255) entity.color = outMap[static_cast<std::size_t>(n)];
  else if (n < 0 || n > kit::kColorByLayer) entity.color = kit::kColorByLayer;
  else entity.color = n;  // 0 by block, 256 by layer
}
}  // namespace

int DwgGraphAttr::SetColor(VELM_ATTR* attr, kit::Entity& entity) {
  setColorThrough(lineOut_, attr, entity);
  return 0;
}

int DwgGraphAttr::SetFillColor(VELM_ATTR* attr, kit::Entity& entity) {
  setColorThrough(fillOut_, attr, entity);
  return 0;
}

// The attributes are not used: line width is not carried over as thickness. One matching kind is
// enough, so the loop stops there.
int DwgGraphAttr::SetThickness(VELM_ATTR*, kit::Entity& entity) {
  using K = kit::EntityKind;
  for (K k : {K::Line, K::Arc, K::Circle, K::Polyline2d, K::Text, K::Solid, K::LwPolyline}) {
    if (entity.isKindOf(k)) {
      entity.thickness = 0.0;
      break;
    }
  }
  return 0;
}

// Returns the line type's name as the database spells it, or an empty string when the style has no
// name or the record cannot be added; callers then leave the line type as it was. A line type
// already in the database wins over the dashes of the assigned style.
std::string DwgGraphAttr::lineTypeOf(int number, kit::Database& db) {
  const LineStyleEntry& e = assigned_[assigned_.findNumber(number)];
  if (e.name.empty()) return {};
  if (kit::LinetypeRecord* found = db.linetypes().find(e.name)) return found->name;
  auto rec = std::make_unique<kit::LinetypeRecord>();
  rec->name = e.name;
  rec->description = e.pattern;
  rec->dashes.assign(e.dash, e.dash + e.dash_anzl);
  if (db.addLinetype(std::move(rec)).isNull()) return {};
  return e.name;
}

int DwgGraphAttr::SetLineType(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db) {
  if (!attr || attr->line_form < 0) return 0;
  std::string name = lineTypeOf(attr->line_form, db);
  if (!name.empty()) entity.linetype = name;
  return 0;
}

// A given layer name is used directly. Otherwise the element's own name is looked up in the
// assignments, and failing that the default mode decides: 0 leaves the entity's layer alone, 1
// uses the pattern as a fixed name, 2 puts the own name into it. With pattern "#" and no
// assignment, "Wall 1" ends on layer "WALL_1".
int DwgGraphAttr::SetLayer(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db, const char* layerName) {
  qimString name(layerName ? layerName : "");
  // The comparison has to use the uncorrected name, because correction would turn the "#" of the
  // pattern into "_".
  if (name.isEmpty() || name == defaultPattern_) {
    const std::string own = attr ? attr->LayerName : std::string();
    if (!own.empty()) {
      const int a = FindLayerAssignApp(qimString(own.c_str()));
      if (a >= 0) {
        name = assignments_[static_cast<std::size_t>(a)].dwgName;
      } else if (defaultMode_ == 0) {
        return 0;
      } else if (defaultMode_ == 1) {
        name = defaultPattern_;
      } else {
        name = withHash(defaultPattern_, own.c_str());
      }
    } else {
      dwgMsg("DwgGraphAttr::SetLayer_1", "Empty Layername in intermediate file. Using 'EMPTY'");
      dwgMsgFlush(kMsgProgram, kNumLayer);
      name = withHash(defaultPattern_, "EMPTY");
    }
  }
  // Correction comes after "#" is replaced and before the lookup, so that layers are searched and
  // created under the same spelling. A name that is still empty, or a layer that cannot be
  // created, leaves the entity's layer unchanged.
  correctAcLayerName(name);
  if (name.isEmpty()) return 0;
  if (!db.layers().find(text(name)) && CreateLayer(name, db).isNull()) return 0;
  entity.layer = db.layers().find(text(name))->name;
  return 0;
}

int DwgGraphAttr::SetDimStyle(kit::Entity& entity, kit::Database& db, const IGES_MASS* dimension) {
  // The low three bits give 0 to 7, and 6 and 7 fall back to 0. Code 13 gives 5, "BX_ARC"; code 14
  // gives 6 and so "BX_UNKNOWN".
  int kind = dimension ? (dimension->code & 7) : 0;
  if (kind > 5) kind = 0;
  auto* dim = dynamic_cast<kit::Dimension*>(&entity);
  std::string& cached = dimStyles_[static_cast<std::size_t>(kind)];
  // The cached name may come from an earlier drawing, so it counts only if this database has the
  // style too. Otherwise the style is made again.
  if (!cached.empty()) {
    if (kit::DimStyleRecord* found = db.dimStyles().find(cached)) {
      if (dim) dim->style = found->name;
      return 0;
    }
  }
  auto rec = std::make_unique<kit::DimStyleRecord>();
  rec->name = kDimStyleNames[kind];
  if (!db.textStyles().records().empty()) rec->textStyle = db.textStyles().records().front()->name;
  // The style takes the text height in force when it is created. Later dimensions of the same kind
  // reuse it, whatever their own text height.
  const double height = DwgOut::lastTextHeight();
  rec->set(kit::DimVar::Dimtxt, height);
  rec->set(kit::DimVar::Dimasz, height);
  rec->set(kit::DimVar::Dimtvp, 2.0);
  rec->set(kit::DimVar::Dimtad, 1);
  rec->set(kit::DimVar::Dimdec, 2);
  rec->set(kit::DimVar::Dimgap, 2.0);
  rec->set(kit::DimVar::Dimtih, 0);
  rec->set(kit::DimVar::Dimtoh, 0);
  if (db.addDimStyle(std::move(rec)).isNull()) return 0;
  kit::DimStyleRecord* style = db.dimStyles().find(kDimStyleNames[kind]);
  db.setCurrentDimStyle(*style);
  cached = style->name;
  if (dim) dim->style = style->name;
  return 0;
}

int DwgGraphAttr::SetTextStyle(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db) {
  if (!attr || attr->style_name.empty()) return 0;
  // The font name serves both as the style's name and as its font file. Entities other than Text
  // and MText still cause the style to be created but are not changed themselves.
  const std::string& font = attr->style_name;
  std::string style;
  if (kit::TextStyleRecord* found = db.textStyles().find(font)) {
    style = found->name;
  } else {
    auto rec = std::make_unique<kit::TextStyleRecord>();
    rec->name = font;
    rec->fontFile = font;
    if (db.addTextStyle(std::move(rec)).isNull()) return 0;
    style = font;
  }
  if (auto* t = dynamic_cast<kit::Text*>(&entity)) t->style = style;
  else if (auto* m = dynamic_cast<kit::MText*>(&entity)) m->style = style;
  return 0;
}

// ------------------------------------------------------------- reading

int DwgGraphAttr::GetAttributes(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out) {
  // The colour may come out as -1 for by block. The mapper does not know the parent element, so
  // the caller has to resolve that value.
  GetLayer(db, entity, out);
  GetColor(db, entity, out);
  GetLineType(db, entity, out);
  out->line_dick = 0;
  return 0;
}

int DwgGraphAttr::layerColorIn(const ColorMap& inMap, int index) const {
  // A layer that is off carries a negative colour, so the sign is dropped first: -3 reads entry 3.
  // Beyond 255 the map has no entry and the block colour is used.
  const int i = std::abs(index);
  return i > 255 ? blockColor_ : inMap[static_cast<std::size_t>(i)];
}

int DwgGraphAttr::colorIn(const ColorMap& inMap, const kit::Database& db, const kit::Entity& entity) const {
  // The by-layer and by-block values are tested first, because neither is an index into the map.
  // An entity's own colour 255 gives the block colour, while a layer's 255 still goes through the
  // map.
  if (entity.color == kit::kColorByLayer) {
    const kit::LayerRecord* layer = db.layers().find(entity.layer);
    return layer ? layerColorIn(inMap, layer->color) : blockColor_;
  }
  if (entity.color == kit::kColorByBlock) return -1;
  if (entity.color < 0 || entity.color >= kTopColor) return blockColor_;
  return inMap[static_cast<std::size_t>(entity.color)];
}

int DwgGraphAttr::GetColor(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out) {
  out->farb_numm = colorIn(lineIn_, db, entity);
  return 0;
}

int DwgGraphAttr::GetFillColor(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out) {
  out->farb_numm = colorIn(fillIn_, db, entity);
  return 0;
}

int DwgGraphAttr::GetLineType(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out) {
  // The name is resolved in stages: by layer to the layer's line type, by block to the default
  // style, then the assigned styles, then the types met before. A by-layer entity whose layer is
  // missing keeps "BYLAYER" and is treated like any other name.
  std::string name = entity.linetype;
  if (sameNoCase(name, "BYLAYER"))
    if (const kit::LayerRecord* layer = db.layers().find(entity.layer)) name = layer->linetype;
  if (sameNoCase(name, "BYBLOCK")) {
    out->line_form = defaultLineStyle_;
    return 0;
  }
  int i = assigned_.findName(name.c_str());
  if (i >= 0) {
    out->line_form = assigned_[i].number;
    return 0;
  }
  i = met_.findName(name.c_str());
  if (i >= 0) {
    out->line_form = met_[i].kind;
    return 0;
  }
  const kit::LinetypeRecord* lt = db.linetypes().find(name);
  if (lt) {
    // The count is capped at what a table entry can hold, so a longer pattern is entered with its
    // first dashes alone.
    const int n = static_cast<int>(std::min<std::size_t>(lt->dashes.size(), LineStyleEntry::kMaxDashes));
    i = met_.add(defaultLineStyle_, name.c_str(), lt->description.c_str(), n, lt->dashes.data(), lt->patternLength());
  } else {
    i = met_.add(defaultLineStyle_, name.c_str(), nullptr, 0, nullptr, 0.0);
  }
  // Reached once per unknown name, since later entities find the entry in met_ and return earlier.
  // The statistics therefore list a line type once, not once per entity.
  out->line_form = met_.classifyPattern(i);
  KIT_LINIEN_STATISTIK.benutzt.emplace_back(met_[i].number, met_[i].name);
  return 0;
}

int DwgGraphAttr::GetLayer(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out) {
  std::string name = entity.layer;
  // The name up to a zero byte, as FindLayerAssignAc takes it, looked up
  // without building a qimString for every entity.
  const auto a = byDwgName_.find(std::string_view(name.c_str()));
  if (a != byDwgName_.end()) name = text(assignments_[static_cast<std::size_t>(a->second)].brannoxName);
  // Keyed by the translated name: when two DWG layers are assigned to one Brannox layer, the list
  // gets a single entry with the state and colour of the one met first.
  if (!layersListed_.count(name)) {
    int state = 0;
    int colour = blockColor_;
    if (const kit::LayerRecord* layer = db.layers().find(entity.layer)) {
      // Later tests override earlier ones: a layer that is both off and frozen gets state 2, and
      // one that is off and frozen in new viewports gets 3.
      if (layer->off || layer->color < 0) state = 1;
      if (layer->frozen()) state = 2;
      else if (layer->flags & kit::LayerRecord::FrozenInNewViewports) state = 3;
      colour = layerColorIn(lineIn_, layer->color);
    }
    layers_.add_full(name.c_str(), 0, colour, state, 0);
    layersListed_.insert(name);
  }
  if (!name.empty()) out->LayerName = name;
  return 0;
}

// ------------------------------------------------------------- the lists

const qimString& DwgGraphAttr::GetLineStyleLayer(const VELM_ATTR* attr, int elementClass) {
  // Widths are compared in hundredths of line_dick, so 35 is looked up as 0.35. Without attributes
  // the search is for style 0 and width 0.
  const double width = attr ? attr->line_dick / 100.0 : 0.0;
  const int number = attr ? attr->line_form : 0;
  for (int cls = elementClass;;) {
    // Searching from the end lets entries added later win over the defaults. The result refers
    // into the list or to the default pattern, so it must be copied before either changes.
    for (auto it = styleLayers_.rbegin(); it != styleLayers_.rend(); ++it) {
      if (it->elementClass != cls) continue;
      if (cls != kClassLine || (it->number == number && it->lower <= width && width < it->upper)) return it->layerName;
    }
    // A class without an entry falls back from filled hidden hatch to filled hatch to hatch. The
    // other classes go straight to the default pattern.
    if (cls == kClassFilledHiddenHatch) cls = kClassFilledHatch;
    else if (cls == kClassFilledHatch) cls = kClassHatch;
    else return defaultPattern_;
  }
}

int DwgGraphAttr::SetDefaultLayer(qimString name, int number, short colour) {
  LayerDefinition def{name, number, colour};
  if (definitions_.empty()) definitions_.push_back(std::move(def));
  else definitions_[0] = std::move(def);
  // The pattern is stored as given, because correcting it would destroy the "#" that selects mode
  // 2. Without a "#" it is a fixed layer name, mode 1.
  defaultPattern_ = name;
  defaultNumber_ = number;
  defaultColour_ = colour;
  defaultMode_ = name.find(qimString("#")) >= 0 ? 2 : 1;
  return 0;
}

int DwgGraphAttr::handle_AddLayerDef(qimString name, int number, short colour, int overwrite) {
  // Corrected before the search, so the stored name has the form in which SetLayer later asks for
  // it.
  correctAcLayerName(name);
  const int i = FindLayerDef(name);
  if (i < 0) {
    definitions_.push_back(LayerDefinition{name, number, colour});
    return 0;
  }
  dwgMsg("DwgGraphAttr::handle_AddLayerDef_1", "Autocad Layer ") << name;
  dwgMsg("DwgGraphAttr::handle_layerDefine_7", " already defined.");
  dwgMsgFlush(kMsgNote, kNumLayer);
  if (overwrite) {
    dwgMsg("DwgGraphAttr::handle_AddLayerDef_2", "Overwriting previous definition.");
    dwgMsgMore();
    definitions_[static_cast<std::size_t>(i)] = LayerDefinition{name, number, colour};
  } else {
    dwgMsg("DwgGraphAttr::handle_AddLayerDef_3", "Using previous definition.");
    dwgMsgMore();
  }
  return 0;
}

int DwgGraphAttr::AddLayerAssign(qimString brannoxName, qimString dwgName) {
  correctAcLayerName(dwgName);
  // The index is taken before the entry is appended, and emplace keeps the first entry for a name.
  // After "Wall" to "W1" and "Wall" to "W2", writing uses W1, while reading turns both W1 and W2
  // back into "Wall".
  const int i = static_cast<int>(assignments_.size());
  byBrannoxName_.emplace(text(brannoxName), i);
  byDwgName_.emplace(text(dwgName), i);
  assignments_.push_back(LayerAssignment{brannoxName, dwgName});
  return 0;
}

int DwgGraphAttr::AddLineStyleLayer(int elementClass, int number, double lower, double upper, qimString layerName) {
  styleLayers_.push_back(LineStyleLayer{elementClass, number, lower, upper, layerName});
  return 0;
}

int DwgGraphAttr::FindLayerAssignApp(const qimString& brannoxName) const {
  auto it = byBrannoxName_.find(text(brannoxName));
  return it == byBrannoxName_.end() ? -1 : it->second;
}

int DwgGraphAttr::FindLayerAssignAc(const qimString& dwgName) const {
  auto it = byDwgName_.find(std::string_view(text(dwgName)));
  return it == byDwgName_.end() ? -1 : it->second;
}

int DwgGraphAttr::FindLayerDef(const qimString& name) const {
  for (std::size_t i = 0; i < definitions_.size(); ++i)
    if (definitions_[i].name == name) return static_cast<int>(i);
  return -1;
}

kit::ObjectId DwgGraphAttr::CreateLayer(const qimString& name, kit::Database& db) {
  // A layer without a definition of its own gets the colour and line style of the default layer.
  const int i = FindLayerDef(name);
  if (i >= 0) {
    const LayerDefinition& def = definitions_[static_cast<std::size_t>(i)];
    return CreateLayerRecord(name, db, def.colour, def.number);
  }
  return CreateLayerRecord(name, db, static_cast<short>(defaultColour_), defaultNumber_);
}

kit::ObjectId DwgGraphAttr::CreateLayerRecord(const qimString& name, kit::Database& db, short colour, int number) {
  auto rec = std::make_unique<kit::LayerRecord>();
  rec->name = text(name);
  // Colours -1 and 0, like line style -1, mean "not given" and leave the new record's own value in
  // place.
  if (colour != -1 && colour != 0) rec->color = colour;
  if (number != -1) {
    std::string linetype = lineTypeOf(number, db);
    if (!linetype.empty()) rec->linetype = linetype;
  }
  return db.addLayer(std::move(rec));
}

// Cuts the length, then converts to capitals, then replaces characters. Replacing before the
// capitals would turn lower-case letters into "_".
void DwgGraphAttr::correctAcLayerName(qimString& name) {
  if (name.length() > kMaxNameLength) {
    name.truncate(kMaxNameLength);
    dwgMsg("DwgGraphAttr::correctAcLayerName", "Name too long, truncated to: ") << name;
    dwgMsgFlush(kMsgWarning, kNumCut);
  }
  if (name.isEmpty()) return;
  name.toupper();
  name.replaceNotIn(kLayerNameChars, '_');
  // "Wall 1 " becomes "WALL_1_" and then "WALL_1". One underscore goes at most, so "A__" ends as
  // "A_", and a lone "_" stays because the name must not become empty.
  if (name.length() > 1 && name[-1] == '_') name.truncate(name.length() - 1);
}
