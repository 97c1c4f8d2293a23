// DwgGraphAttr: the mapping of an element's graphic attributes (line-style
// number, line width, colour number, layer name) between the Brannox side
// (VELM_ATTR) and the drawing kit's entities and tables (colour, layer,
// line type, thickness, text and dimension style), both ways. One instance
// exists for the whole run (dwgGraphAttr()); the constructor fills its tables
// with defaults, the DWG parameter file changes them, the drawing reader and
// writer read them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/qim_string.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/line_style_table.h"
#include "igesmodel/igs_strc_base.h"
#include "igesmodel/layer_list.h"
#include "kit/object.h"

namespace kit {
class Database;
class Entity;
}  // namespace kit
class IGES_MASS;

// A DWG layer to create on demand: name, line-style number and colour.
struct LayerDefinition {
  qimString name;
  std::int32_t number = 0;
  std::int16_t colour = 0;
};

// A Brannox layer name and the DWG layer name it becomes.
struct LayerAssignment {
  qimString brannoxName;
  qimString dwgName;
};

// Element classes of the line-style layers.
enum LineStyleClass : int { kClassLine = 0, kClassText, kClassMeasure, kClassHatch, kClassFilledHatch, kClassFilledHiddenHatch };

// The layer of an element class; for class 0 only of one line-style number
// and a width range [lower, upper) in the unit of "line_dick" / 100.
struct LineStyleLayer {
  int elementClass = kClassLine;
  std::int32_t number = 0;
  double lower = 0.0;
  double upper = 0.0;
  qimString layerName;
};

class DwgGraphAttr : public DwgBase {
 public:
  static constexpr int kTopColor = 255;
  static constexpr double kLowerWidth = 0.0;
  static constexpr double kUpperWidth = 1011.92;
  static constexpr int kMaxNameLength = 31;

  DwgGraphAttr();
  ~DwgGraphAttr() override;

  // Back to the state right after construction (the output type, release
  // and read/write flag of DwgBase stay).
  void restoreDefaults();

  // --- entities being written ----------------------------------------------
  // Gives the entity the database's defaults first when setDefaults is not
  // 0, then the attributes by the graphic-attribute mode (0 colour, line
  // type, thickness and layer; 1 the layer of the line-style layers).
  int SetAttributes(VELM_ATTR* attr, kit::Database& db, kit::Entity& entity, int setDefaults, int elementClass);
  // Colour number n: 1..255 through the out-map, negative by layer, 0 by
  // block; above 256 by layer (the kit knows no such index).
  int SetColor(VELM_ATTR* attr, kit::Entity& entity);
  int SetFillColor(VELM_ATTR* attr, kit::Entity& entity);
  // Thickness 0 on lines, arcs, circles, polylines, texts and solids.
  int SetThickness(VELM_ATTR* attr, kit::Entity& entity);
  // The line type of the assigned line style of "line_form" (created when
  // missing); a negative number sets nothing.
  int SetLineType(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db);
  // The layer of the element (created when missing); layerName null or the
  // default pattern: from the element's layer name. Program error
  // "DwgGraphAttr::SetLayer_1" for an element without one.
  int SetLayer(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db, const char* layerName);
  // A dimension style per dimension kind, created once.
  int SetDimStyle(kit::Entity& entity, kit::Database& db, const IGES_MASS* dimension);
  // The text style named by the element's font name, created when missing.
  int SetTextStyle(VELM_ATTR* attr, kit::Entity& entity, kit::Database& db);

  // --- entities being read (the database holds the entity's tables) ----------
  int GetAttributes(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out);
  // Colour by layer: the in-map of the layer's colour; by block -1; an index
  // outside 0..254 (also a layer's outside 0..255) the block colour.
  int GetColor(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out);
  int GetFillColor(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out);
  int GetLineType(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out);
  int GetLayer(const kit::Database& db, const kit::Entity& entity, VELM_ATTR* out);

  // --- the lists --------------------------------------------------------------
  // The layer of an element class (walked from the last entry); at last the
  // default layer pattern.
  const qimString& GetLineStyleLayer(const VELM_ATTR* attr, int elementClass);
  int SetDefaultLayer(qimString name, int number, short colour);
  // Adds a layer definition (name corrected); a second one of the name is
  // reported and, with overwrite, replaces the first.
  int handle_AddLayerDef(qimString name, int number, short colour, int overwrite);
  int AddLayerAssign(qimString brannoxName, qimString dwgName);
  int AddLineStyleLayer(int elementClass, int number, double lower, double upper, qimString layerName);
  // Index of the first entry of that exact name, or -1.
  int FindLayerAssignApp(const qimString& brannoxName) const;
  int FindLayerAssignAc(const qimString& dwgName) const;
  int FindLayerDef(const qimString& name) const;
  kit::ObjectId CreateLayer(const qimString& name, kit::Database& db);
  kit::ObjectId CreateLayerRecord(const qimString& name, kit::Database& db, short colour, int number);

