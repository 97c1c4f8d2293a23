// IGES output: every entity in five steps: parameter start, parameter
// record by the writer of its type, directory entry filled, status number,
// the two directory lines.
#include "driver/globals.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"

namespace {

// What one entity's directory entry takes beyond its attributes.
struct DE_ART {
  int type;
  int form;       // -1: the row's form
  int ersz_form;  // written form when the row is of another type; -1 none
};

// Fills the attribute part of the row's directory entry and leaves the parameter record to the
// writer passed in. Matrix, structure and label are not touched here, so a caller that needs them
// sets them on the row beforehand. Any result of vds001_schreib_entity that is not above zero
// becomes -1.
template <class F>
int schreib(long row, const DE_ART& art, const VELM_ATTR& attr, const STATUS& st, F writer) {
  IGES_LIST& z = IGES_ELEM_LIST[row];
  DIRC_ENTR& d = z.dirc_entr;
  d.type = d.type2 = art.type;
  d.form = art.form < 0 ? z.form : art.form;
  // Records what was really written without changing iges_type: a row of type 408 passed to grup
  // with {402, 7, 7} keeps 408 and gets ersz_type 402 and ersz_form 7.
  if (z.iges_type != art.type && art.ersz_form >= 0) {
    z.ersz_type = art.type;
    z.ersz_form = art.ersz_form;
  }
  d.line_font = attr.line_form;
  d.level = attr.level;
  d.line_weight = attr.line_dick;
  d.color = attr.farb_numm;
  d.subscript = static_cast<std::int32_t>(row);
  // Room for the eight status digits and the terminator.
  char text[9] = {};
  dpe850_ezge_stat_flag(&st, text);
  d.set_status(text);
  return vds001_schreib_entity(&d, writer) > 0 ? 0 : -1;
}

// Takes the status by value, so the record keeps its own. In IGES, hierarchy 1 means the entity's
// directory attributes are not imposed on its subordinates.
STATUS mit_hierarchie(STATUS st) {
  st.hierarchy = 1;
  return st;
}

// Each override holds what is special to its entity type, working mostly on local copies of
// attributes and status. The class has no data of its own; what lasts between calls is in the rows
// and the records.
class IGES_AUSGABE final : public DPE_AUSGABE {
 public:
  int pnkt(long row, IGES_PNKT& e) override {
    VELM_ATTR a = e.attr;
    STATUS st = mit_hierarchie(a.status);
    // Font 0 stands for an invisible point: it is written with the solid font 1 and blank status
    // 1. Other fonts and their blank status pass unchanged.
    if (a.line_form == 0) {
      a.line_form = 1;
      st.blank = 1;
    }
    return schreib(row, {116, 0, 0}, a, st, [&] { return vds200_ezge_pnkt_satz(e); });
  }
  int line(long row, IGES_LINE& e) override {
    return schreib(row, {110, 0, 0}, e.attr, mit_hierarchie(e.attr.status), [&] { return vds240_ezge_line_satz(e); });
  }
  int krbg(long row, IGES_KRBG& e) override {
    return schreib(row, {100, 0, 0}, e.attr, mit_hierarchie(e.attr.status), [&] { return vds280_ezge_krbg_satz(e); });
  }
  // A directory entry takes two D lines, so with D at 15 the matrix is entry 13. Writing another
  // entity in between would make the conic point to the wrong one.
  int elbg(long row, IGES_ELBG& e) override {
    // The matrix is the entity written just before.
    IGES_ELEM_LIST[row].dirc_entr.trmt = SECT_ZEIL_STRC.D - 2;
    return schreib(row, {104, -1, 0}, e.attr, mit_hierarchie(e.attr.status), [&] { return vds320_ezge_elbg_satz(e); });
  }
  int spli(long row, IGES_SPLI& e) override {
    return schreib(row, {112, 0, 0}, e.attr, mit_hierarchie(e.attr.status), [&] { return vds330_ezge_spli_satz(e); });
  }
  int trmt(long row, IGES_TRMT& e) override {
    // Level, weight and colour stay at their defaults; only the status comes from the record.
    VELM_ATTR a;
    a.line_form = 1;
    IGES_ELEM_LIST[row].dirc_entr.set_label("TRFOMATR");
    return schreib(row, {124, 0, 0}, a, mit_hierarchie(e.attr.status), [&] { return vds360_ezge_trmt_satz(e); });
  }
  int copd(long row, IGES_COPD& e) override {
    e.zusa_ptr.clear();
    STATUS st = e.attr.status;
    // Use 1 marks annotation in IGES, as it does for texts, leaders and dimensions below.
    st.use = 1;
    return schreib(row, {106, -1, 1}, e.attr, st, [&] { return vds710_ezge_copd_satz(e); });
  }
  int color(long row, IGES_COLOR& e) override {
    VELM_ATTR a;
    a.farb_numm = e.attr.farb_numm;
    STATUS st;
    st.set(0, 0, 2, 0);
    DIRC_ENTR& d = IGES_ELEM_LIST[row].dirc_entr;
    // schreib does not set these fields, so values left in the row would otherwise go out as
    // pointers of the colour definition.
    d.struktur = d.view = d.trmt = d.label_disp = 0;
    d.set_label("COL_DEF ");
    return schreib(row, {314, -1, -1}, a, st, [&] { return vds314_ezge_color_satz(e); });
  }
  int text(long row, IGES_TEXT& e) override {
    VELM_ATTR a = e.attr;
    a.line_form = 1;
    STATUS st = mit_hierarchie(a.status);
    st.use = 1;
    return schreib(row, {212, -1, 0}, a, st, [&] { return vds440_ezge_text_satz(e); });
  }
  int kontur(long row, IGES_KONTUR& e, const std::vector<ELEM_SOEHNE>& kinder) override {
    // The side code (1 outside, 2 inside, 3 neutral) travels in the
    // structure field; the line font is not used.
    VELM_ATTR a = e.attr;
    // Cleared in the copy only, because the side code is still read from e.attr below. An inside
    // contour goes out with line font 0 and structure 2.
    a.line_form = 0;
    IGES_ELEM_LIST[row].dirc_entr.struktur = e.attr.line_form;
    return schreib(row, {102, 0, 0}, a, mit_hierarchie(e.attr.status), [&] {
      return vds700_ezge_kontur_satz(e, kinder.data(), static_cast<int>(kinder.size()));
    });
  }
  int flaeche(long row, IGES_FLAECHE& e, const std::vector<ELEM_SOEHNE>& kinder) override {
    return schreib(row, {230, -1, 0}, e.attr, e.attr.status, [&] {
      return vds410_ezge_flch_plus_satz(e, kinder.data(), static_cast<int>(kinder.size()));
    });
  }
  int grup(long row, IGES_SBFG& e, const std::vector<ELEM_SOEHNE>& kinder) override {
    VELM_ATTR a = e.attr;
    a.line_form = 1;
    return schreib(row, {402, 7, 7}, a, e.attr.status, [&] {
      return vds600_ezge_grup_satz(e, kinder.data(), static_cast<int>(kinder.size()));
    });
  }
  int glab(long row, IGES_GLAB& e, const std::vector<ELEM_SOEHNE>& kinder) override {
    VELM_ATTR a = e.attr;
    STATUS st = a.status;
    if (a.line_form == 0) {
      a.line_form = 1;
      st.blank = 1;
    }
    // Set directly on st, which may already carry the blank flag from above; starting again from
    // e.attr.status would lose it.
    st.hierarchy = 1;
    return schreib(row, {210, -1, 0}, a, st, [&] {
      return vds220_ezge_glab_satz(e, kinder.data(), static_cast<int>(kinder.size()));
    });
  }
  int mspf(long row, IGES_MSPF& e) override {
    STATUS st = e.attr.status;
    st.use = 1;
    st.hierarchy = 1;
    return schreib(row, {214, -1, 0}, e.attr, st, [&] { return vds520_ezge_mspf_satz(e); });
  }
  int sbfg_defn(long row, IGES_SBFG& e, const std::vector<ELEM_SOEHNE>& kinder) override {
    VELM_ATTR a;
    a.line_form = 1;
    a.level = e.attr.level;
    STATUS st = e.attr.status;
    // In IGES terms the definition is physically dependent, of use "definition", and with
    // hierarchy 0 passes its directory attributes down to its members.
    st.subordinate = 1;
    st.use = 2;
    st.hierarchy = 0;
    return schreib(row, {308, 0, 0}, a, st, [&] {
      return vds690_ezge_sbfg_defn_satz(e, kinder.data(), static_cast<int>(kinder.size()));
    });
  }
  // Both defn and matrix are directory-entry pointers, so those entities must have their numbers
  // before the instance is written.
  int sbfg_inst(long row, IGES_SBFG& e, int defn, int matrix) override {
    IGES_ELEM_LIST[row].dirc_entr.trmt = matrix;
    STATUS st = e.attr.status;
    st.use = 0;
    return schreib(row, {408, 0, 0}, e.attr, st, [&] { return vds680_ezge_sing_sbfg_satz(e, defn); });
  }
  int mass(long row, IGES_MASS& e) override {
    // Directory type and record writer both follow the row's iges_type, which must therefore hold
    // the final dimension number by now. Values other than 202, 206 and 222 get the linear record
    // under their own number.
    const int type = IGES_ELEM_LIST[row].iges_type;
    STATUS st = e.attr.status;
    st.use = 1;
    return schreib(row, {type, -1, 0}, e.attr, st, [&] {
      switch (type) {
        case 202: return vds514_ezge_anma_satz(e);
        case 206: return vds518_ezge_dima_satz(e);
        case 222: return vds512_ezge_rama_satz(e);
        default: return vds510_ezge_lima_satz(e);
      }
    });
  }
  // The row is the associativity's own, not the dimension's. Of the dimension's attributes only
  // level and status are taken over.
  int mass_asso(long row, IGES_MASS& e) override {
    VELM_ATTR a;
    a.line_form = 1;
    a.level = e.attr.level;
    return schreib(row, {402, 13, 13}, a, e.attr.status, [&] { return vds505_ezge_plus_mass_satz(e); });
  }
  int prop(long row, IGES_PROP& e) override {
    // The name property takes only the level from its record; its status is fixed and its form,
    // such as 15, comes from the row.
    VELM_ATTR a;
    a.level = e.attr.level;
    STATUS st;
    st.set(1, 1, 2, 2);
    IGES_ELEM_LIST[row].dirc_entr.set_label("NAME    ");
    return schreib(row, {406, -1, 0}, a, st, [&] { return vds580_ezge_prop_satz(e); });
  }
};

}  // namespace

DPE_AUSGABE& dpe020_iges_ausgabe() {
  static IGES_AUSGABE a;
  return a;
}
