/*
 * Turns entity records into IGES parameter data lines. A writer collects its fields as tokens in a
 * VDS_SATZ, type number first, and closes it through vds777, which adds the pointer groups and the
 * final ';' and feeds the tokens one by one to vds840. That filler packs them into the shared line
 * g_zeile, and schreib_zeile prints a line and advances the section counter. For a whole entity,
 * the parameter record has to be written before vds002, which derives the line count from that
 * counter. Because the line buffer is shared, records cannot be interleaved.
 */
#include "igesio/vds_parm.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesmodel/ldv_table.h"

std::vector<std::int32_t> MASS_RAHMEN;
// Works together with the size of MASS_RAHMEN: mitglieder takes the smaller of the two, so entries
// beyond this count are dropped unwritten.
int RAHMEN_ANZAHL = 0;

namespace {

// The filler's current line and whether the next token starts a new one.
std::string g_zeile;
// Set once a ';' has sent the line out. The text stays in g_zeile until the next token arrives and
// clears it.
bool g_geschrieben = false;

// Prints g_zeile padded to the section width, so the section letter lands in column 73 for both
// layouts: 64 + 8 for P, 72 for G. The caller clears g_zeile afterwards.
int schreib_zeile(std::FILE* file, std::int32_t* counter, char section, int width) {
  // Seven digits is all the sequence field holds and eight all the DE pointer field holds; a
  // larger number would shift the fixed columns.
  if (*counter > 9999999 || (section == 'P' && SECT_ZEIL_STRC.D > 99999999)) {
    FEHL_MELD_STRC.zahl = *counter;
    mfa100_meld_fehl("vds840", 7102, 2);
    return -1;
  }
  char satz[128];
  if (section == 'P')
    std::snprintf(satz, sizeof satz, "%-*s%8d%c%7d\n", width, g_zeile.c_str(), SECT_ZEIL_STRC.D, section, *counter);
  else
    std::snprintf(satz, sizeof satz, "%-*s%c%7d\n", width, g_zeile.c_str(), section, *counter);
  // The counter moves on even when the write then fails, so it is the number of the next line, not
  // a count of lines known to be on disk.
  ++*counter;
  return igs020_schreib(file, satz, "vds840") ? 0 : -1;
}

bool endet_satz(const std::string& t) { return !t.empty() && (t.back() == ',' || t.back() == ';'); }

// A missing child gives 0, the IGES null pointer, so the field keeps its place in the record.
std::int32_t de_von(const ELEM_SOEHNE* kinder, int anzahl, int i) {
  return (kinder && i >= 0 && i < anzahl) ? kinder[i].de_ptr : 0;
}

std::int32_t teil_de(const IGES_MASS& e, int i) {
  return de_von(e.parts.data(), e.part_anzl(), i);
}

// The entity's own pointers go out as the first additional group and the property group stays
// empty. Maps the property count from vds777 to the plain 0 or -1 of the writers.
int ende(VDS_SATZ& s, const IGES_ENTY& e) {
  return vds777_ezge_addi_satz(s, e.zusa_ptr.data(), e.zusa_anzl(), nullptr, 0) < 0 ? -1 : 0;
}

void punkt(VDS_SATZ& s, const VEKTOR& p, bool mit_z) {
  s.r(p.x);
  s.r(p.y);
  if (mit_z) s.r(p.z);
}

// Members of a group or subfigure definition: the children, then the
// pending dimension-frame members, which are taken over.
void mitglieder(VDS_SATZ& s, const ELEM_SOEHNE* kinder, int anzahl) {
  const int rahmen = std::min<int>(RAHMEN_ANZAHL, static_cast<int>(MASS_RAHMEN.size()));
  if (rahmen > 0 && IGES_TEST_ART > 4)
    std::printf("vds600 : Anzahl der einzuh\xe4ngenden Ma\xdfrahmenelemente : %d\n", rahmen);
  // The count has to cover both groups written below: 3 children and 2 frame members give 5. The
  // max guards against a negative RAHMEN_ANZAHL.
  s.i(anzahl + std::max(rahmen, 0));
  for (int i = 0; i < anzahl; ++i) s.i(kinder[i].de_ptr);
  for (int i = 0; i < rahmen; ++i) s.i(MASS_RAHMEN[static_cast<std::size_t>(i)]);
  // Emptied here so the frame members belong to one definition only; the next group starts without
  // them, even if writing this record fails later.
  RAHMEN_ANZAHL = 0;
  MASS_RAHMEN.clear();
}

}  // namespace

