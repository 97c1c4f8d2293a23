// IGES parameter data writing: the token formats, the one record filler
// that packs tokens into P records (64 data columns, the DE pointer in
// columns 65-72) and G records (72 columns), and one writer per entity type.
// Writers hand over tokens only; the filler owns the column layout.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "igesio/igs_directory.h"
#include "igesmodel/igs_strc.h"

// Classification of a token.
struct IGES_PARM_FORM {
  std::int32_t art = 0;  // 0 Hollerith, 1 integer, 2 real, 0xffff other
  std::int32_t h_posi = 0;
  std::int32_t laenge = 0;
  std::string* text = nullptr;

  IGES_PARM_FORM() { init(); }
  void init() {
    art = h_posi = laenge = 0;
    text = nullptr;
  }
  void reset() { init(); }
};
inline constexpr int VDS_HOLL = 0, VDS_INTG = 1, VDS_REAL = 2, VDS_ANDR = 0xffff;

// Dimension-frame members waiting for the next group or subfigure
// definition written (filled by the outbound conversion).
extern std::vector<std::int32_t> MASS_RAHMEN;
extern int RAHMEN_ANZAHL;

// Token texts: "%d,", a real with twelve decimals and a three-digit
// exponent, "%dH%s," (line breaks as blanks).
std::string vds010_intg(long v);
std::string vds011_real(double v);
std::string vds012_strg(const std::string& s);

// Classifies the token and trims a real's mantissa.
void vds860_best_satz_type(IGES_PARM_FORM* form);
// The first 'E' or 'e' of the token becomes 'D'.
void vds920_verw_dopp_datn(std::string& token);
// Appends one token to the current record ('P' width 64, 'G' width 72);
// lines are written as they fill. 0, or -1 on a write error or a sequence
// number beyond seven digits (error 7102).
int vds840_spch_form_datn_satz(std::FILE* file, std::int32_t* counter, std::string token, char section, int width);
// Forgets the filler's current line (a new file).
void vds841_filler_zuruecksetzen();

// The tokens of one record, ended through vds777_ezge_addi_satz.
struct VDS_SATZ {
  std::vector<std::string> tokens;
  explicit VDS_SATZ(int type) { i(type); }
  void i(long v) { tokens.push_back(vds010_intg(v)); }
  void r(double v) { tokens.push_back(vds011_real(v)); }
  void s(const std::string& v) { tokens.push_back(vds012_strg(v)); }
  void roh(std::string t) { tokens.push_back(std::move(t)); }
};

// Appends the additional-pointer groups, ends the record and hands it to
// the filler. Returns the number of property pointers written, or -1 on a
// write error.
int vds777_ezge_addi_satz(VDS_SATZ& satz, const std::int32_t* back, int nback, const std::int32_t* prop,
                          int nprop);

// Writers. Each returns 0, or -1 when the record could not be written.
int vds200_ezge_pnkt_satz(const IGES_PNKT& e);
int vds240_ezge_line_satz(IGES_LINE& e);
int vds280_ezge_krbg_satz(const IGES_KRBG& e);
int vds320_ezge_elbg_satz(const IGES_ELBG& e);
int vds330_ezge_spli_satz(const IGES_SPLI& e);
int vds360_ezge_trmt_satz(const IGES_TRMT& e);
int vds314_ezge_color_satz(const IGES_COLOR& e);
int vds220_ezge_glab_satz(const IGES_GLAB& e, const ELEM_SOEHNE* kinder, int anzahl);
int vds410_ezge_flch_plus_satz(const IGES_FLAECHE& e, const ELEM_SOEHNE* kinder, int anzahl);
int vds440_ezge_text_satz(const IGES_TEXT& e);
int vds520_ezge_mspf_satz(const IGES_MSPF& e);
int vds580_ezge_prop_satz(IGES_PROP& e);
int vds510_ezge_lima_satz(const IGES_MASS& e);
int vds512_ezge_rama_satz(const IGES_MASS& e);
int vds514_ezge_anma_satz(const IGES_MASS& e);
int vds518_ezge_dima_satz(const IGES_MASS& e);
int vds505_ezge_plus_mass_satz(const IGES_MASS& e);
int vds700_ezge_kontur_satz(const IGES_KONTUR& e, const ELEM_SOEHNE* kinder, int anzahl);
int vds710_ezge_copd_satz(const IGES_COPD& e);
int vds680_ezge_sing_sbfg_satz(const IGES_SBFG& e, std::int32_t defn_ptr);
// The 408 record of vds680 with the DE pointer of the definition written at
// the row; -1 for a row that does not exist.
int vds368(const IGES_SBFG& e, long defn_row);
// A 106 record with the record's own interpretation flag and point count,
// the depth of its first point, then x and y of each point.
int vds522(const IGES_COPD& e);
int vds690_ezge_sbfg_defn_satz(const IGES_SBFG& e, const ELEM_SOEHNE* kinder, int anzahl);
int vds600_ezge_grup_satz(const IGES_SBFG& e, const ELEM_SOEHNE* kinder, int anzahl);
int vds610_ezge_allg_grup_satz(int type, const ELEM_SOEHNE* kinder, int anzahl, const std::int32_t* back,
                               int nback, const std::int32_t* prop, int nprop);

// One whole entity: its parameter record (through `schreibe`), then its
// directory entry with the parameter pointer and line count filled in.
// The DE pointer the entity receives is returned (or -1; an entry whose
// fields do not fit writes no parameter record either).
template <class F>
std::int32_t vds001_schreib_entity(DIRC_ENTR* entry, F schreibe);
std::int32_t vds002_schreib_dirc(DIRC_ENTR* entry, std::int32_t parm_ptr);
std::int32_t vds003_naechst_p();

template <class F>
std::int32_t vds001_schreib_entity(DIRC_ENTR* entry, F schreibe) {
  const std::int32_t p = vds003_naechst_p();
  if (vds801_pruef_dirc(entry) != 0 || schreibe() != 0) return -1;
  return vds002_schreib_dirc(entry, p);
}
