/*
 * Judges IGES types and forms against the VDA-IS tables and determines the shape of conic arcs.
 * The row-based calls fetch type and form from the element table and pass them to chk002 or
 * chk211, which need no row. Mode bits in SYST_MODE change the complex-type and priority answers,
 * so these depend on the direction and level of the run. chk987 reads six coefficients from the
 * file and leaves the decision to chk986.
 */
#include "igesmodel/chk_level.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"

namespace {

template <std::size_t N>
constexpr bool holds(const std::array<int, N>& table, int type) {
  return std::find(table.begin(), table.end(), type) != table.end();
}

// The index found is itself the priority, so the order of the table matters.
template <std::size_t N>
constexpr int position(const std::array<int, N>& table, int type) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == type) return static_cast<int>(i);
  return -1;
}

// Stops the build if the ends of the priority order move or a type leaves its level table.
static_assert(position(VDAIS_PR, 108) == 0 && position(VDAIS_PR, 112) == 20);
static_assert(holds(VDAIS_G3, 230) && holds(VDAIS_G1, 104) && holds(VDAIS_B2, 406));


char LSTF_NAME[5] = "??  ";

}  // namespace

// Types whose level depends on the form are settled in the switch and never reach the tables. So
// 104 with form 4 gives 0 although 104 is in VDAIS_G1, and 230 gives PLUS although it is in
// VDAIS_G3.
int chk002_hole_lstf(int type, int form) {
  switch (type) {
    case 104:
      return (form >= 0 && form <= 3) ? LSTF_G1 : 0;
    case 106:
      if (form == 1 || form == 11 || form == 63) return LSTF_G1;
      if (form == 2 || form == 12) return LSTF_G2;
      if (form == 3 || form == 13) return LSTF_G3;
      if ((form >= 31 && form <= 38) || form == 40) return LSTF_B1;
      return 0;
    case 214:
      if (form == 1 || form == 4 || form == 9 || form == 10) return LSTF_B1;
      if (form == 2 || form == 3 || (form >= 5 && form <= 8) || form == 11) return LSTF_PLUS;
      return 0;
    case 230:
      return LSTF_PLUS;
    case 402:
      if (form == 1 || form == 7 || form == 15) return LSTF_G1;
      if (form == 3) return LSTF_B2;
      if (form == 13) return LSTF_PLUS;
      return 0;
    case 406:
      if (form == 15 || form == 6731) return LSTF_PLUS;
      if (form == 16) return LSTF_G1;
      return 0;
    default:
      break;
  }
  if (holds(VDAIS_G1, type)) return LSTF_G1;
  if (holds(VDAIS_G3, type)) return LSTF_G3;
  if (holds(VDAIS_B1, type)) return LSTF_B1;
  if (holds(VDAIS_B2, type)) return LSTF_B2;
  if (holds(VDAIS_PL, type)) return LSTF_PLUS;
  return 0;
}

// Later assignments override earlier ones: single level, then pair, then PLUS, then "----". G1
// with B2 (0x84) is first "G1  " and then "G1B2"; adding PLUS (0x94) gives "PLUS".
const char* chk010_hole_lstf(int bits) {
  const char* name = "??  ";
  if (bits & LSTF_G1)
    name = "G1  ";
  else if (bits & LSTF_G2)
    name = "G2  ";
  else if (bits & LSTF_G3)
    name = "G3  ";
  else if (bits & LSTF_B1)
    name = "B1  ";
  else if (bits & LSTF_B2)
    name = "B2  ";
  auto both = [bits](int a, int b) { return (bits & a) && (bits & b); };
  if (both(LSTF_G1, LSTF_B1))
    name = "G1B1";
  else if (both(LSTF_G1, LSTF_B2))
    name = "G1B2";
  else if (both(LSTF_G2, LSTF_B1))
    name = "G2B1";
  else if (both(LSTF_G2, LSTF_B2))
    name = "G2B2";
  else if (both(LSTF_G3, LSTF_B1))
    name = "G3B1";
  else if (both(LSTF_G3, LSTF_B2))
    name = "G3B2";
  if (bits & LSTF_PLUS) name = "PLUS";
  if (bits & (0x200 | 0x1000)) name = "----";
  // Copies four characters and the terminator, so every name must be exactly four long.
  std::memcpy(LSTF_NAME, name, 5);
  return LSTF_NAME;
}