std::string vds010_intg(long v) { return std::to_string(v) + ","; }

// Uses to_chars so the decimal point does not depend on the locale, then rebuilds the exponent
// with three digits. 1.5 becomes "1.500000000000e+00" and then "1.500000000000E+000,"; the filler
// later shortens it to "1.5D+000,".
std::string vds011_real(double v) {
  // "%.12E" with a three-digit exponent.
  char b[48];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 12);
  std::string t(b, r.ptr);
  const std::size_t e = t.find('e');
  if (e == std::string::npos) return t + ",";  // inf or nan
  const int x = std::atoi(t.c_str() + e + 1);
  char ex[16];
  std::snprintf(ex, sizeof ex, "E%c%03d,", x < 0 ? '-' : '+', x < 0 ? -x : x);
  t.resize(e);
  return t + ex;
}

// Line breaks are replaced one for one, so the count still matches the text. "AB" gives "2HAB,";
// an empty string gives "0H,".
std::string vds012_strg(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return std::to_string(t.size()) + "H" + t + ",";
}

namespace {

// "%dH%s": a number, an 'H' and at least one further non-blank character.
bool ist_hollerith(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t ziffern = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == ziffern || i >= t.size() || t[i] != 'H') return false;
  for (++i; i < t.size(); ++i)
    if (!std::isspace(static_cast<unsigned char>(t[i]))) return true;
  return false;
}

}  // namespace

// Tests in order of precedence: Hollerith first, because its text may hold a '.' or digits, then
// real, then integer. The text is changed in place for a real, so form->text must point to a
// string the caller may lose the original of.
void vds860_best_satz_type(IGES_PARM_FORM* form) {
  std::string& t = *form->text;
  form->laenge = static_cast<std::int32_t>(t.size());
  form->h_posi = 0;
  char* ende = nullptr;
  if (ist_hollerith(t)) {
    form->art = VDS_HOLL;
    form->h_posi = static_cast<std::int32_t>(t.find('H'));
  } else if (t.find('.') != std::string::npos && (std::strtod(t.c_str(), &ende), ende != t.c_str())) {
    form->art = VDS_REAL;
    std::size_t e = t.find_first_of("EeDd");
    if (e != std::string::npos) {
      // Drops trailing zeros before the exponent but keeps one decimal: "1.500000000000E+000,"
      // becomes "1.5E+000," and "2.000000000000E+000," becomes "2.0E+000,".
      std::size_t punkt = t.find('.');
      std::size_t k = e;
      while (k > punkt + 2 && t[k - 1] == '0') --k;
      t.erase(k, e - k);
    }
    form->laenge = static_cast<std::int32_t>(t.size());
  } else if (std::strtol(t.c_str(), &ende, 10), ende != t.c_str()) {
    form->art = VDS_INTG;
  } else {
    form->art = VDS_ANDR;
  }
}

void vds920_verw_dopp_datn(std::string& token) {
  std::size_t e = token.find_first_of("Ee");
  if (e != std::string::npos) token[e] = 'D';
}

// The line state outlives a single file; without this, the rest of an unfinished record would be
// put in front of the next file's first token.
void vds841_filler_zuruecksetzen() {
  g_zeile.clear();
  g_geschrieben = false;
}

