/*
 * Takes a dimension row from fetch to output. dpe444 checks the level, presets the attributes and
 * chooses the path; dpe500 fetches and writes the dimension alone. dpe505 wraps dpe500: it writes
 * the dimensioned elements first, then the dimension, then the associativity on a new row. That
 * order matters because the associativity refers to directory entries that must already have their
 * numbers.
 */
#include "outbound/dpe_mass.h"

#include <vector>

#include "driver/globals.h"
#include "driver/stt_roads.h"
#include "driver/trc_hooks.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_flaeche.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_hole_mass.h"

namespace {

bool iges_ausgabe() { return !(SYST_MODE & (0x4000 | 0x8000)); }
bool plus() { return (SYST_MODE & 0x10) != 0; }

}  // namespace

int dpe500_ezge_allg_mass(int row, int, IGES_MASS& mass, DPE_ARBEIT& w) {
  TrcScope trc("dpe500");
  mass.zusa_ptr.clear();
  DPE_AUSGABE& out = dpe010_ausgabe();
  // The parts the fetch writes go into the dimension's block (the kit); a
  // failed fetch leaves that block behind.
  out.mass_anfang(row, mass);
  const int r = hse500_hole_mass_datn(row, IGES_ELEM_LIST[row].velm_numm, &mass, w);
  out.mass_ende(row, mass);
  if (r != 0) return r;
  return dpe151_ausgabe_ergebnis(out.mass(row, mass), "dpe500");
}

int dpe505_ezge_plus_mass(int row, int id, IGES_MASS& mass, DPE_ARBEIT& w) {
  TrcScope trc("dpe505");
  STATUS st;
  st.set(0, 2, 0, 0);
  // Entry 0 is the dimension itself.
  std::vector<ELEM_SOEHNE> kinder(1);
  dpe150_ezge_sohn_elem(row, kinder, st, w);
  const STATUS alt = mass.attr.status;
  // The dimension goes out under this status. The saved one is put back afterwards because
  // mass_asso writes with mass.attr.status.
  mass.attr.status.set(0, 2, 0, 0);
  if (const int r = dpe500_ezge_allg_mass(row, id, mass, w); r != 0) return r;
  mass.attr.status = alt;
  // A size of 1 means that only the reserved entry 0 exists, so there is nothing to tie to the
  // dimension.
  if (!iges_ausgabe() || kinder.size() < 2) return 0;
  kinder[0].index = row;
  kinder[0].de_ptr = IGES_ELEM_LIST[row].dirc_entr.seq1;
  mass.geom = std::move(kinder);
  const int a = ldv125_get_next_free_index();
  if (a < 0) return -1;
  IGES_ELEM_LIST[a].iges_type = 402;
  IGES_ELEM_LIST[a].form = 13;
  IGES_ELEM_LIST[a].dirc_entr.set("ASS.MASS");
  const int r = dpe151_ausgabe_ergebnis(dpe010_ausgabe().mass_asso(a, mass), "dpe505");
  // dpe100 gives a status to the row it called for, so the added row gets its own here. A failed
  // associativity still returns 0, as the dimension itself was written.
  ldv701_setz_stat_flag(a, r == 0 ? 'd' : 'e');
  IGES_ELEM_LIST[a].lstf_bits = chk001_in_vdais(a);
  mass.geom.clear();
  // A group holding the dimension points to its associativity.
  if (r == 0) IGES_ELEM_LIST[row].dirc_entr.seq1 = IGES_ELEM_LIST[a].dirc_entr.seq1;
  return 0;
}

int dpe444_ezge_mass(int row, int id, DPE_ARBEIT& w) {
  if (!((SYST_MODE & 0x4) && (SYST_MODE & 0x8)) && !plus()) return -99;
  IGES_MASS mass;
  dpe_attr_vorbelegen(mass, w);
  if (plus() && IGES_ELEM_LIST[row].sohn_list) return dpe505_ezge_plus_mass(row, id, mass, w);
  return dpe500_ezge_allg_mass(row, id, mass, w);
}
