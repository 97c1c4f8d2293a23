// The walk of the drawing reader over the kit's block records: one object
// per pass (counting or converting), shared by the reader's converters
// (dwg_in.cpp: geometry, texts, blocks and views; dwg_in_dim.cpp:
// dimensions; dwg_in_hatch.cpp: hatches).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "igesmodel/igs_strc.h"
#include "kit/database.h"
#include "kit/entities.h"

class IGES_LIST;

namespace DwgIn::walk_detail {

// One walk over the drawing: counting (no table) or converting.
class Walk {
 public:
  Walk(const kit::Database& db, bool countOnly) : db_(db), countOnly(countOnly) {
    for (const auto& k : db.skippedEntities) skipped_[k.block].push_back(&k.name);
  }

  // Rows of the block record's entities; parent 0 at top level, else the
  // definition row the rows become sons of.
  std::int64_t ConvertEntities(const kit::BlockRecord& block, int parent);
  // Paper space: its rows after the paper-space viewport become sons of
  // the drawing row.
  void paperSpace(const kit::BlockRecord& block);
  // Model space after paper space: under a definition row of the model
  // space's own (not linked), whose colour its by-block rows take.
  void modelSpace(const kit::BlockRecord& block);
  bool failed() const { return failed_; }
  // The most rows the walk may make before it fails.
  void limit(std::int64_t rows) { limit_ = rows; }
  // Reports what the converting pass left out, once per kind with the
  // number met.
  void reportLeftOut();
  // The blocks this walk expanded for references and dimensions.
  const std::unordered_set<const kit::BlockRecord*>& placed() const { return placed_; }
  // Converting: each model-space entity is released from the drawing once
  // its rows are made, unless model space is among the placed blocks (then
  // a reference may walk it again).
  void releaseConverted(kit::Database& db, std::unordered_set<const kit::BlockRecord*> placed) {
    releasing_ = &db;
    placedByCount_ = std::move(placed);
  }

 private:
  // One entity: the entity names its rows and messages; convert makes its rows.
  std::int64_t entity(const kit::Entity& e, int parent);
  std::int64_t convert(const kit::Entity& e, int parent, bool make);
  std::int64_t convertBlockReference(const kit::BlockReference& ref, int parent);
  // One placement of the reference's block (null: not in the drawing) at
  // position; the first carries the attributes.
  std::int64_t blockCell(const kit::BlockReference& ref, const kit::BlockRecord* block, const kit::Vec3& position,
                         int parent, bool first);
  // True for a block that is being expanded already (a loop) or lies
  // deeper than kMaxNesting: not expanded, reported once per block; the
  // block counts as placed either way.
  bool notExpanded(const kit::BlockRecord& block);
  // ConvertEntities; with releaseFrom (the same block, as the releasing
  // drawing holds it) each entity is released as soon as its rows are made.
  std::int64_t convertBlock(const kit::BlockRecord& block, int parent, kit::BlockRecord* releaseFrom);
  std::int64_t convertPolyline(const kit::LwPolyline& pl, int parent);
  void polyline2d(const kit::Polyline& pl, int parent);
  void viewport(const kit::Viewport& vp);
  // The definition row heading the copy of a block's contents; 0 when the
  // table takes no further row.
  int convertBlockDefinition(const kit::BlockRecord& block, int parent);
  // The next row with its type and form set, without record; 0 when the
  // table takes no further row.
  int bareRow(int type, int form);

  // Dimensions (dwg_in_dim.cpp): the dimension row with its kind part and
  // its block's rows beneath it; a dimension of a kind that has no row
  // (className names it) keeps its block's graphics under a definition
  // row of the block in its place.
  std::int64_t convertDimension(const kit::Dimension& d, int parent);
  std::int64_t dimensionGraphics(const kit::Entity& e, const std::string& className, const std::string& blockName,
                                 int parent);
  // Rows of a dimension block's contents under the row; 0 rows when the
  // block is being expanded already (a loop) or nested too deep.
  std::int64_t dimensionBlock(const kit::BlockRecord& block, int under);
  // Hatches (dwg_in_hatch.cpp): the area row, a contour row per loop, the
  // segment rows of each loop.
  std::int64_t convertHatch(const kit::Hatch& h, int parent);
  void edgeLoop(const kit::Hatch& h, const kit::HatchLoop& loop, int contour);
  // Counts one left-out item under the message key for the report.
  void leftOut(const char* key, const char* text, const std::string& what, int number);