// Takes the token by value because classification and the 'D' exponent rewrite it. A token that
// fits is appended; a number that does not fit moves whole to the next line, while Hollerith text
// may be split across lines. A closing ';' writes the line at once.
int vds840_spch_form_datn_satz(std::FILE* file, std::int32_t* counter, std::string token, char section, int width) {
  IGES_PARM_FORM form;
  form.text = &token;
  vds860_best_satz_type(&form);
  if (g_geschrieben) {
    g_zeile.clear();
    g_geschrieben = false;
  }
  // Reals only, so an 'E' inside Hollerith text is left as it is.
  if (form.art == VDS_REAL) vds920_verw_dopp_datn(token);
  const std::size_t w = static_cast<std::size_t>(width);
  const bool schliesst = !token.empty() && token.back() == ';';
  if (g_zeile.size() + token.size() <= w && endet_satz(token)) {
    g_zeile += token;
    if (schliesst) {
      g_geschrieben = true;
      return schreib_zeile(file, counter, section, width);
    }
    return 0;
  }
  // The count and its 'H' must stay on one line. With width 64 and 62 characters used, "12H..."
  // has its 'H' at offset 2, which would fall in column 65, so a new line is begun; with 61 used
  // it still fits.
  if (form.art == VDS_HOLL && g_zeile.size() + static_cast<std::size_t>(form.h_posi) >= w) {
    // Count and 'H' start a new line.
    if (schreib_zeile(file, counter, section, width) != 0) return -1;
    g_zeile.clear();
  }
  if (g_zeile.size() + token.size() > w) {
    if (form.art != VDS_HOLL) {
      // The check for an empty line avoids putting out a blank record line.
      if (!g_zeile.empty() && schreib_zeile(file, counter, section, width) != 0) return -1;
      g_zeile = token;
    } else {
      std::size_t pos = 0;
      // Fills each line to the full width and carries the rest over. A token of 150 characters on
      // an empty 64-column line gives two full lines and leaves 22 characters in g_zeile.
      while (g_zeile.size() + (token.size() - pos) > w) {
        const std::size_t n = w - g_zeile.size();
        g_zeile.append(token, pos, n);
        pos += n;
        if (schreib_zeile(file, counter, section, width) != 0) return -1;
        g_zeile.clear();
      }
      g_zeile.append(token, pos, std::string::npos);
    }
  } else {
    g_zeile += token;
  }
  if (schliesst) {
    g_geschrieben = true;
    return schreib_zeile(file, counter, section, width);
  }
  return 0;
}

// Both groups are written even when empty, so a record without extra pointers ends in "0,0;". The
// tokens are moved into the filler, which leaves the VDS_SATZ used up.
int vds777_ezge_addi_satz(VDS_SATZ& satz, const std::int32_t* back, int nback, const std::int32_t* prop,
                          int nprop) {
  satz.i(nback);
  for (int i = 0; i < nback; ++i) satz.i(back[i]);
  satz.i(nprop);
  for (int i = 0; i < nprop; ++i) satz.i(prop[i]);
  // The last token always exists and ends in a comma, since the property count was just added;
  // that comma becomes the record delimiter.
  satz.tokens.back().back() = ';';
  std::FILE* f = DTEI_NAME_STRC.parm.fp;
  for (std::string& t : satz.tokens)
    if (vds840_spch_form_datn_satz(f, &SECT_ZEIL_STRC.WP, std::move(t), 'P', 64) != 0) return -1;
  return nprop;
}

int vds200_ezge_pnkt_satz(const IGES_PNKT& e) {
  VDS_SATZ s(116);
  punkt(s, e.pnkt, true);
  s.i(0);  // no display symbol
  return ende(s, e);
}

// Flattens the line to depth 0 in the caller's record too, which is why the parameter is not
// const.
int vds240_ezge_line_satz(IGES_LINE& e) {
  e.line.anfg.z = 0.0;
  e.line.ende.z = 0.0;
  VDS_SATZ s(110);
  punkt(s, e.line.anfg, true);
  punkt(s, e.line.ende, true);
  return ende(s, e);
}

