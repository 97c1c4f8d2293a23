#include "inbound/cee200_hole_simple.h"

#include <string>
#include <utility>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"

// The common start of a parse: the row's total transformation into its
// slot, the attributes from the directory entry, the message position.
void cee201_fetch_start(long row, IGES_RECORD* rec) {
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (!z.trmt) z.trmt = cee_shared_row_trmt(row);
  if (VELM_ATTR* a = rec->attr_ptr()) cee800_best_velm_attr(a, &z.dirc_entr);
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  sta820_addi_parm_indx();
}

// Steps of every simple fetch: the slot record into the entry, the row's
// transformation copied. A record the reading left in the slot is copied; one
// parsed just now moves into the entry (a later fetch of the row parses the
// same record again), which spares a copy and an allocation per entity.
int cee202_fetch_common(const char* trace, FetchArgs& a, int (*parse)(long, IGES_RECORD*)) {
  TrcScope trc(trace);
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  const bool frisch = !z.elem;
  IGES_RECORD* rec = cee151_slot_record(a.row, parse);
  if (!rec) return -1;
  if (frisch) {
    a.entry->recd = std::move(z.elem);
  } else {
    a.entry->recd = igs_neu_recd(z.iges_type, z.form);
    if (!a.entry->recd || igs_copy_recd(z.iges_type, z.form, a.entry->recd.get(), rec) != 0) {
      mfa100_meld_fehl(trace, 370, 2);
      return -1;
    }
  }
  a.entry->row_trmt = static_cast<std::int32_t>(a.row);
  return 0;
}

namespace {

// Reads the reals of a parameter record in order; the last one may be
// missing at the record's end (it stays 0). false when a value is missing.
bool reals(const char* trace, long row, std::initializer_list<double*> ziele) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(z.iges_type, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl(trace, 760, 1);
    return false;
  }
  const char* pos = satz.c_str();
  int flags = 0;
  std::size_t i = 0;
  for (double* ziel : ziele) {
    ++i;
    sta820_addi_parm_indx();
    *ziel = 0.0;
    const char* next = hvd320_hole_dopp(pos, &flags, ziel);
    if (!next) {
      *ziel = 0.0;
      return i == ziele.size() && (flags & HVD_ENDE);
    }
    pos = next;
  }
  return true;
}

int parse_pnkt(long row, IGES_RECORD* rec) {
  auto* p = igs_recd_as<IGES_PNKT>(rec);
  if (!p) return -1;
  cee201_fetch_start(row, rec);
  return reals("cee200", row, {&p->pnkt.x, &p->pnkt.y, &p->pnkt.z}) ? 0 : -1;
}

int parse_line(long row, IGES_RECORD* rec) {
  auto* l = igs_recd_as<IGES_LINE>(rec);
  if (!l) return -1;
  cee201_fetch_start(row, rec);
  PUNKT& a = l->line.anfg;
  PUNKT& e = l->line.ende;
  return reals("cee240", row, {&a.x, &a.y, &a.z, &e.x, &e.y, &e.z}) ? 0 : -1;
}

int parse_krbg(long row, IGES_RECORD* rec) {
  auto* k = igs_recd_as<IGES_KRBG>(rec);
  if (!k) return -1;
  cee201_fetch_start(row, rec);
  KREISBOGEN& b = k->krbg;
  if (!reals("cee280", row, {&k->zt, &b.mitt.x, &b.mitt.y, &b.anfg.x, &b.anfg.y, &b.ende.x, &b.ende.y})) return -1;
  b.mitt.z = b.anfg.z = b.ende.z = k->zt;
  return 0;
}

// Flashes and planes: the record of the pointer resolution only.
int nur_slot(long row, IGES_RECORD*) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa100_meld_fehl("cee220", 760, 1);
  return -1;
}

}  // namespace

int cee200_hole_pnkt(FetchArgs& a) { return cee202_fetch_common("cee200", a, parse_pnkt); }
int cee240_hole_line(FetchArgs& a) { return cee202_fetch_common("cee240", a, parse_line); }
int cee280_hole_krbg(FetchArgs& a) { return cee202_fetch_common("cee280", a, parse_krbg); }
int cee220_hole_flash(FetchArgs& a) { return cee202_fetch_common("cee220", a, nur_slot); }
int cee110_hole_plane(FetchArgs& a) { return cee202_fetch_common("cee110", a, nur_slot); }