  // Upper case, only A-Z 0-9 $ _ - (others become '_'), at most 31
  // characters (warning when cut), one closing '_' dropped.
  static void correctAcLayerName(qimString& name);
  static void correctName(qimString& name) { correctAcLayerName(name); }

  int& graphAttrMode() { return graphAttrMode_; }

  // --- handlers of the DWG parameter file (keyword, count, arguments) ------
  int handle_colAssign(const char* keyword, int count, const qimString* args);
  int handle_colAssignDwgIn(const char* keyword, int count, const qimString* args);
  int handle_colAssignDwgOut(const char* keyword, int count, const qimString* args);
  int handle_fillcolAssign(const char* keyword, int count, const qimString* args);
  int handle_fillcolAssignDwgIn(const char* keyword, int count, const qimString* args);
  int handle_fillcolAssignDwgOut(const char* keyword, int count, const qimString* args);
  int handle_colDefault(const char* keyword, int count, const qimString* args);
  int handle_blockColor(const char* keyword, int count, const qimString* args);
  int handle_layerAssign(const char* keyword, int count, const qimString* args);
  int handle_layerDefine(const char* keyword, int count, const qimString* args);
  int handle_lineStyleLayer(const char* keyword, int count, const qimString* args);
  int handle_lineStyleAssign(const char* keyword, int count, const qimString* args);

  // --- state, for the reader, the writer and the tests ---------------------
  using ColorMap = std::array<std::int16_t, 256>;
  ColorMap& lineOutMap() { return lineOut_; }
  ColorMap& lineInMap() { return lineIn_; }
  ColorMap& fillOutMap() { return fillOut_; }
  ColorMap& fillInMap() { return fillIn_; }
  int& blockColor() { return blockColor_; }
  int& defaultLineStyle() { return defaultLineStyle_; }
  const qimString& defaultLayerPattern() const { return defaultPattern_; }
  int defaultLayerNumber() const { return defaultNumber_; }
  int defaultLayerColour() const { return defaultColour_; }
  int defaultLayerMode() const { return defaultMode_; }
  const std::vector<LayerDefinition>& layerDefinitions() const { return definitions_; }
  const std::vector<LayerAssignment>& layerAssignments() const { return assignments_; }
  const std::vector<LineStyleLayer>& lineStyleLayers() const { return styleLayers_; }
  // The line styles assigned by the parameter file, and the line types met
  // while reading (listed by the run statistics).
  LineStyleTable& assignedStyles() { return assigned_; }
  LineStyleTable& metStyles() { return met_; }
  // The layers met while reading.
  LAYER_LIST& layerList() { return layers_; }
  const std::string& dimStyleName(int kind) const { return dimStyles_[static_cast<std::size_t>(kind)]; }

 private:
  int colorAssign(const char* handler, const char* continuationKey, const char* keyword, int count,
                  const qimString* args, ColorMap* outMap, ColorMap* inMap);
  int colorIn(const ColorMap& inMap, const kit::Database& db, const kit::Entity& entity) const;
  int layerColorIn(const ColorMap& inMap, int index) const;
  // The line type of an assigned line style, created when missing.
  std::string lineTypeOf(int number, kit::Database& db);

  ColorMap lineOut_{}, lineIn_{}, fillOut_{}, fillIn_{};
  std::vector<LayerDefinition> definitions_;
  std::vector<LayerAssignment> assignments_;
  // First assignment of a Brannox name and of a DWG name: looked up for
  // every entity read or written.
  struct NameHash {  // lets a name be looked up as a string view, without a copy
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int> byBrannoxName_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> byDwgName_;
  std::vector<LineStyleLayer> styleLayers_;
  LineStyleTable assigned_;
  LineStyleTable met_;
  std::array<std::string, 6> dimStyles_;
  LAYER_LIST layers_;
  std::unordered_set<std::string> layersListed_;
  int blockColor_ = 5;
  qimString defaultPattern_;
  int defaultNumber_ = 0;
  int defaultColour_ = 7;
  int defaultMode_ = 2;
  int defaultLineStyle_ = 1;
  int graphAttrMode_ = 0;
};

// The global mapper, built before main.
DwgGraphAttr& dwgGraphAttr();

// Names of the graphic-attribute modes 0 and 1.
inline constexpr const char* kGraphAttrModeNames[2] = {"useBrannoxSettings", "useLineStyleLayer"};