// The depth comes first and holds for all three points, which therefore give x and y only.
int vds280_ezge_krbg_satz(const IGES_KRBG& e) {
  VDS_SATZ s(100);
  s.r(e.zt);
  punkt(s, e.krbg.mitt, false);
  punkt(s, e.krbg.anfg, false);
  punkt(s, e.krbg.ende, false);
  return ende(s, e);
}

int vds320_ezge_elbg_satz(const IGES_ELBG& e) {
  VDS_SATZ s(104);
  for (double v : {e.A, e.B, e.C, e.D, e.E, e.F, e.zt}) s.r(v);
  punkt(s, e.anfg, false);
  punkt(s, e.ende, false);
  return ende(s, e);
}

// Writes n + 1 break points for n segments, then four x, four y and four zero z coefficients per
// segment. Segment 1 takes entries 4 to 7 of each coefficient list. Lists that are too short are
// filled with 0.0, so the field count always fits n.
int vds330_ezge_spli_satz(const IGES_SPLI& e) {
  VDS_SATZ s(112);
  const int n = e.n_segm;
  for (int v : {e.ctype, e.h_grad, e.ndim, n}) s.i(v);
  for (int i = 0; i <= n; ++i)
    s.r(static_cast<std::size_t>(i) < e.t_break.size() ? e.t_break[static_cast<std::size_t>(i)] : 0.0);
  auto koef = [](const std::vector<double>& k, int i) {
    return static_cast<std::size_t>(i) < k.size() ? k[static_cast<std::size_t>(i)] : 0.0;
  };
  for (int seg = 0; seg < n; ++seg) {
    for (int k = 0; k < 4; ++k) s.r(koef(e.x_koef, 4 * seg + k));
    for (int k = 0; k < 4; ++k) s.r(koef(e.y_koef, 4 * seg + k));
    for (int k = 0; k < 4; ++k) s.r(0.0);
  }
  for (double v : e.end_data) s.r(v);
  return ende(s, e);
}

int vds360_ezge_trmt_satz(const IGES_TRMT& e) {
  VDS_SATZ s(124);
  for (double v : {e.r11, e.r12, e.r13, e.t1, e.r21, e.r22, e.r23, e.t2, e.r31, e.r32, e.r33, e.t3}) s.r(v);
  return ende(s, e);
}

// The colour values use "%E" with its shorter exponent and go in raw; the filler trims them like
// other reals, so 100 ends as "1.0D+02,".
int vds314_ezge_color_satz(const IGES_COLOR& e) {
  VDS_SATZ s(314);
  for (double v : {e.red, e.green, e.blue}) {
    char b[40];
    std::snprintf(b, sizeof b, "%E,", v);
    s.roh(b);
  }
  if (e.name.empty())
    s.roh("7HNO_NAME,");
  else
    s.s(e.name);
  return ende(s, e);
}

// The first child is the note and the rest are leaders, so three children give a leader count of
// 2.
int vds220_ezge_glab_satz(const IGES_GLAB& e, const ELEM_SOEHNE* kinder, int anzahl) {
  VDS_SATZ s(210);
  s.i(de_von(kinder, anzahl, 0));
  // The leader count is always written, 0 for a label without leaders.
  s.i(anzahl >= 2 ? anzahl - 1 : 0);
  for (int i = 1; i < anzahl; ++i) s.i(kinder[i].de_ptr);
  return ende(s, e);
}

