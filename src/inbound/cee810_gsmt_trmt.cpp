#include "inbound/cee810_gsmt_trmt.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee_lauf.h"

namespace {

// A product whose twelve values are those of the identity (within the
// tolerance the matrix product itself snaps to) places nothing.
bool ist_einheit(const MATRIX& m) {
  if (m.ident) return true;
  const double tol = ALLG_SYST_EPSL / 100.0;
  const double soll[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const double ist[12] = {m.r11, m.r12, m.r13, m.r21, m.r22, m.r23, m.r31, m.r32, m.r33, m.t1, m.t2, m.t3};
  for (int i = 0; i < 12; ++i)
    if (std::fabs(ist[i] - soll[i]) > tol) return false;
  return true;
}

// The twelve values of a 124 record in file order into the matrix; T3 may
// be missing at the end of the record. False on any other failure.
bool lies_werte(const std::string& satz, MATRIX& m) {
  double* ziel[12] = {&m.r11, &m.r12, &m.r13, &m.t1, &m.r21, &m.r22, &m.r23, &m.t2, &m.r31, &m.r32, &m.r33, &m.t3};
  const char* pos = satz.c_str();
  for (int i = 0; i < 12; ++i) {
    int flags = 0;
    double v = 0.0;
    pos = hvd320_hole_dopp(pos, &flags, &v);
    if (!pos) return i == 11 && (flags & HVD_ENDE);
    *ziel[i] = v;
  }
  return true;
}

}  // namespace

long cee820_hole_trmt(long row, IGES_TRMT** out) {
  TrcScope trc("cee820");
  *out = nullptr;
  if (row == 0) return 0;
  if (!ldv010_zeile_gueltig(row)) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (z.dirc_entr.type != 124) {
    FEHL_MELD_STRC.zahl = z.dirc_entr.type;
    mfa100_meld_fehl("cee820", 440, 1);
    return -1;
  }
  if (!z.elem) {
    std::string satz;
    if (!hvd800_hole_parm_sect_satz(124, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) return -1;
    auto rec = std::unique_ptr<IGES_TRMT>(new (std::nothrow) IGES_TRMT);
    if (!rec) {
      mfa100_meld_fehl("cee820", 370, 2);
      return -1;
    }
    if (!lies_werte(satz, *rec)) return -1;
    sta800_strt_parm_indx(124, static_cast<int>(2 * row - 1), 'P');
    z.elem = std::move(rec);
  }
  const IGES_TRMT* m = igs_recd_as<IGES_TRMT>(z.elem.get());
  if (!m) return -1;
  auto kopie = std::unique_ptr<IGES_TRMT>(new (std::nothrow) IGES_TRMT);
  if (!kopie) {
    mfa100_meld_fehl("cee820", 370, 2);
    return -1;
  }
  kopie->ig_copy(m);
  *out = kopie.release();
  return 0;
}

namespace {

// The product of a chain (the outermost matrix first, the row's own last);
// `whole` false when a matrix of it could not be read.
std::unique_ptr<IGES_TRMT> chain_product(const trmt_list& kette, bool& whole) {
  whole = true;
  // Reading and reporting the matrices moves the message context to them;
  // the entity being worked on gets its own context back.
  const SECT_MELD vorher = SECT_MELD_STRC;
  std::unique_ptr<IGES_TRMT> gesamt;
  for (const int m : kette) {
    IGES_TRMT* roh = nullptr;
    if (cee820_hole_trmt(m, &roh) != 0) {
      mfa130_setz_parm(m, 0);  // the warning names the matrix
      mfa110_meld_warn("cee810", 320, 1);
      SECT_MELD_STRC = vorher;
      ldv701_setz_stat_flag(m, 'e');
      whole = false;
      continue;
    }
    std::unique_ptr<IGES_TRMT> matrix(roh);
    if (!gesamt)
      gesamt = std::move(matrix);
    else
      gesamt->multi(matrix.get());  // total after matrix: the inner one first
    ldv701_setz_stat_flag(m, 'd');
  }
  SECT_MELD_STRC = vorher;
  if (gesamt && ist_einheit(*gesamt)) gesamt.reset();
  return gesamt;
}

}  // namespace

long cee810_ezge_gsmt_trmt(long row, IGES_TRMT** out) {
  TrcScope trc("cee810");
  *out = nullptr;
  if (!ldv010_zeile_gueltig(row)) return 0;
  // A broken chain (442, 448, 449) keeps the matrices found before the break.
  trmt_list kette;
  ldv500_hole_abhg_trmt(static_cast<int>(row), &kette);
  if (kette.empty()) return 0;
  bool whole = true;
  *out = chain_product(kette, whole).release();
  return 0;
}

std::shared_ptr<IGES_TRMT> cee_shared_row_trmt(long row) {
  TrcScope trc("cee810");
  if (!ldv010_zeile_gueltig(row)) return nullptr;
  trmt_list kette;
  ldv500_hole_abhg_trmt(static_cast<int>(row), &kette);
  if (kette.empty()) return nullptr;
  auto& shared = CEE_STATE.shared_trmt;
  if (const auto it = shared.find(kette); it != shared.end()) {
    for (const int m : kette) ldv701_setz_stat_flag(m, 'd');
    return it->second;
  }
  bool whole = true;
  std::shared_ptr<IGES_TRMT> product = chain_product(kette, whole);
  if (whole) shared.emplace(std::move(kette), product);
  return product;
}
