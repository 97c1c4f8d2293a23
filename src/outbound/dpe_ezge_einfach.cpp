/*
 * Turns single filled records into entities of the run's output and brings the output's answers
 * down to a small set of result codes. Most creators just hand a trace module and a member
 * function of the output to one template, which makes the call and maps the result. The colour
 * creator maps for itself and also settles its row's status. Two creators first take a fresh table
 * row: one writes a matrix ahead of its conic, the other builds a colour record the row then owns.
 */
#include "outbound/dpe_ezge_einfach.h"

#include <memory>
#include <new>

#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"

namespace {

// Callers get 0, -88, -99 or -1 and no other code: a writer's own failure code is folded into -1.
int ergebnis(int r, const char* modul) {
  if (r == DPE_FEHLT) {
    mfa110_meld_warn(modul, 7203, 1);
    return -99;
  }
  // A substitute written and an entity left out by the output's mode keep
  // their results.
  return r == 0 || r == -88 || r == -99 ? r : -1;
}

// One entity through the run's output, the result made a creator's result.
template <class R>
int erzeuge(const char* modul, int (DPE_AUSGABE::*art)(long, R&), long row, R& rec) {
  TrcScope trc(modul);
  return ergebnis((dpe010_ausgabe().*art)(row, rec), modul);
}

}  // namespace

int dpe200_ezge_pnkt(long row, long, IGES_PNKT& rec, SECT_ZEIL&) { return erzeuge("dpe200", &DPE_AUSGABE::pnkt, row, rec); }

int dpe240_ezge_line(long row, long, IGES_LINE& rec, SECT_ZEIL&) { return erzeuge("dpe240", &DPE_AUSGABE::line, row, rec); }

int dpe280_ezge_krbg(long row, long, IGES_KRBG& rec, SECT_ZEIL&) { return erzeuge("dpe280", &DPE_AUSGABE::krbg, row, rec); }

int dpe314_ezge_color(long row, long, IGES_COLOR& rec, SECT_ZEIL&) {
  TrcScope trc("dpe314");
  // A colour definition serves the entities that point to it: no warning
  // in an output without colour definitions.
  const int r = dpe010_ausgabe().color(row, rec);
  // The status is settled here because dpe315 calls this creator directly and sets none on its new
  // row.
  IGES_ELEM_LIST[row].status = r == 0 ? 'd' : (r == DPE_FEHLT ? 'i' : 'e');
  IGES_ELEM_LIST[row].lstf_bits = chk001_in_vdais(row);
  return r == DPE_FEHLT ? -99 : (r == 0 ? 0 : -1);
}

int dpe320_ezge_elbg(long row, long, IGES_ELBG& rec, SECT_ZEIL&) { return erzeuge("dpe320", &DPE_AUSGABE::elbg, row, rec); }

int dpe330_ezge_spli(long row, long, IGES_SPLI& rec, SECT_ZEIL&) { return erzeuge("dpe330", &DPE_AUSGABE::spli, row, rec); }

int dpe360_ezge_trmt(long row, long, IGES_TRMT& rec, SECT_ZEIL&) { return erzeuge("dpe360", &DPE_AUSGABE::trmt, row, rec); }

int dpe440_ezge_text(long row, long, IGES_TEXT& rec, SECT_ZEIL&) { return erzeuge("dpe440", &DPE_AUSGABE::text, row, rec); }

int dpe580_ezge_prop(long row, long, IGES_PROP& rec, SECT_ZEIL&) { return erzeuge("dpe580", &DPE_AUSGABE::prop, row, rec); }

int dpe710_ezge_copd(long row, long, IGES_COPD& rec, SECT_ZEIL&) { return erzeuge("dpe710", &DPE_AUSGABE::copd, row, rec); }

int dpe105_ezge_elbg_mit_trmt(long row, long id, IGES_ELBG& rec, IGES_TRMT& trmt, SECT_ZEIL& zeil) {
  TrcScope trc("dpe105");
  const int t = ldv125_get_next_free_index();
  if (t < 0) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[t];
  z.iges_type = 124;
  z.form = 0;
  z.dirc_entr.set("TRFMATRX");
  const int rt = dpe360_ezge_trmt(t, 0, trmt, zeil);
  ldv701_setz_stat_flag(t, rt == 0 ? 'd' : 'e');
  z.lstf_bits = chk001_in_vdais(t);
  // A conic is not written without its matrix. A -99 for the matrix also ends here as -1.
  if (rt != 0) return -1;
  return dpe320_ezge_elbg(row, id, rec, zeil);
}

long dpe315_ezge_color_zeile(const COL_TAB& colour, int rgb_percent[3], int iges_farb) {
  TrcScope trc("dpe315");
  const int row = ldv125_get_next_free_index();
  if (row < 0) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.iges_type = 314;
  z.form = 0;
  z.dirc_entr.set();
  auto rec = std::make_unique<IGES_COLOR>();
  rec->attr.set();
  rec->red = rgb_percent[0];
  rec->green = rgb_percent[1];
  rec->blue = rgb_percent[2];
  rec->name = colour.name;
  rec->numm = colour.numm;
  rec->attr.farb_numm = iges_farb;
  // Taken before the move: the row then owns the record, which stays at the same address, so the
  // reference remains valid.
  IGES_COLOR& c = *rec;
  z.elem = std::move(rec);
  SECT_ZEIL& zeil = SECT_ZEIL_STRC;
  // An output without colour definitions gives -99 and so -1 here; the row stays in the table with
  // status 'i'.
  if (dpe314_ezge_color(row, 0, c, zeil) != 0) return -1;
  return row;
}
