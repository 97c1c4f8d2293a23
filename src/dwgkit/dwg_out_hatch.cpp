// The hatch builder of the drawing writer: one hatch per area, its
// boundary loops collected from the curves that the geometry builders
// produce between beginHatchLoop and endHatchLoop; for releases without
// hatches an anonymous block that holds the boundary as plain entities.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_msg.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "kit/database.h"

namespace DwgOut {
namespace {

struct HatchState {
  bool open = false;
  bool collecting = false;
  kit::Hatch* hatch = nullptr;  // owned by its block
  std::vector<kit::HatchEdge> curves;
};

HatchState& state() {
  static HatchState s;
  return s;
}

// A pattern line of a user-defined hatch: the direction and the spacing
// measured across it.
kit::HatchPatternLine patternLine(double angle, double spacing) {
  kit::HatchPatternLine l;
  l.angle = angle;
  l.offset = {-std::sin(angle) * spacing, std::cos(angle) * spacing, 0.0};
  return l;
}

}  // namespace

void resetHatch() { state() = HatchState{}; }

bool collectingLoop() { return state().collecting; }

void addBoundary(const kit::HatchEdge& edge) { state().curves.push_back(edge); }

int createHatch(IGES_FLAECHE& area) {
  const short mode = hatchMode();
  if (mode == 1) {
    // The reference to the area's anonymous block is placed by
    // insertHatchBlock once that block exists.
    return -88;
  }
  if (mode != 0) return -99;
  if (area.pattern == 0 && area.attr.farb_numm <= 0) return -99;
  kit::Database* db = database();
  if (!db) return -1;
  auto e = std::make_unique<kit::Hatch>();
  kit::Hatch& h = *e;
  if (db->appendEntity(currentBlock(), std::move(e)).isNull()) return -1;
  HatchState& s = state();
  s.open = true;
  s.collecting = false;
  s.hatch = &h;
  s.curves.clear();
  db->applyDefaults(h);
  h.associative = false;
  h.elevation = 0.0;
  if (area.pattern == 0) {
    h.pattern = "SOLID";
    h.solidFill = true;
    h.patternType = 1;
    dwgGraphAttr().SetAttributes(&area.attr, *db, h, 0, 4);
    dwgGraphAttr().SetFillColor(&area.attr, h);
  } else {
    h.pattern = "_U";
    h.solidFill = false;
    h.patternType = 0;
    h.patternAngle = std::fabs(area.wnkl) < ALLG_SYST_EPSL || !std::isfinite(area.wnkl) ? 0.0 : area.wnkl;
    h.patternScale = area.abst;
    h.doubleHatch = area.pattern == 16;
    h.patternLines.push_back(patternLine(h.patternAngle, h.patternScale));
    if (h.doubleHatch) h.patternLines.push_back(patternLine(h.patternAngle + DwgBase::kHalfPi, h.patternScale));
    dwgGraphAttr().SetAttributes(&area.attr, *db, h, 1, 3);
  }
  return 0;
}

int beginHatchLoop(int) {
  HatchState& s = state();
  if (!s.open) return 0;
  s.collecting = true;
  s.curves.clear();
  return 0;
}

int endHatchLoop() {
  HatchState& s = state();
  s.collecting = false;
  // A loop without curves would be no boundary.
  if (s.open && s.hatch && !s.curves.empty()) {
    kit::HatchLoop loop;
    loop.edges = std::move(s.curves);
    s.hatch->loops.push_back(std::move(loop));
  }
  s.curves.clear();
  return 0;
}

int endHatch() {
  HatchState& s = state();
  int result = 0;
  // A hatch that got no boundary must not reach the drawing.
  if (s.open && s.hatch && s.hatch->loops.empty()) {
    s.hatch->erased = true;
    dwgMsg("DwgOut::endHatch_1", "Area without a boundary loop: no hatch, its curves stand alone");
    dwgMsgFlush(kMsgWarning, kNumNotWritten);
    result = -99;
  }
  s.open = false;
  s.collecting = false;
  s.hatch = nullptr;
  s.curves.clear();
  return result;
}

int insertHatchBlock(IGES_FLAECHE& area, kit::ObjectId block) {
  kit::Database* db = database();
  if (!db) return -1;
  const auto* rec = db->openAs<kit::BlockRecord>(block);
  // A reference without a block of the drawing, or one that the block
  // would hold itself, never reaches the drawing.
  if (!rec || block == currentBlock()) return -1;
  auto e = std::make_unique<kit::BlockReference>();
  kit::BlockReference& r = *e;
  if (db->appendEntity(currentBlock(), std::move(e)).isNull()) return -1;
  r.block = rec->name;
  r.position = {0.0, 0.0, 0.0};
  r.scale = {1.0, 1.0, 1.0};
  r.rotation = 0.0;
  applyAttributes(&area.attr, *db, r);
  return 0;
}

}  // namespace DwgOut
