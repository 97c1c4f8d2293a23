// The reading side of the drawing-kit adapter (-dwgin, -dxfin): the kit
// reads the drawing, a counting pass sizes the entity table, the converting
// pass fills it (paper space first, then model space; a block reference
// becomes an instance row followed by its own copy of the block's rows), one
// layer row (type 8888) follows per layer met, and every row waits for the
// inbound conversion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "driver/run_limits.h"
#include "igesmodel/igs_strc_base.h"

namespace kit {
class Database;
class BlockRecord;
struct ReadScope;
}  // namespace kit

namespace DwgIn {

// Most rows one drawing may need (block references expanded); a drawing
// beyond it, or beyond the expansion its entities allow (run_limits.h),
// fails the read.
inline constexpr std::int64_t kMaxRows = 20'000'000;
// Deepest nesting of block references that is expanded: the bound of every
// road's walks.
inline constexpr int kMaxNesting = ::kMaxNesting;

// 0 when the new table is in place; -1 when the drawing cannot be read, is
// too large or holds nothing to convert (the old table is then kept).
int ReadFile(const char* fileName);

// What ReadFile has the kit read of a drawing: the conversion takes neither
// the lines of hatch patterns nor the groups of the kinds the kit keeps as
// groups (it reports those kinds as not converted).
kit::ReadScope conversionScope();

// Everything ReadFile does once the kit has read the drawing: the two
// passes, the hand-over, the layer rows and the drawing list; name is the
// file named in the messages. 0, or -1 as ReadFile.
int ConvertDrawing(const kit::Database& db, const std::string& name);
// The same with the drawing handed over: model space is released entity by
// entity as the converting pass makes its rows (unless a reference places
// model space), the rest of the drawing at the end.
int ConvertDrawing(std::unique_ptr<kit::Database> db, const std::string& name);

// The rows the converting pass will need at most; -1 beyond kMaxRows or
// beyond the expansion that the drawing's entities allow.
std::int64_t CountItems(const kit::Database& db);
// The new entity table of count + 1000 rows, numbered from 1 whatever the
// old one held; 0, or the allocator's failure.
int newTable(std::int64_t count);
// Converts paper space, then model space, into the entity table that
// ldv130 allocated; the number of rows filled, or -1 when the table could
// not take a row.
int GenerateItems(const kit::Database& db);

// Scale of the last view made from a paper-space viewport (1.0 before
// any); the texts of model-space dimensions follow it.
double viewportScale();

// Height and width of a read text (times IGES_SCAL_FAKT); inside a
// dimension's block a height above 10 follows viewportScale(); true when it
// was applied.
bool scaleTextSize(double height, double width, bool inDimension, double* outHeight, double* outWidth);
// Dimension classes that the kit keeps as generic entities with their groups.
bool isDimensionClass(std::string_view name);

// Justification code 1..9 of the kit's horizontal and vertical text modes.
int textJustification(int horizontalMode, int verticalMode);
// Direction of (dx, dy) in [0, 2 pi).
double vectorAngle(double dx, double dy);
// Direction from p1 to p2 in the xy plane, in [-pi, pi]; 0 for equal points.
double pointAngle(const PUNKT& p1, const PUNKT& p2);
// Centres of the circles of the radius through p1 and p2 (xy plane): 0, 1 or 2.
int bulgeArcCentre(const PUNKT& p1, const PUNKT& p2, PUNKT* c1, PUNKT* c2, double radius, double chord);

// The driver's inbound hook.
void dwg002_verbinde_schritte();

}  // namespace DwgIn
