/*
 * Collects the children of one parent row, or the independent rows of the table, as entries of a
 * list. Each row passes checks on status, view, allowed type, depth and element count; then a
 * table picks its gate and its fetcher by type and form. The fetch result decides whether the
 * entry stays and which status the row gets. Parsed records wait in the row's slot until they are
 * copied or handed over to an entry. The run state in CEE_STATE must be reset by cee001_lauf_init
 * before the first pass.
 */
#include "inbound/cee150_hole_sohn_elem.h"

#include <cstdio>
#include <new>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/run_limits.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/igs_directory.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/cee200_hole_simple.h"
#include "inbound/cee320_hole_kurven.h"
#include "inbound/cee440_hole_text.h"
#include "inbound/cee465_hole_symbol.h"
#include "inbound/cee500_hole_mass.h"
#include "inbound/cee580_mspf.h"
#include "inbound/cee599_search_measured.h"
#include "inbound/cee600_hole_grup.h"
#include "inbound/cee680_utbi.h"
#include "inbound/cee700_hole_copd.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"
#include "inbound/cee_view.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_frame.h"

CEE_LAUF CEE_STATE;

void cee001_lauf_init() {
  CONVERSION_STATE.reset();
  ELEM_LEIST_FEHL = 0;
  CEE_STATE.parse_fehl.clear();
  CEE_STATE.handed_over.clear();
  CEE_STATE.shared_trmt.clear();
  CEE_STATE.im_aufbau.clear();
  cee598_vergiss_kandidaten();
  CEE_STATE.attr_zeilen.clear();
  CEE_STATE.nesting = 0;
  CEE_STATE.elements = 0;
  // The limit is derived from the table size, so the table has to be loaded before this call.
  CEE_STATE.element_limit = expansion_limit(IGES_ELEM_ANZ);
}

// Reports and refuses as soon as nesting has reached kMaxNesting, and marks the row 'e'. The
// caller then skips the row with everything below it and goes on with the next one.
bool cee_too_deep(long row, const char* module) {
  if (CEE_STATE.nesting < kMaxNesting) return false;
  const DIRC_ENTR& d = IGES_ELEM_LIST[row].dirc_entr;
  const int grenze = kMaxNesting;
  mfa126_iges_meld(module, 1122, 2, 2, 1, &grenze, 0, nullptr, nullptr,
                   MELD_POSI{IGES_ELEM_LIST[row].iges_type, d.parm_ptr, 0, 3});
  ldv251_setz_done(static_cast<int>(row), 'e');
  return true;
}

bool cee_count_element() {
  if (LDV_STATE.zu_gross) return false;
  // The limit itself is still allowed: with a limit of 1000 the 1000th element passes and the
  // 1001st is reported and refused.
  if (++CEE_STATE.elements <= CEE_STATE.element_limit) return true;
  ldv_report_too_large("cee150", CEE_STATE.element_limit);
  return false;
}

void cee_level_warnung(long row) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  // The first warning of a run passes 2 as its last argument and later ones pass 1;
  // cee001_lauf_init sets the counter back.
  mfa110_meld_warn("cee150", 190, ELEM_LEIST_FEHL == 0 ? 2 : 1);
  ++ELEM_LEIST_FEHL;
}

// Parses a row on first use and keeps the record in the row's slot, so later calls get the same
// object. The slot stays the owner, and the pointer is good only until cee_hand_over moves the
// record out. A failed parse is remembered, so the row is not parsed and reported again.
IGES_RECORD* cee151_slot_record(long row, int (*parse)(long row, IGES_RECORD* record)) {
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (z.elem) return z.elem.get();
  auto& fehl = CEE_STATE.parse_fehl;
  if (static_cast<std::size_t>(row) < fehl.size() && fehl[static_cast<std::size_t>(row)]) return nullptr;
  std::unique_ptr<IGES_RECORD> rec = igs_neu_recd(z.iges_type, z.form);
  // Running out of memory is not entered in the failure marks, so a later call tries this row
  // again.
  if (!rec) {
    mfa100_meld_fehl("cee151", 370, 2);
    return nullptr;
  }
  if (!parse || parse(row, rec.get()) != 0) {
    // Marks are indexed by row number from 1, hence one more than the rows: 500 rows need 501
    // marks. A row beyond the table still fails the next test and is not remembered.
    if (fehl.size() <= static_cast<std::size_t>(row)) fehl.resize(static_cast<std::size_t>(IGES_ELEM_ANZ) + 1, 0);
    if (static_cast<std::size_t>(row) < fehl.size()) fehl[static_cast<std::size_t>(row)] = 1;
    return nullptr;
  }
  z.elem = std::move(rec);
  return z.elem.get();
}

