// The kit builders as the output of the outbound walk (-dxfout, -dwgout).
#include "dwgkit/dwg_out.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"

namespace {

class KIT_AUSGABE final : public DPE_AUSGABE {
 public:
  void anfang() override { DwgOut::activateModelSpace(0, 0, 0, 0); }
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
};

}  // namespace

void DwgOut::installOutput() {
  static KIT_AUSGABE a;
  dpe011_setz_ausgabe(&a);
}
