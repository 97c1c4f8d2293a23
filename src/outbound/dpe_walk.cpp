#include "outbound/dpe_walk.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/vds_parm.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_seed.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/utbi_liste.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_flaeche.h"
#include "outbound/dpe_gruppe.h"
#include "outbound/dpe_mass.h"
#include "outbound/hse_hole_einfach.h"
#include "outbound/hse_hole_kurven.h"
#include "outbound/hse_hole_text.h"
#include "outbound/hse_z_array.h"

void DPE_ARBEIT::reset() {
  pnkt.reset();
  line.reset();
  krbg.reset();
  elbg.reset();
  trmt.ig_reset();
  spli.reset();
  copd.reset();
  text.reset();
  sohn_status = nullptr;
  eintrag = nullptr;
  nur_holen = false;
  gruppen_zaehler = 0;
  in_arbeit.clear();
  zyklus_gemeldet.clear();
  zu_tief_gemeldet = 0;
  mass_gemeldet.clear();
}

namespace {

// Blanked elements are written only when the configuration asks for it.
template <class R>
bool ausgeblendet(const R& rec) {
  return IGES_BLAN_ART == 0 && rec.attr.status.blank == 1;
}

// The row's own record (element file), copied; null when it has none.
template <class R>
R* eigener_satz(int row, R& rec) {
  const R* eigen = igs_recd_as<R>(IGES_ELEM_LIST[row].elem.get());
  if (!eigen) return nullptr;
  rec.copy(eigen);
  return &rec;
}

// Curves that bound an area or a contour.
template <class R>
constexpr bool RAND_KURVE = std::is_same_v<R, IGES_LINE> || std::is_same_v<R, IGES_KRBG> ||
                            std::is_same_v<R, IGES_SPLI> || std::is_same_v<R, IGES_ELBG> ||
                            std::is_same_v<R, IGES_PNKT>;

// Fetchers that copy the element file's record of the row (or, for a point,
// leave it unconverted).
template <class R>
constexpr bool EDX_KOPIE =
    std::is_same_v<R, IGES_LINE> || std::is_same_v<R, IGES_KRBG> || std::is_same_v<R, IGES_PNKT>;

// Blank test: a curve written as a son below an area or a contour stays
// even when blanked; other blanked sons are left out.
template <class R>
bool weglassen(const R& rec, const DPE_ARBEIT& w) {
  if constexpr (RAND_KURVE<R> && !std::is_same_v<R, IGES_PNKT>)
    if (w.eintrag && !w.in_arbeit.empty())
      return dpe_blank_sohn_ausgeben(w.in_arbeit.back(), static_cast<char>(rec.attr.status.blank)) == 0;
  return ausgeblendet(rec);
}

// The written curve's record kept in the son-list entry (end points for
// chaining).
template <class R>
void eintrag_merken(const R& rec, const DPE_ARBEIT& w) {
  if constexpr (RAND_KURVE<R>) {
    if (!w.eintrag) return;
    auto kopie = std::make_unique<R>();
    kopie->copy(&rec);
    w.eintrag->recd = std::move(kopie);
  }
}

// The row's own record or the export-file fetch, blank test, create.
template <class R, int (*HOLE)(long, long, R*), int (*EZGE)(long, long, R&, SECT_ZEIL&), R DPE_ARBEIT::*FELD>
int hole_ezge(int row, int id, DPE_ARBEIT& w) {
  R& rec = w.*FELD;
  dpe_attr_vorbelegen(rec, w);
  // With the element file, the line and arc fetchers copy the row's own
  // record themselves after naming the row (type, form, label); the point
  // fetcher leaves a point of the element file unconverted.
  const bool holer_kopiert = EDX_INPUT_MODE && EDX_KOPIE<R>;
  if (holer_kopiert || !eigener_satz(row, rec))
    if (const int r = HOLE(row, IGES_ELEM_LIST[row].velm_numm, &rec); r != 0) return r;
  if (weglassen(rec, w)) return -99;
  if (w.nur_holen && w.eintrag && RAND_KURVE<R>) {
    eintrag_merken(rec, w);
    return -77;
  }
  const int r = EZGE(row, id, rec, SECT_ZEIL_STRC);
  if (r == 0) eintrag_merken(rec, w);
  return r;
}

// A conic with the matrix that places it, written just before it.
int elbg_ezge(int row, int id, DPE_ARBEIT& w) {
  dpe_attr_vorbelegen(w.elbg, w);
  w.trmt.ig_reset();
  if (eigener_satz(row, w.elbg)) {
    if (const IGES_TRMT* t = IGES_ELEM_LIST[row].trmt.get()) w.trmt.ig_copy(t);
  } else if (const int r = hse320_hole_elbg_datn(row, IGES_ELEM_LIST[row].velm_numm, &w.elbg, &w.trmt); r != 0) {
    return r;
  }
  if (weglassen(w.elbg, w)) return -99;
  const int r = (w.nur_holen && w.eintrag) ? -77 : dpe105_ezge_elbg_mit_trmt(row, id, w.elbg, w.trmt, SECT_ZEIL_STRC);
  if ((r == 0 || r == -77) && w.eintrag) {
    eintrag_merken(w.elbg, w);
    w.eintrag->trmt = std::make_unique<IGES_TRMT>();
    w.eintrag->trmt->ig_copy(&w.trmt);
  }
  return r;
}

int copd_ezge(int row, int id, DPE_ARBEIT& w) {
  const int r = hole_ezge<IGES_COPD, hse710_hole_copd_daten, dpe710_ezge_copd, &DPE_ARBEIT::copd>(row, id, w);
  w.copd.pnkt.clear();
  w.copd.wert.clear();
  return r;
}

int spli_ezge(int row, int id, DPE_ARBEIT& w) {
  const int r = hole_ezge<IGES_SPLI, hse360_hole_spli_datn, dpe330_ezge_spli, &DPE_ARBEIT::spli>(row, id, w);
  w.spli.reset();
  return r;
}

// Texts at G1 with B1, or at PLUS.
int text_ezge(int row, int id, DPE_ARBEIT& w) {
  if (!((SYST_MODE & 0x4) && (SYST_MODE & 0x8)) && !(SYST_MODE & 0x10)) return -99;
  const int r = hole_ezge<IGES_TEXT, hse440_hole_text_datn, dpe440_ezge_text, &DPE_ARBEIT::text>(row, id, w);
  w.text.reset();
  return r;
}

constexpr DPE_TYPE_ZEILE TYPE_TABELLE[] = {
    {100, hole_ezge<IGES_KRBG, hse280_hole_krbg_datn, dpe280_ezge_krbg, &DPE_ARBEIT::krbg>},
    {102, dpe700_ezge_kontur},
    {104, elbg_ezge},
    {106, copd_ezge},
    {110, hole_ezge<IGES_LINE, hse240_hole_line_datn, dpe240_ezge_line, &DPE_ARBEIT::line>},
    {112, spli_ezge},
    {116, hole_ezge<IGES_PNKT, hse200_hole_pnkt_datn, dpe200_ezge_pnkt, &DPE_ARBEIT::pnkt>},
    {210, dpe220_ezge_glab_or_symb},
    {212, text_ezge},
    {230, dpe410_ezge_flch},
    {308, dpe308_ezge_defn},
    {402, dpe402_ezge_grup},
    {408, dpe408_ezge_symb},
    {444, dpe444_ezge_mass},
    {8888, dpe888},
};

struct STATUS_ZEILE {
  int result;
  char status;
};
constexpr STATUS_ZEILE STATUS_TABELLE[] = {{0, 'd'}, {-88, 'c'}, {-99, 'i'}, {-77, 'r'}, {-10, '\0'}};

}  // namespace