// Moves the record out and leaves the slot empty. The mark lets cee_parsed_before tell such a row
// from one that was never parsed; asking cee151_slot_record again would parse it anew.
void cee_hand_over(long row, ELEM_SOEHNE& entry) {
  auto& marks = CEE_STATE.handed_over;
  if (marks.size() <= static_cast<std::size_t>(row)) marks.resize(static_cast<std::size_t>(IGES_ELEM_ANZ) + 1, 0);
  if (static_cast<std::size_t>(row) < marks.size()) marks[static_cast<std::size_t>(row)] = 1;
  entry.recd = std::move(IGES_ELEM_LIST[row].elem);
}

bool cee_parsed_before(long row) {
  const auto& marks = CEE_STATE.handed_over;
  // The sign is tested before the cast, which would turn a negative row into a huge index.
  return row >= 0 && static_cast<std::size_t>(row) < marks.size() && marks[static_cast<std::size_t>(row)];
}

namespace {

bool plus() { return (SYST_MODE & MODE_PLUS) != 0; }
bool b1_plus() { return (SYST_MODE & (MODE_B1 | MODE_PLUS)) != 0; }

// Until the fetcher of a type is built: the record the readers left in the
// row's slot (a copy) and the row's total transformation.
int fetch_slot(FetchArgs& a) {
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  ELEM_SOEHNE& e = *a.entry;
  if (z.elem) {
    e.recd = igs_neu_recd(z.iges_type, z.form);
    // The entry gets a copy, so the slot keeps its record for further use of the row. If copying
    // fails the entry has no record, yet the row still counts as fetched.
    if (e.recd && igs_copy_recd(z.iges_type, z.form, e.recd.get(), z.elem.get()) != 0) e.recd.reset();
  }
  // A transformation already held by the row is referred to by row number; otherwise one is built
  // and the entry owns it.
  if (z.trmt) {
    e.row_trmt = static_cast<std::int32_t>(a.row);
  } else {
    IGES_TRMT* t = nullptr;
    cee810_ezge_gsmt_trmt(a.row, &t);
    e.trmt.reset(t);
  }
  return 0;
}

int fetch_402_andere(FetchArgs& a) {
  const DIRC_ENTR& d = IGES_ELEM_LIST[a.row].dirc_entr;
  const int werte[2] = {d.form, d.type};
  mfa126_iges_meld("pov240", 521, 1, 1, 2, werte, 0, nullptr, nullptr, MELD_POSI{d.type, d.seq2, 15, 2});
  return -1;
}

int fetch_prop_6731(FetchArgs& a) {
  a.entry->recd = std::make_unique<IGES_PROP>();
  return 0;
}

int fetch_ignorieren(FetchArgs&) { return -99; }

constexpr int ALLE = -1;

// The fetchers of each type. A null fetcher takes the row's slot record.
const FetchRow FETCH_TABELLE[] = {
    {100, ALLE, ALLE, FetchGate::none, cee280_hole_krbg, true},
    {102, ALLE, ALLE, FetchGate::none, cee720_hole_kontur, true},
    {104, ALLE, ALLE, FetchGate::none, cee320_hole_elbg, true},
    {106, ALLE, ALLE, FetchGate::none, cee700_hole_copd, true},
    {108, ALLE, ALLE, FetchGate::none, cee110_hole_plane, false},
    {110, ALLE, ALLE, FetchGate::none, cee240_hole_line, false},
    {112, ALLE, ALLE, FetchGate::none, cee360_hole_spli, true},
    {116, ALLE, ALLE, FetchGate::none, cee200_hole_pnkt, false},
    {125, ALLE, ALLE, FetchGate::none, cee220_hole_flash, false},
    {126, ALLE, ALLE, FetchGate::none, cee380_hole_bspl, false},
    {202, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {206, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {216, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {218, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {220, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {222, ALLE, ALLE, FetchGate::none, cee501_fetch_mass, true},
    {210, ALLE, ALLE, FetchGate::sons_plus, cee465_hole_gen_labl, true},
    {212, ALLE, ALLE, FetchGate::none, cee441_hole_notiz, false},
    {214, ALLE, ALLE, FetchGate::none, cee582_hole_plus_mspf, true},
    {228, ALLE, ALLE, FetchGate::sons_b1, cee650_hole_gen_symb, true},
    {230, ALLE, ALLE, FetchGate::plus_marked, cee390_hole_plus_flch, true},
    {308, ALLE, ALLE, FetchGate::plus_marked, cee683_fetch_308, false},
    {402, 1, 1, FetchGate::none, cee600_hole_grup, true},
    {402, 7, 7, FetchGate::none, cee600_hole_grup, true},
    {402, 14, 15, FetchGate::none, cee600_hole_grup, true},
    {402, 13, 13, FetchGate::plus, cee501_fetch_mass, true},
    {402, ALLE, ALLE, FetchGate::none, fetch_402_andere, false},
    {406, 6731, 6731, FetchGate::none, fetch_prop_6731, false},
    {406, ALLE, ALLE, FetchGate::none, fetch_ignorieren, false},
    {408, ALLE, ALLE, FetchGate::plus_marked, cee684_fetch_408, true},
    {0, ALLE, ALLE, FetchGate::sons_plus, cee499_hole_unknown, true},
};

bool vorbei(int type) { return type == 404 || type == 410 || type == 8888; }

// The gate of a row: 0 passed, else the fetch result.
int tor(FetchGate g, long row) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  switch (g) {
    case FetchGate::none:
      return 0;
    // Both gates need children as well as the right mode; the only difference is that sons_b1 also
    // accepts MODE_B1.
    case FetchGate::sons_plus:
    case FetchGate::sons_b1:
      if (z.sohn_list && (g == FetchGate::sons_plus ? plus() : b1_plus())) return 0;
      mfa130_setz_parm(static_cast<int>(row), 0);
      mfa100_meld_fehl("cee150", 510, 1);
      return -1;
    // Differs from the plus gate below in that the row is also passed to ldv251_setz_done with
    // 'e'; there the status comes from setze_status alone.
    case FetchGate::plus_marked:
      if (plus()) return 0;
      cee_level_warnung(row);
      ldv251_setz_done(static_cast<int>(row), 'e');
      return -1;
    case FetchGate::plus:
      if (plus()) return 0;
      cee_level_warnung(row);
      return -1;
  }
  return 0;
}

void setze_status(long row, int result) {
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // A row already at 'd' or 'c' when its fetch ends keeps that status whatever the result is.
  if (z.status == 'd' || z.status == 'c') return;
  const int r = static_cast<int>(row);
  switch (result) {
    case 0:
    case -88:
      if (!(TOOLKIT_MODE && z.status == 'i')) ldv701_setz_stat_flag(r, 'r');
      break;
    case -99:
      ldv701_setz_stat_flag(r, 'i');
      break;
    // The row waits again and its child position returns to the first child, so a later walk can
    // take it from the start.
    case -10:
      ldv701_setz_stat_flag(r, 'w');
      z.sohn_posi = z.sohn_list;
      break;
    case -1:
      ldv701_setz_stat_flag(r, 'e');
      break;
    default:
      break;
  }
}

bool erlaubt(int type, const long* allowed, long n) {
  // A count of 0 permits all types, and the array may then be null.
  if (n == 0) return true;
  for (long i = 0; i < n; ++i)
    if (allowed[i] == type) return true;
  return false;
}

}  // namespace

// The first matching row wins, so rows for single forms must stand before the ALLE row of their
// type: 402 form 7 gets cee600_hole_grup, while form 5 reaches fetch_402_andere. The gate plays no
// part in the choice, so 402 form 13 does not fall through to another row when its gate refuses.
// The last row, type 0, matches everything; cee150_hole_sohn_elem relies on it and does not test
// for null.
const FetchRow* cee152_fetch_zeile(int type, int form) {
  for (const FetchRow& r : FETCH_TABELLE) {
    if (r.type != 0 && r.type != type) continue;
    if (r.form_lo != ALLE && (form < r.form_lo || form > r.form_hi)) continue;
    return &r;
  }
  return nullptr;
}

// Appends behind the count entries already in the list. Returns 0 when the walk ends, also if
// single rows failed, since those are told by their status; -1 means that the whole pass was given
// up.
long cee150_hole_sohn_elem(long parent, IGES_TRMT* outer, IGES_TRMT* parent_trmt, const long* allowed,
                           long allowed_count, std::vector<ELEM_SOEHNE>& list, long& count) {
  TrcScope trc("cee150");
  const CeeNesting ebene;
  const bool asso_gruppe =
      parent > 0 && IGES_ELEM_LIST[parent].iges_type == 402 && IGES_ELEM_LIST[parent].form == 13;
  for (;;) {
    if (LDV_STATE.zu_gross) return -1;
    int row = 0, id = 0, number = 0;
    if (parent > 0) {
      const int r = ldv011_hole_next_abhg(static_cast<int>(parent), &id, &number, &row);
      if (r == -1 || r == -2) break;
      // The parent is marked as failed, but the children fetched so far stay in the list and the
      // call still returns 0.
      if (r == -3) {
        ldv701_setz_stat_flag(static_cast<int>(parent), 'e');
        break;
      }
    } else {
      // The model files of the definitions end once the definitions'
      // stage of the walk is through (its last definition written), also
      // when the walk ends with it.
      const bool ende = ldv005_ezge_hier_ldst(&row, &id, &number) != 0;
      // ende is tested before the row's type because row need not name a fetched row once the walk
      // is over.
      if (UBBL_ANZL != 0 && SBFG_MERK_POSI > KNOT_ANZL && (ende || IGES_ELEM_LIST[row].iges_type != 308)) {
        UBBL_ANZL = 0;
        if (IGES_UBIS_ART != 2 && plus()) ses621_ende_grup_all();
      }
      if (ende) break;
    }
    IGES_LIST& z = IGES_ELEM_LIST[row];
    if (z.status == 'r') {
      if (IGES_TEST_ART >= 5 && parent > 0) {
        const IGES_LIST& p = IGES_ELEM_LIST[parent];
        std::printf("cee150 : Element %d/%d (Index : %d) als Sohn mehrfach in Element %d/%d (Index : %ld) vorhanden !\n",
                    z.iges_type, z.form, row, p.iges_type, p.form, parent);
      }
      continue;
    }
    if (cee190_check_elem_in_view(row, NUMBER_AKT_VIEW) != 0) {
      ldv701_setz_stat_flag(row, 'i');
      // In a 402 form 13 parent the first child outside the view ends the walk; the children
      // before it are kept.
      if (asso_gruppe) break;
      continue;
    }
    // The message reads the parent's row, so a caller that passes a list of types must also pass a
    // parent above 0. The refused row keeps its status.
    if (!erlaubt(z.iges_type, allowed, allowed_count)) {
      const IGES_LIST& p = IGES_ELEM_LIST[parent];
      const int werte[2] = {z.iges_type, p.iges_type};
      mfa126_iges_meld("cee150", 225, 1, 2, 2, werte, 0, nullptr, nullptr,
                       MELD_POSI{p.iges_type, p.dirc_entr.parm_ptr, 0, -1});
      continue;
    }
    // These types are passed over with their status unchanged and before the count, so they do not
    // use up the element limit.
    if (vorbei(z.iges_type)) continue;
    // A structure below the deepest nesting the walks follow is cut there.
    if (z.sohn_list && cee_too_deep(row, "cee150")) continue;
    if (!cee_count_element()) return -1;
    ses900_unzl_elem(parent, row);
    try {
      if (count + 1 > static_cast<long>(list.size())) {
        // Within the room the caller made: one entry more, the list does
        // not move.
        if (count < static_cast<long>(list.capacity()))
          list.resize(static_cast<std::size_t>(count) + 1);
        else
          ELEM_SOEHNE::realloc(list, list.empty() ? 25 : 2 * static_cast<int>(list.size()));
      }
    } catch (const std::bad_alloc&) {
      mfa100_meld_fehl("cee150", 370, 2);
      // Gives up the entries fetched so far; callers that test the count then skip the create
      // pass.
      count = 0;
      return -1;
    }
    // Taken only after the list has grown, because growing may move the entries.
    ELEM_SOEHNE& e = list[static_cast<std::size_t>(count)];
    // The place may still hold data from an earlier pass.
    e.reset();
    e.index = row;
    e.type = z.iges_type;
    e.form = z.form;
    e.numm.reserve(static_cast<std::size_t>(z.sohn_anzl));

    const FetchRow* zeile = cee152_fetch_zeile(z.iges_type, z.form);
    int result = tor(zeile->gate, row);
    if (result == 0) {
      FetchArgs a{parent, outer, parent_trmt, row, &e};
      const int blan = IGES_BLAN_ART;
      // The switch is 0 only while the fetcher runs, including everything it calls, and is
      // restored right after.
      if (z.iges_type == 102 && IGES_SPEZ_ART == 5) IGES_BLAN_ART = 0;
      result = zeile->fetch ? zeile->fetch(a) : fetch_slot(a);
      IGES_BLAN_ART = blan;
    }
    // With -88 the table decides. For type 100 the entry stays; for type 110 it is cleared and
    // count does not move, so the next row reuses the place. The row's status becomes 'r' in both
    // cases unless setze_status keeps the old one.
    const bool bleibt = result == 0 || (result == -88 && zeile->keep_88);
    if (bleibt)
      ++count;
    else
      e.reset();
    setze_status(row, result);
  }
  return 0;
}
