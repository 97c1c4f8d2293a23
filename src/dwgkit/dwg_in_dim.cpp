// Dimensions of a read drawing: one dimension row (216, 202, 206, 222 or
// 218) with the kind part of its kit kind, then the rows of the dimension's
// block beneath it. A dimension that has no such row keeps the graphics of
// its block under a definition row in its place.
#include <cmath>
#include <string>

#include "driver/globals.h"
#include "dwgkit/dwg_in.h"
#include "dwgkit/dwg_in_walk.h"
#include "dwgkit/dwg_msg.h"
#include "igesmodel/igs_strc_mass.h"

namespace DwgIn::walk_detail {
namespace {

// IGES type of the kit's dimension kinds: rotated, aligned, 2-line angular,
// diametric, radial, 3-point angular, ordinate.
constexpr int kDimensionType[7] = {216, 216, 202, 206, 222, 202, 218};

PUNKT flat(const kit::Vec3& p) { return PUNKT(p.x, p.y, 0.0); }

double xyDistance(const PUNKT& a, const PUNKT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool finiteDimension(const kit::Dimension& d) {
  for (const kit::Vec3* p : {&d.defPoint, &d.textPoint, &d.clonePoint, &d.p13, &d.p14, &d.p15, &d.p16})
    if (!finite(*p)) return false;
  return std::isfinite(d.rotation) && std::isfinite(d.leaderLength);
}

// Where the lines of a 2-line angular dimension meet in the xy plane: the
// line through the first line's end towards its start, the line through the
// second line's end towards its start. False when they are parallel (or a
// line has no length).
bool lineVertex(const kit::Dimension& d, PUNKT* out) {
  const kit::Vec3& a = d.line1End();
  const kit::Vec3& b = d.line2End();
  const double ux = d.line1Start().x - a.x, uy = d.line1Start().y - a.y;
  const double vx = d.line2Start().x - b.x, vy = d.line2Start().y - b.y;
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  const double cross = ux * vy - uy * vx;
  if (lu <= ALLG_SYST_EPSL || lv <= ALLG_SYST_EPSL || std::fabs(cross) <= 1e-9 * lu * lv) return false;
  const double t = ((b.x - a.x) * vy - (b.y - a.y) * vx) / cross;
  *out = PUNKT(a.x + t * ux, a.y + t * uy, a.z);
  return true;
}

void fillPart(IGES_MASS& m, const kit::Dimension& d, const PUNKT& vertex) {
  switch (d.type()) {
    case 0:
    case 1: {
      IGES_ABMA* a = m.abma();
      a->p1 = flat(d.xLine1Point());
      a->p2 = flat(d.xLine2Point());
      a->mp = flat(d.dimLinePoint());
      a->aligned = d.type();
      a->angle = d.type() == 0 ? d.rotation : VEKTOR(a->p2 - a->p1).angle_x();
      break;
    }
    case 2: {
      IGES_WIMA* w = m.wima();
      w->ba = pt(d.line1End());
      w->be = pt(d.line2End());
      w->mp = pt(d.arcPoint());
      w->vert = vertex;
      // An arm point on the vertex gives no direction: the line's other
      // end is taken.
      if (xyDistance(w->ba, w->vert) < ALLG_SYST_EPSL) w->ba = pt(d.line1Start());
      if (xyDistance(w->be, w->vert) < ALLG_SYST_EPSL) w->be = pt(d.line2Start());
      w->rads = xyDistance(w->vert, w->mp);
      break;
    }
    case 3: {
      IGES_DUMA* u = m.duma();
      u->p1 = pt(d.chordPoint());
      u->p2 = pt(d.farChordPoint());
      u->mitt = PUNKT((u->p1 + u->p2) * 0.5);
      u->angle = VEKTOR(u->p2 - u->p1).angle_x();
      u->leader_length = d.leaderLength;
      break;
    }
    case 4: {
      IGES_RAMA* r = m.rama();
      r->mitt = pt(d.center());
      r->pick = pt(d.chordPoint());
      r->leader_length = d.leaderLength;
      break;
    }
    case 5: {
      IGES_WIMA* w = m.wima();
      w->ba = pt(d.xLine1Point());
      w->be = pt(d.xLine2Point());
      w->vert = pt(d.center());
      w->mp = pt(d.arcPoint());
      w->rads = xyDistance(w->vert, w->mp);
      break;
    }
    default: {
      IGES_KOMA* k = m.koma();
      k->p1 = pt(d.origin());
      k->p2 = pt(d.definingPoint());
      k->p3 = pt(d.leaderEndPoint());
      break;
    }
  }
}

}  // namespace

std::int64_t Walk::convertDimension(const kit::Dimension& d, int parent) {
  PUNKT vertex;
  if (!finiteDimension(d)) return dimensionGraphics(d, "coordinates not numbers", d.block, parent);
  if (d.type() == 2 && !lineVertex(d, &vertex)) return dimensionGraphics(d, "2-line angular, lines parallel", d.block, parent);
  const kit::BlockRecord* block = d.block.empty() ? nullptr : db_.blocks().find(d.block);
  if (countOnly) {
    // The block's definition row is counted although the dimension's
    // contents go under the dimension row itself.
    std::int64_t rows = 1;
    if (block) rows += 1 + dimensionBlock(*block, 0);
    return rows;
  }
  const int type = kDimensionType[d.type()];
  auto* m = row<IGES_MASS>(type, 0, d, parent);
  if (!m) return 1;
  const int dim = lastRow_;
  if (!d.text.empty()) m->text = d.text;
  m->kind = type;
  m->block_name = d.block;
  m->style_index = -1;  // no table of the release 12 reader's dimension styles
  m->pnkt = pt(d.clonePoint);
  m->terms.dflt_colour = m->attr_ptr()->farb_numm;
  m->new_part();
  fillPart(*m, d, vertex);
  if (!block) {
    leftOut("DwgIn::convertDimension_2", "Dimension blocks not found, dimensions without their graphics: ",
            d.block.empty() ? std::string("(no name)") : d.block, kNumConvertedInPart);
    return 1;
  }
  return 1 + dimensionBlock(*block, dim);
}

std::int64_t Walk::dimensionGraphics(const kit::Entity& e, const std::string& className, const std::string& blockName,
                                     int parent) {
  if (!countOnly) {
    ignored(6057, e);
    leftOut("DwgIn::convertDimension_1", "Dimensions kept as the graphics of their block: ", className,
            kNumConvertedInPart);
  }
  const kit::BlockRecord* block = blockName.empty() ? nullptr : db_.blocks().find(blockName);
  if (!block) return 0;
  if (countOnly) return 1 + dimensionBlock(*block, 0);
  const int definition = convertBlockDefinition(*block, parent);
  if (definition == 0) return 1;
  return 1 + dimensionBlock(*block, definition);
}

std::int64_t Walk::dimensionBlock(const kit::BlockRecord& block, int under) {
  bool loop = nestingDepth >= kMaxNesting;
  for (const kit::BlockRecord* o : open_) loop |= o == &block;
  if (loop) {
    if (!countOnly && reportedLoops_.insert(block.name).second) {
      dwgMsg("DwgIn::convertBlockReference_1", "Block references itself, not expanded again: ") << block.name;
      dwgMsgFlush(kMsgWarning, kNumBlockLoop);
    }
    return 0;
  }
  open_.push_back(&block);
  ++nestingDepth;
  ++dimensionFlag;
  const std::int64_t rows = ConvertEntities(block, under);
  --dimensionFlag;
  --nestingDepth;
  open_.pop_back();
  return rows;
}

void Walk::leftOut(const char* key, const char* text, const std::string& what, int number) {
  LeftOut& l = leftOut_[key];
  l.text = text;
  l.number = number;
  ++l.counts[what];
}

void Walk::reportLeftOut() {
  for (const auto& [key, l] : leftOut_)
    for (const auto& [what, n] : l.counts) {
      dwgMsg(key.c_str(), l.text) << what << " (" << n << ")";
      dwgMsgFlush(kMsgWarning, static_cast<DwgMsgNumber>(l.number));
    }
  leftOut_.clear();
}

}  // namespace DwgIn::walk_detail