// The first child is the outer boundary and further children are inner ones; their count excludes
// the first, and is 0 without children.
int vds410_ezge_flch_plus_satz(const IGES_FLAECHE& e, const ELEM_SOEHNE* kinder, int anzahl) {
  VDS_SATZ s(230);
  s.i(de_von(kinder, anzahl, 0));
  s.i(e.pattern);
  punkt(s, e.srff_pnkt, false);
  s.r(0.0);
  s.r(e.abst);
  s.r(e.wnkl);
  s.i(anzahl >= 1 ? anzahl - 1 : 0);
  for (int i = 1; i < anzahl; ++i) s.i(kinder[i].de_ptr);
  return ende(s, e);
}

int vds440_ezge_text_satz(const IGES_TEXT& e) {
  VDS_SATZ s(212);
  s.i(e.anzl());
  for (const IGES_STRING& t : e.strings) {
    // The character count is the length of the text written; an empty
    // text is written as one blank.
    const std::string text = t.string.empty() ? std::string(" ") : t.string;
    s.i(static_cast<long>(text.size()));
    s.r(t.rahm_dick);
    s.r(t.rahm_hoeh);
    s.i(t.font_code);
    s.r(t.slant);
    s.r(t.roti_wnkl);
    s.i(t.mirror);
    s.i(t.vertical);
    punkt(s, t.base, true);
    s.s(text);
  }
  return ende(s, e);
}

int vds520_ezge_mspf_satz(const IGES_MSPF& e) {
  VDS_SATZ s(214);
  s.i(e.anzl());
  s.r(e.pfeil_hoeh);
  s.r(e.pfeil_brei);
  s.r(e.zt);
  punkt(s, e.pfeil, false);
  for (const PUNKT& p : e.pnkt) punkt(s, p, false);
  return ende(s, e);
}

// The carriage return is removed before the Hollerith count is taken, and stays removed in the
// caller's record.
int vds580_ezge_prop_satz(IGES_PROP& e) {
  if (!e.wert.empty() && e.wert.back() == '\r') e.wert.pop_back();
  VDS_SATZ s(406);
  s.i(e.anzl);
  s.s(e.wert);
  return ende(s, e);
}

int vds510_ezge_lima_satz(const IGES_MASS& e) {
  VDS_SATZ s(216);
  for (int i = 0; i < 5; ++i) s.i(teil_de(e, i));
  return ende(s, e);
}

// When the part is not an IGES_RAMA, a default point takes the centre's place so that later fields
// do not shift.
int vds512_ezge_rama_satz(const IGES_MASS& e) {
  VDS_SATZ s(222);
  s.i(teil_de(e, 0));
  s.i(teil_de(e, 1));
  const IGES_RAMA* r = dynamic_cast<const IGES_RAMA*>(e.part.get());
  punkt(s, r ? r->mitt : PUNKT(), false);
  return ende(s, e);
}

// The parts are held in the order the 216 record uses: note, two leaders, two witness lines. Type
// 202 wants the witness lines before the vertex and the leaders at the end, hence 3, 4 and then 1,
// 2.
int vds514_ezge_anma_satz(const IGES_MASS& e) {
  VDS_SATZ s(202);
  s.i(teil_de(e, 0));
  s.i(teil_de(e, 3));
  s.i(teil_de(e, 4));
  const IGES_WIMA* w = dynamic_cast<const IGES_WIMA*>(e.part.get());
  punkt(s, w ? w->vert : PUNKT(), false);
  s.r(w ? w->rads : 0.0);
  s.i(teil_de(e, 1));
  s.i(teil_de(e, 2));
  return ende(s, e);
}

int vds518_ezge_dima_satz(const IGES_MASS& e) {
  VDS_SATZ s(206);
  for (int i = 0; i < 3; ++i) s.i(teil_de(e, i));
  const IGES_DUMA* d = dynamic_cast<const IGES_DUMA*>(e.part.get());
  punkt(s, d ? d->mitt : PUNKT(), false);
  return ende(s, e);
}