// Type 444 counts as complex only on an outbound run with the PLUS level set.
int chk200_ist_kmpl_type(int type) {
  if (holds(VDAIS_KM, type)) return 1;
  if (type == 444 && (SYST_MODE & MODE_OUTBOUND) && (SYST_MODE & LSTF_PLUS)) return 1;
  return 0;
}

int chk250_ist_ass_dim(int type) { return holds(VDAIS_ASS_DIM, type) ? 1 : 0; }

int chk211_prio_type_form(int type, int form) {
  if (SYST_MODE & MODE_INBOUND) {
    // These two forms go last on the inbound road, although the table would give 104 place 19 and
    // 106 place 18.
    if ((type == 104 && form == 1) || (type == 106 && form == 40)) return 99;
  }
  int p = position(VDAIS_PR, type);
  if (p >= 0) return p;
  if (type == 444 && (SYST_MODE & MODE_OUTBOUND) && (SYST_MODE & LSTF_PLUS)) return 20;
  return 99;
}

// q1 is the determinant of the conic's full matrix, q2 that of its quadratic part, q3 the trace of
// that part. The unit circle (1, 0, 1, 0, 0, -1) gives q1 = -1, q2 = 1, q3 = 2, an ellipse. With F
// = +1, q1 * q3 is positive, no real curve exists, and error 470 follows.
int chk986_konk_form_koef(double a, double b, double c, double d, double e, double f) {
  TrcScope trc("chk986");
  const double eps = ALLG_SYST_EPSL / 1000000.0;
  const double q1 = a * c * f + b * e * d / 4 - c * d * d / 4 - a * e * e / 4 - f * b * b / 4;
  const double q2 = a * c - b * b / 4;
  const double q3 = a + c;
  if (q2 > eps && q1 * q3 < 0) return 1;
  if (q2 + eps < 0) {
    if (std::fabs(q1) <= eps) mfa110_meld_warn("chk987", 532, 1);
    return 2;
  }
  if (std::fabs(q2) <= eps) {
    if (std::fabs(q1) <= eps) mfa110_meld_warn("chk987", 532, 1);
    return 3;
  }
  mfa100_meld_fehl("chk987", 470, 1);
  return 0;
}

int chk987_chck_conc_form(long directory_pointer, long parameter_pointer) {
  TrcScope trc("chk987");
  sta800_strt_parm_indx(104, static_cast<int>(directory_pointer), 'P');
  sta820_addi_parm_indx();
  // The line count of the record as its directory entry gives it, when the
  // table holds that entry; else the record is read up to its delimiter.
  long zeilen = 1;
  const long row = directory_pointer > 0 ? directory_pointer / 2 + 1 : 0;
  if (ldv010_zeile_gueltig(row) && IGES_ELEM_LIST[row].dirc_entr.parm_ptr == parameter_pointer &&
      IGES_ELEM_LIST[row].dirc_entr.parm_anzl > 0)
    zeilen = IGES_ELEM_LIST[row].dirc_entr.parm_anzl;
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(104, parameter_pointer, zeilen, satz)) {
    mfa100_meld_fehl("chk987", 760, 1);
    return 0;
  }
  double k[6];
  const char* pos = satz.c_str();
  for (double& v : k) {
    int flags = 0;
    sta820_addi_parm_indx();
    pos = hvd320_hole_dopp(pos, &flags, &v);
    // A coefficient that cannot be read ends the check with 0, the same answer as for an
    // impossible conic.
    if (!pos) return 0;
  }
  return chk986_konk_form_koef(k[0], k[1], k[2], k[3], k[4], k[5]);
}

// An invalid row gives 0, which callers cannot tell from a type outside VDA-IS.
int chk001_in_vdais(long row) {
  if (!ldv010_zeile_gueltig(row, true)) return 0;
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  return chk002_hole_lstf(z.iges_type, z.form);
}

// An invalid row counts as form 0, so the type alone decides: 104 then gets 19.
int chk210_prio_kmpl(int type, long row) {
  const int form = ldv010_zeile_gueltig(row, true) ? IGES_ELEM_LIST[row].form : 0;
  return chk211_prio_type_form(type, form);
}