  // A new row of the type and form with a record of T whose attributes come
  // from the entity; null when the table takes no further row.
  template <class T>
  T* row(int type, int form, const kit::Entity& e, int parent);
  void makeLineRow(const kit::Entity& e, const PUNKT& a, const PUNKT& b, int parent);
  void makeArcRow(const kit::Entity& e, const PUNKT& m, const PUNKT& a, const PUNKT& b, int parent);
  // An elliptical arc row (104 form 1) with the arc's end points, centre,
  // axes and angle.
  void makeConicRow(const kit::Entity& e, const ELLIPSENBOGEN& arc, int parent);
  void makeBulgeSegmentRow(const kit::Entity& e, const PUNKT& p1, double bulge, const PUNKT& p2, int parent);
  void text(const kit::Text& t, int parent);
  // The font of the text style of the name into font; left as it is when
  // the drawing has no such style.
  void textFontName(const std::string& style, IGES_FONT* font) const;
  void mtext(const kit::MText& t, int parent);
  // A row made inside a definition becomes its son, except under the
  // model-space definition.
  void linkNestedChild(int parent, int child);
  // Counted ignored in the statistics (the caller reports why).
  void ignored(int type, const kit::Entity& e);
  void ignored(int type);
  // An entity of a kind that has no Brannox element (points, 3-D faces ...):
  // counted ignored under the type and reported per kind at the end.
  void ignoredKind(int type, std::string_view name);
  // An entity of a class that the conversion has no entry for, or that
  // the kit read without keeping it: counted ignored, reported per class at
  // the end.
  void ignoredClass(const std::string& name);
  void convertAttribute(const kit::Attribute& a, int owner);
  void convertAttributeDefinition(const kit::AttributeDefinition& a, int parent);

  const kit::Database& db_;
  bool countOnly;
  bool failed_ = false;
  std::int64_t limit_ = kMaxRows;
  int nestingDepth = 0;
  // Block records being expanded: a reference to one of them is not expanded again.
  std::vector<const kit::BlockRecord*> open_;
  std::set<std::string> reportedLoops_;
  std::unordered_set<const kit::BlockRecord*> placed_;
  // Set by releaseConverted.
  kit::Database* releasing_ = nullptr;
  std::unordered_set<const kit::BlockRecord*> placedByCount_;
  // The DXF names of the entities the kit did not keep, by block.
  std::unordered_map<kit::Handle, std::vector<const std::string*>> skipped_;
  int lastRow_ = 0;
  // The entity being converted: rows made without one of their own name it.
  const kit::Entity* current_ = nullptr;
  bool paperSpaceFlag = false;
  // A parent whose rows are not linked to it (the model-space definition).
  int unlinkedParent_ = 0;
  // Above 0 while a dimension's block is converted (its texts follow the
  // viewport scale).
  int dimensionFlag = 0;
  // Left out, by message key: the default text, the message number and
  // the count per item.
  struct LeftOut {
    const char* text;
    int number;
    std::map<std::string, long> counts;
  };
  std::map<std::string, LeftOut> leftOut_;
};

// The drawing entity a row is made of, for the context lines of messages.
void source(IGES_LIST& z, const kit::Entity& e);
bool finite(const kit::Vec3& p);
PUNKT pt(const kit::Vec3& p);
void linkChild(int parent, int child);
bool isDimensionType(int type);
// The scale of the run (IGES_SCAL_FAKT in x and y) as a new transformation
// of a row of the type; none at scale 1 and for the types placed by their
// members (instances, definitions, leaders, areas, contours).
std::unique_ptr<IGES_TRMT> scaleMatrix(int type);
// Extent along x of a single-line text's base line; 0 for an empty text.
double textWidth(const kit::Text& t);
// The font of a text style into font; left as it is without a style.
void textFontName(const kit::TextStyleRecord* style, IGES_FONT* font);

}  // namespace DwgIn::walk_detail
