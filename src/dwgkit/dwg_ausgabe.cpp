// The kit builders as the output of the outbound walk (-dxfout, -dwgout).
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"

namespace {

class KIT_AUSGABE final : public DPE_AUSGABE {
 public:
  void anfang() override {
    areas_.clear();
    gruppen_.clear();
    platziert_.clear();
    masse_.clear();
    DwgOut::activateModelSpace(0, 0, 0, 0);
  }
  int pnkt(long, IGES_PNKT& e) override { return DwgOut::createPoint(e); }
  int line(long, IGES_LINE& e) override { return DwgOut::createLine(e); }
  int krbg(long, IGES_KRBG& e) override { return DwgOut::createArc(e); }
  int elbg(long, IGES_ELBG& e) override { return DwgOut::createConic(e); }
  int spli(long, IGES_SPLI& e) override { return DwgOut::createSpline(e); }
  // The matrix of a conic is part of the conic.
  int trmt(long, IGES_TRMT&) override { return 0; }
  int copd(long row, IGES_COPD& e) override {
    switch (IGES_ELEM_LIST[row].form) {
      case 40: return DwgOut::createWitnessLines(e);
      case 11:
      case 63: return DwgOut::createPolylineLines(e);
      default: return DwgOut::createSegmentLines(e);
    }
  }
  int text(long, IGES_TEXT& e) override { return DwgOut::createText(e); }

  // An area: a hatch whose loops are its contours, or below R14 an
  // anonymous block of its boundary, referenced from the block that was
  // current before.
  int flaeche_anfang(long, IGES_FLAECHE& f) override {
    Area a;
    a.hatch = DwgOut::createHatch(f);
    if (DwgOut::hatchMode() == 1) {
      const std::string name = "*X" + std::to_string(DwgOut::nextHatchBlockNumber());
      f.pattern_name = name;
      f.attr.LayerName = "no_layer";
      const kit::ObjectId block = DwgOut::createBlock(name.c_str(), nullptr);
      f.kit_id = block.handle;
      DwgOut::insertHatchBlock(f, block);
      a.previous = DwgOut::setCurrentBlock(block);
      a.block = true;
      DwgOut::beginBlock(0, 0);
    }
    areas_.push_back(a);
    return 0;
  }
  int flaeche_ende(long, IGES_FLAECHE& f) override {
    if (areas_.empty()) return 0;
    const Area a = areas_.back();
    areas_.pop_back();
    if (a.block) {
      DwgOut::endBlock(0, 0);
      DwgOut::setCurrentBlock(a.previous);
      f.pattern = 0;
    }
    flaeche_ = a.hatch == 0 ? DwgOut::endHatch() : a.hatch;
    return 0;
  }
  int flaeche(long, IGES_FLAECHE&, const std::vector<ELEM_SOEHNE>&) override { return flaeche_; }
  void kontur_anfang(long, IGES_KONTUR&, int soehne) override { DwgOut::beginHatchLoop(soehne); }
  void kontur_ende(long) override { DwgOut::endHatchLoop(); }
  bool flaeche_ketten() const override { return true; }
  // A contour is its curves (or a loop of the hatch).
  int kontur(long, IGES_KONTUR&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  // Groups, subfigures and symbols: their members go into a block of
  // their own, placed by a reference in the block current before. A group
  // without a block (an area's parts below PLUS, a group of a plane) has
  // no entity of its own: its members are it.
  void grup_anfang(long row, IGES_SBFG& g) override {
    g.kit_id = DwgOut::createBlock(g.name.c_str(), nullptr).handle;
    gruppen_.push_back({row, DwgOut::setCurrentBlock(kit::ObjectId{g.kit_id})});
    DwgOut::beginBlock(0, 0);
  }
  void grup_ende(long row, IGES_SBFG& g) override {
    if (gruppen_.empty() || gruppen_.back().row != row) return;
    DwgOut::endBlock(0, 0);
    DwgOut::setCurrentBlock(gruppen_.back().previous);
    gruppen_.pop_back();
    platziert_.push_back(g.kit_id);
  }
  int grup(long, IGES_SBFG& g, const std::vector<ELEM_SOEHNE>&) override {
    // A group that failed after its block was closed left its block here.
    if (!faellig(g.kit_id)) return 0;
    return DwgOut::createInsert(g);
  }
  // A subfigure definition is its block; each instance references it.
  int sbfg_defn(long, IGES_SBFG& s, const std::vector<ELEM_SOEHNE>&) override {
    faellig(s.kit_id);
    return 0;
  }
  int sbfg_inst(long, IGES_SBFG& g, int, int) override {
    faellig(g.kit_id);
    return DwgOut::createInsert(g);
  }
  // A general label is its note and leaders.
  int glab(long, IGES_GLAB&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  int mspf(long, IGES_MSPF& m) override { return DwgOut::createLeader(m); }
  // A dimension: its parts in a block "D<n>" of its own (leaders as solid
  // arrowheads there), then the dimension entity over that block in the
  // block current before.
  void mass_anfang(long row, IGES_MASS&) override {
    Mass m;
    m.row = row;
    m.block.name = "D" + std::to_string(DwgOut::nextDimBlockNumber());
    m.block.attr.LayerName = "no_layer";
    m.block.kit_id = DwgOut::createBlock(m.block.name.c_str(), nullptr).handle;
    m.previous = DwgOut::setCurrentBlock(kit::ObjectId{m.block.kit_id});
    m.leader = DwgOut::leaderMode();
    DwgOut::setLeaderMode(1);
    DwgOut::beginBlock(0, 0);
    masse_.push_back(std::move(m));
  }
  void mass_ende(long row, IGES_MASS&) override {
    if (masse_.empty() || masse_.back().row != row) return;
    DwgOut::endBlock(0, 0);
    DwgOut::setCurrentBlock(masse_.back().previous);
    DwgOut::setLeaderMode(masse_.back().leader);
    geschlossen_ = std::move(masse_.back());
    masse_.pop_back();
  }
  int mass(long row, IGES_MASS& d) override {
    if (geschlossen_.row != row) return -1;
    geschlossen_.row = -1;
    return DwgOut::createDimension(d, geschlossen_.block);
  }
  bool mass_notiz_und_pfeile() const override { return true; }
  int layer(long, LayerRow& y) override {
    dwgGraphAttr().handle_AddLayerDef(qimString(y.name.c_str()), 0, y.colour.numm, 1);
    return 0;
  }

 private:
  struct Area {
    int hatch = 0;
    bool block = false;
    kit::ObjectId previous;
  };
  std::vector<Area> areas_;
  struct Gruppe {
    long row;
    kit::ObjectId previous;
  };
  std::vector<Gruppe> gruppen_;  // blocks open, innermost last
  std::vector<KIT_OBJ_ID> platziert_;  // closed blocks whose reference is due
  struct Mass {
    long row = -1;
    IGES_SBFG block;  // names the dimension's block
    kit::ObjectId previous;
    short leader = 0;
  };
  std::vector<Mass> masse_;  // dimension blocks open
  Mass geschlossen_;         // the last one closed

  // Takes a block off the due list: false when it is not there.
  bool faellig(KIT_OBJ_ID block) {
    const auto it = std::find(platziert_.rbegin(), platziert_.rend(), block);
    if (block == 0 || it == platziert_.rend()) return false;
    platziert_.erase(std::next(it).base());
    return true;
  }
  int flaeche_ = 0;
};

}  // namespace

void DwgOut::installOutput() {
  static KIT_AUSGABE a;
  dpe011_setz_ausgabe(&a);
}
