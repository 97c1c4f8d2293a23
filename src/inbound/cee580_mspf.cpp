/*
 * Reads leader records and draws each leader as separate lines and arcs. The fetch pass parses a
 * record once into the row's slot and gives the entry a copy; the create pass draws the arrowhead
 * first and then the path. For the first two leaders of an angular dimension, the first two path
 * pieces become arcs about the dimension's vertex, which also orients the arrowhead. All pieces go
 * through the same line and arc writers with one shared id list, and a single written piece is
 * enough for result 0.
 */
#include "inbound/cee580_mspf.h"

#include <cmath>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee200_hole_simple.h"
#include "inbound/cee500_hole_mass.h"
#include "inbound/cee_lauf.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_line.h"

namespace {

// Segment count, arrowhead sizes and point, then the tail points; only the
// last Y may be missing at the record's end.
int parse_mspf(long row, IGES_RECORD* rec) {
  auto* l = igs_recd_as<IGES_MSPF>(rec);
  if (!l) return -1;
  cee201_fetch_start(row, rec);
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(214, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa100_meld_fehl("cee582", 760, 1);
    return -1;
  }
  int flags = 0;
  std::int32_t n = 0;
  sta820_addi_parm_indx();
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &n);
  if (!pos || n <= 0) return -1;
  // The record gives the depth z before the point's x and y, so this order must stay.
  for (double* v : {&l->pfeil_hoeh, &l->pfeil_brei, &l->pfeil.z, &l->pfeil.x, &l->pfeil.y}) {
    sta820_addi_parm_indx();
    pos = pos ? hvd320_hole_dopp(pos, &flags, v) : nullptr;
    if (!pos) return -1;
  }
  l->zt = l->pfeil.z;
  l->pnkt.assign(static_cast<std::size_t>(n), PUNKT());
  for (PUNKT& p : l->pnkt) {
    sta820_addi_parm_indx();
    pos = pos ? hvd320_hole_dopp(pos, &flags, &p.x) : nullptr;
    if (!pos) return -1;
    sta820_addi_parm_indx();
    const char* next = hvd320_hole_dopp(pos, &flags, &p.y);
    // A null position with HVD_ENDE set means the record ended here, and y counts as 0. The
    // position stays null, so if another point were still due, the next turn returns -1: with n =
    // 2 only the second point's y may be missing.
    if (!next) {
      p.y = 0.0;
      if (!(flags & HVD_ENDE)) return -1;
    }
    pos = next;
  }
  return 0;
}

PUNKT flach(const PUNKT& p) { return PUNKT(p.x, p.y, 0.0); }

// One line piece; true when it was written.
bool linie(long row, const IGES_MSPF& l, const PUNKT& a, const PUNKT& b, IGES_TRMT* m, ElemIds* ids) {
  IGES_LINE s;
  s.attr = l.attr;
  s.line.anfg = a;
  s.line.ende = b;
  return ses240_ezge_velm_line(row, &s, m, ids) == 0;
}

// The arc runs from anfg to ende, so callers swap the two to choose its direction, and pass the
// same point twice for a full circle.
bool bogen(long row, const IGES_MSPF& l, const PUNKT& mitt, const PUNKT& anfg, const PUNKT& ende, IGES_TRMT* m,
           ElemIds* ids) {
  IGES_KRBG s;
  s.attr = l.attr;
  s.krbg.mitt = mitt;
  s.krbg.anfg = anfg;
  s.krbg.ende = ende;
  return ses280_ezge_velm_krbg(row, &s, m, ids) == 0;
}

VEKTOR einheit(VEKTOR v) {
  v.norm();
  return v;
}

// The position (1 or 2) of the leader among the leaders of the angular
// dimension that references it first, with that dimension's kind part;
// 0 for every other leader.
int winkel_leader(long row, IGES_WIMA& teil) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  if (!z.vatr_list) return 0;
  const long dim = z.vatr_list->vatr;
  if (dim <= 0 || dim > IGES_ELEM_ANZ || IGES_ELEM_LIST[dim].iges_type != 202) return 0;
  if (cee543_wima_teil(dim, teil) != 0) return 0;
  int k = 0;
  for (const sohn_knot* s = IGES_ELEM_LIST[dim].sohn_list; s; s = s->next) {
    // Only children of type 214 are counted, so notes and lines between them do not shift the
    // position. For children 212, 214, 214 the last one gets 2.
    if (s->sohn <= 0 || s->sohn > IGES_ELEM_ANZ || IGES_ELEM_LIST[s->sohn].iges_type != 214) continue;
    ++k;
    if (s->sohn == row) return k > 2 ? 0 : k;
  }
  return 0;
}

}  // namespace

int cee582_hole_plus_mspf(FetchArgs& a) {
  TrcScope trc("cee582");
  IGES_RECORD* rec = cee151_slot_record(a.row, parse_mspf);
  const auto* l = igs_recd_as<IGES_MSPF>(rec);
  if (!l) return -1;
  auto kopie = std::make_unique<IGES_MSPF>();
  kopie->copy(l);
  a.entry->recd = std::move(kopie);
  a.entry->row_trmt = static_cast<std::int32_t>(a.row);
  return 0;
}