// The first pointer in geom is the dimension itself, covered by the leading 1, and the others are
// the associated geometry. Three pointers give the counts 1 and 2.
int vds505_ezge_plus_mass_satz(const IGES_MASS& e) {
  VDS_SATZ s(402);
  s.i(1);
  s.i(e.geom_anzl() > 0 ? e.geom_anzl() - 1 : 0);
  for (const ELEM_SOEHNE& g : e.geom) s.i(g.de_ptr);
  return ende(s, e);
}

int vds700_ezge_kontur_satz(const IGES_KONTUR& e, const ELEM_SOEHNE* kinder, int anzahl) {
  VDS_SATZ s(102);
  s.i(anzahl);
  for (int i = 0; i < anzahl; ++i) s.i(kinder[i].de_ptr);
  return ende(s, e);
}

int vds710_ezge_copd_satz(const IGES_COPD& e) {
  VDS_SATZ s(106);
  s.i(1);  // pairs with a common depth
  s.i(e.anzl());
  s.r(0.0);
  for (const PUNKT& p : e.pnkt) punkt(s, p, false);
  return ende(s, e);
}

int vds680_ezge_sing_sbfg_satz(const IGES_SBFG& e, std::int32_t defn_ptr) {
  VDS_SATZ s(408);
  s.i(defn_ptr);
  punkt(s, e.pnkt, true);
  s.r(e.scale);
  return ende(s, e);
}

// Uses seq1 of the definition's entry as the pointer, so the definition has to be written before
// its instances.
int vds368(const IGES_SBFG& e, long defn_row) {
  if (!ldv010_zeile_gueltig(defn_row)) return -1;
  return vds680_ezge_sing_sbfg_satz(e, IGES_ELEM_LIST[defn_row].dirc_entr.seq1);
}

int vds522(const IGES_COPD& e) {
  VDS_SATZ s(106);
  s.i(e.ip);
  s.i(e.anzl());
  s.r(e.pnkt.empty() ? 0.0 : e.pnkt.front().z);
  for (const PUNKT& p : e.pnkt) punkt(s, p, false);
  return ende(s, e);
}

int vds690_ezge_sbfg_defn_satz(const IGES_SBFG& e, const ELEM_SOEHNE* kinder, int anzahl) {
  VDS_SATZ s(308);
  s.i(e.depth);
  s.s(e.name);
  mitglieder(s, kinder, anzahl);
  return ende(s, e);
}

// Only the member list and the pointers of the group go out; its name and depth are not part of a
// 402 record.
int vds600_ezge_grup_satz(const IGES_SBFG& e, const ELEM_SOEHNE* kinder, int anzahl) {
  return vds610_ezge_allg_grup_satz(402, kinder, anzahl, e.zusa_ptr.data(), e.zusa_anzl(), nullptr, 0);
}

int vds610_ezge_allg_grup_satz(int type, const ELEM_SOEHNE* kinder, int anzahl, const std::int32_t* back,
                               int nback, const std::int32_t* prop, int nprop) {
  VDS_SATZ s(type);
  mitglieder(s, kinder, anzahl);
  return vds777_ezge_addi_satz(s, back, nback, prop, nprop) < 0 ? -1 : 0;
}

// Has to be read before the parameter record is written, as this is the line number its directory
// entry will point to.
std::int32_t vds003_naechst_p() { return SECT_ZEIL_STRC.WP; }

// Every parameter line advanced WP by one, so the difference is the line count: a start at 41 and
// WP now at 44 give 3. Other parameter lines written in between would be counted too.
std::int32_t vds002_schreib_dirc(DIRC_ENTR* entry, std::int32_t parm_ptr) {
  entry->parm_ptr = parm_ptr;
  entry->parm_anzl = SECT_ZEIL_STRC.WP - parm_ptr;
  if (vds800_ezge_allg_dirc_sect_satz(entry, DIRC_1_PUFF, DIRC_2_PUFF) != 0) return -1;
  if (vds820_spch_datn_satz(DIRC_1_PUFF, DIRC_2_PUFF) != 0) return -1;
  return entry->seq1;
}
