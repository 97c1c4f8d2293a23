// DXF release 12 output through the own DXF writer: lines, circles and
// arcs, points, copious data as an anonymous block with its INSERT (the
// section lines of form 31 two points a line, paths joined point to point).
// Conics, splines, matrices, colour definitions, properties and hatched
// areas have no entity of their own in this output.
#include "igesio/dxf_writer.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"

namespace {

class DXF12_AUSGABE final : public DPE_AUSGABE {
 public:
  int pnkt(long, IGES_PNKT& e) override { return vds200_dxf_ezge_pnkt_satz(&e); }
  int line(long, IGES_LINE& e) override { return vds240_ezge_dxf_line_satz(&e); }
  int krbg(long, IGES_KRBG& e) override { return vds280_ezge_dxf_krbg_satz(&e); }
  // Every copious-data record is one anonymous block with its INSERT.
  int copd(long row, IGES_COPD& e) override {
    e.zusa_ptr.clear();
    return vds710_dxf_ezge_copd_satz(&e, IGES_ELEM_LIST[row].form == 31);
  }
  // The matrix of a conic is part of the conic: nothing to write, nothing
  // missing.
  int trmt(long, IGES_TRMT&) override { return 0; }
  // A contour and a group of an area are their written members; the hatch
  // of an area has no entity here (its boundary curves are written).
  int kontur(long, IGES_KONTUR&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  int grup(long, IGES_SBFG&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  // A general label is its written parts; a subfigure definition its
  // members, written once in model space.
  int glab(long, IGES_GLAB&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  int sbfg_defn(long, IGES_SBFG&, const std::vector<ELEM_SOEHNE>&) override { return 0; }
  int sbfg_inst(long, IGES_SBFG&, int, int) override { return 0; }
  // A dimension is its written parts here.
  int mass(long, IGES_MASS&) override { return 0; }
};

}  // namespace

DPE_AUSGABE& dpe030_dxf12_ausgabe() {
  static DXF12_AUSGABE a;
  return a;
}