std::span<const DPE_TYPE_ZEILE> dpe101_type_tabelle() { return TYPE_TABELLE; }

char dpe102_status_von(int result) {
  for (const STATUS_ZEILE& s : STATUS_TABELLE)
    if (s.result == result) return s.status;
  return 'e';
}

int dpe100_ezge_allg_elem() {
  TrcScope trc("dpe100");
  static DPE_ARBEIT arbeit;
  arbeit.reset();
  dpe010_ausgabe().anfang();
  UTBI_LISTE.clear();
  UTBI_ANZ = 0;
  ldv965_prep_setz_verw_parm();

  int row = 0, id = 0, type = 0;
  while (ldv005_ezge_hier_ldst(&row, &id, &type) == 0) {
    IGES_LIST& z = IGES_ELEM_LIST[row];
    z.dirc_entr.set();
    arbeit.gruppen_zaehler = 0;
    int r = -1;
    for (const DPE_TYPE_ZEILE& t : TYPE_TABELLE)
      if (t.type == z.iges_type) {
        r = t.ezge(row, id, arbeit);
        break;
      }
    z.lstf_bits = chk001_in_vdais(row);
    EFFK_MODE |= z.lstf_bits;
    const char status = dpe102_status_von(r);
    if (status == 'e') {
      FEHL_MELD_STRC.zahl = z.iges_type;
      mfa110_meld_warn("dpe100", 790, 1);
      FEHL_MELD_STRC.clear();
    }
    if (status != '\0') ldv701_setz_stat_flag(row, status);
  }
  if ((SYST_MODE & 0x10) && IGES_SIST_ART) dpe900_ezge_sicht_gruppe(0, 0, SECT_ZEIL_STRC);
  MASS_RAHMEN.clear();
  RAHMEN_ANZAHL = 0;
  return 0;
}

int dpe900_ezge_sicht_gruppe(long row, long id, SECT_ZEIL&) {
  TrcScope trc("dpe900");
  if (SYST_MODE & (0x4000 | 0x8000)) return -1;
  std::vector<ELEM_SOEHNE> kinder;
  long anzahl = 0;
  if (hse900_hole_sohn_sicht(row, id, &kinder, &anzahl) != 0 || anzahl == 0) return -1;
  const int r = ldv125_get_next_free_index();
  if (r < 0) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = 406;
  z.form = 6731;
  z.lstf_bits = chk001_in_vdais(r);
  DIRC_ENTR& d = z.dirc_entr;
  d.set("SI-LIST ");
  STATUS st;
  st.set(0, 0, 3, 0);
  char text[9] = {};
  dpe850_ezge_stat_flag(&st, text);
  d.set_status(text);
  d.type = d.type2 = 406;
  d.form = 6731;
  d.trmt = 0;
  d.line_font = 1;
  d.level = 0;
  // Line weight and colour 0: a number beyond the gradations and the eight
  // colours makes the entry invalid for other IGES readers.
  d.line_weight = 0;
  d.color = 0;
  d.subscript = r;
  const int n = static_cast<int>(anzahl);
  const auto de = vds001_schreib_entity(&d, [&] {
    return vds610_ezge_allg_grup_satz(406, kinder.data(), n, nullptr, 0, nullptr, 0);
  });
  ldv701_setz_stat_flag(r, de > 0 ? 'd' : 'e');
  return de > 0 ? 0 : -1;
}