int cee585_ezge_mspf_spiz(long row, IGES_MSPF* leader, IGES_TRMT* m, const IGES_WIMA* angular, ElemIds* ids) {
  TrcScope trc("cee585");
  const IGES_MSPF& l = *leader;
  const PUNKT tip = l.pfeil;
  const PUNKT p1 = l.pnkt.empty() ? tip : l.pnkt.front();
  VEKTOR d;
  if (angular) {
    // The arrowhead follows the tangent at the tip: p1 is dropped onto the line from the vertex
    // through the tip, and d points from that foot to p1. With vertex (0,0), tip (10,0) and p1
    // (8,6) the foot is (8,0) and d is (0,1).
    const VEKTOR r = einheit(tip - angular->vert);
    double abst = 0.0;
    const VEKTOR fuss = *egr220_VEC_ppd_axs_pnt(&angular->vert, &r, &p1, abst);
    d = einheit(p1 - fuss);
  } else {
    d = einheit(p1 - tip);
  }
  const VEKTOR n = einheit(VEKTOR(-d.y, d.x, 0.0));
  const int form = row > 0 && row <= IGES_ELEM_ANZ ? IGES_ELEM_LIST[row].form : 0;
  const int f = zti640_hole_velm_mspf_form(form);
  const double A = l.pfeil_hoeh, B = l.pfeil_brei;
  bool done = false;
  // The write stands left of the ||, so each piece is still written after an earlier one has
  // succeeded.
  auto lin = [&](const PUNKT& a, const PUNKT& b) { done = linie(row, l, a, b, m, ids) || done; };
  auto bog = [&](const PUNKT& c, const PUNKT& a, const PUNKT& e) { done = bogen(row, l, c, a, e, m, ids) || done; };
  switch (f) {
    case 1:
    case 2:
    case 3:
    case 11: {
      double L = A, W = B;
      if (IGES_MSPF_ART) {
        L = 2.974 / glob_unit_faktor;
        W = 0.784 / glob_unit_faktor;
      }
      // With A = 4, B = 2, the tip at (0,0) and d = (1,0), the base corners are (4,1) and (4,-1).
      // Form 1 leaves the base open; 2, 3 and 11 close it.
      const PUNKT basis = tip + d * L;
      const PUNKT p = basis + n * (W / 2), q = basis - n * (W / 2);
      lin(tip, p);
      lin(tip, q);
      if (f != 1) lin(p, q);
      break;
    }
    // This form draws nothing, so the function returns -1; cee580 turns that into 0 once a path
    // piece is written.
    case 4:
      break;
    case 5:
    case 6:
      bog(tip, tip + VEKTOR(A / 2, 0, 0), tip + VEKTOR(A / 2, 0, 0));
      break;
    case 7:
    case 8: {
      const PUNKT e[4] = {tip - d * (A / 2) + n * (B / 2), tip + d * (A / 2) + n * (B / 2),
                          tip + d * (A / 2) - n * (B / 2), tip - d * (A / 2) - n * (B / 2)};
      for (int i = 0; i < 4; ++i) lin(e[i], e[(i + 1) % 4]);
      break;
    }
    case 9:
      lin(flach(tip - d * (A / 2) - n * (B / 2)), flach(tip + d * (A / 2) + n * (B / 2)));
      break;
    case 10:
      // Two arcs of radius A/2 that both end at the tip, with centres half of A to either side of
      // it along d.
      for (double s : {1.0, -1.0}) {
        const PUNKT c = tip + d * (s * A / 2);
        VEKTOR r = tip - c;
        r.rotate(4.71238898);
        bog(c, c + r, tip);
      }
      break;
    default:
      mfa130_setz_parm(static_cast<int>(row), 0);
      mfa110_meld_warn("cee585", 700, 1);
      break;
  }
  return done ? 0 : -1;
}

int cee580_ezge_mspf(long row, IGES_MSPF* leader, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee580");
  const IGES_MSPF& l = *leader;
  const int n = l.anzl();
  IGES_WIMA teil;
  const int k = row > 0 && row <= IGES_ELEM_ANZ && !TOOLKIT_MODE ? winkel_leader(row, teil) : 0;
  int result = cee585_ezge_mspf_spiz(row, leader, m, k ? &teil : nullptr, ids);
  // Tail points are counted from 1 here; an index outside 1 .. n gives the arrowhead point.
  auto p = [&](int j) { return j >= 1 && j <= n ? l.pnkt[static_cast<std::size_t>(j - 1)] : l.pfeil; };
  int erster = 1;
  PUNKT start = l.pfeil;
  if (k != 0 && n >= 1) {
    const PUNKT tip = l.pfeil, p1 = p(1), p2 = n < 2 ? tip : p(2);
    // The first leader's arc runs from the tip to p1, the second leader's from p1 to the tip, and
    // the arc between p1 and p2 is likewise reversed. Swapping the ends would draw the rest of the
    // circle instead.
    if (k == 1) {
      if (bogen(0, l, teil.vert, tip, p1, m, ids)) result = 0;
      if (n > 1 && bogen(0, l, teil.vert, p2, p1, m, ids)) result = 0;
    } else {
      if (bogen(0, l, teil.vert, p1, tip, m, ids)) result = 0;
      if (n > 1 && bogen(0, l, teil.vert, p1, p2, m, ids)) result = 0;
    }
    // Points 1 and 2 are used up by the arcs, so straight pieces go on from p2 to point 3. With n
    // = 1 the loop does not run.
    erster = 3;
    start = n < 2 ? p1 : p2;
  }
  // Here the first line goes from the tip directly to point 2: n = 3 gives tip to 2 and 2 to 3,
  // and n = 1 gives no line.
  if (TOOLKIT_MODE) erster = 2;
  for (int j = erster; j <= n; ++j) {
    if (linie(0, l, start, p(j), m, ids)) result = 0;
    start = p(j);
  }
  return result;
}

int cee581_create_mspf(CreateArgs& a) {
  auto* l = igs_recd_as<IGES_MSPF>(a.entry->recd.get());
  return l ? cee580_ezge_mspf(a.row, l, a.m, a.out) : -1;
}
