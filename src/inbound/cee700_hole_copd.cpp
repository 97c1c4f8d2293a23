/*
 * Turns a list of points into drawing elements in two steps. The fetch parses the row's parameter
 * data into a record, and the create step, which needs that record, picks a builder by the row's
 * form. Points, polylines and witness lines go straight to the caller's id list; section lines and
 * planar curves first gather their lines in a local list, from which a group, contour or plane is
 * then made. A single line that fails does not stop a builder.
 */
#include "inbound/cee700_hole_copd.h"

#include <cmath>
#include <new>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "inbound/cee200_hole_simple.h"
#include "inbound/cee600_hole_grup.h"
#include "inbound/cee_lauf.h"
#include "qxl/ses_flaeche.h"
#include "qxl/ses_gruppe.h"
#include "qxl/ses_kontur.h"
#include "qxl/ses_line.h"

namespace {

// A point count the file gives that cannot be used.
int falsche_anzahl(long row) {
  mfa130_setz_parm(static_cast<int>(row), 2);
  mfa110_meld_warn("cee700", 7590, 1);
  return -1;
}

int parse_copd(long row, IGES_RECORD* rec) {
  auto* c = igs_recd_as<IGES_COPD>(rec);
  if (!c) return -1;
  cee201_fetch_start(row, rec);
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(z.iges_type, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa100_meld_fehl("cee700", 760, 1);
    return -1;
  }
  // The end of the record is told only by HVD_ENDE in these flags, since a null position can mean
  // either a bad value or that nothing follows.
  int flags = 0;
  std::int32_t ip = 0, n = 0;
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &ip);
  if (!pos) {
    mfa130_setz_parm(static_cast<int>(row), 1);
    return -1;
  }
  pos = hvd200_hole_intg(pos, &flags, &n);
  // A record that ends right after the count passes here so that the count is still checked; the
  // loop below then finds no position and fails at the first point.
  if (!pos && !(flags & HVD_ENDE)) {
    mfa130_setz_parm(static_cast<int>(row), 2);
    return -1;
  }
  // Every point takes at least two values of one character and a
  // delimiter each: a count beyond that comes from a broken file.
  if (n < 1 || static_cast<std::size_t>(n) > satz.size() / 4 + 1) return falsche_anzahl(row);
  // The count is bounded before the list is allocated: a record of 40 characters allows at most 40
  // / 4 + 1 = 11 points.
  c->ip = ip;
  try {
    c->pnkt.assign(static_cast<std::size_t>(n), PUNKT());
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee700", 370, 2);
    return -1;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    VEKTOR v;
    // Cleared for each point, so that an end seen earlier cannot excuse a later failure.
    flags = 0;
    const char* next = pos ? hvd910_hole_pnkt(i > 0, ip, pos, &v, &flags) : nullptr;
    if (!next) {
      if (!(flags & HVD_ENDE) || ip < 1 || ip > 3) return -1;
      // The record ended: this point keeps what was read; the points
      // that were never given are dropped rather than placed at 0.
      c->pnkt[static_cast<std::size_t>(i)] = PUNKT(v.x, v.y, v.z);
      // With a count of 5 and a record ending in the third point, i is 2 and three points remain.
      c->pnkt.resize(static_cast<std::size_t>(i) + 1);
      break;
    }
    c->pnkt[static_cast<std::size_t>(i)] = PUNKT(v.x, v.y, v.z);
    pos = next;
  }
  return 0;
}

const PUNKT& punkt(const IGES_COPD* c, long i) { return c->pnkt[static_cast<std::size_t>(i)]; }

// A line of the copious data's attributes from a to b.
int linie(long row, const IGES_COPD* c, const PUNKT& a, const PUNKT& b, IGES_TRMT* m, ElemIds* ids,
          int blank = -1) {
  IGES_LINE l;
  l.attr = c->attr;
  // A blank of -1 keeps the entity's own blank status; 0 or 1 replaces it for this line alone, as
  // l.attr is a copy.
  if (blank >= 0) l.attr.status.blank = static_cast<std::uint8_t>(blank);
  l.line.anfg = a;
  l.line.ende = b;
  return ses240_ezge_velm_line(row, &l, m, ids);
}

bool b1_plus() { return (SYST_MODE & (MODE_B1 | MODE_PLUS)) != 0; }

// The father whose reference reached the row last.
long letzter_vater(long row) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  // The knot at vatr_posi wins over the head of the list; without a knot, or with a father outside
  // the table, the answer is 0, which callers must test before indexing.
  const vatr_knot* v = z.vatr_posi ? z.vatr_posi : z.vatr_list;
  return v && v->vatr > 0 && v->vatr <= IGES_ELEM_ANZ ? v->vatr : 0;
}

}  // namespace

int cee700_hole_copd(FetchArgs& a) { return cee202_fetch_common("cee700", a, parse_copd); }

int cee703_ezge_pnkt_folg(long row, IGES_COPD* c, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee703");
  IGES_PNKT p;
  p.attr = c->attr;
  bool einer = false;
  for (long i = 0; i < c->anzl(); ++i) {
    p.pnkt = punkt(c, i);
    if (ses200_ezge_velm_pnkt(row, &p, m, ids) == 0) einer = true;
  }
  return einer ? 0 : -1;
}

int cee702_ezge_line_folg(long row, IGES_COPD* c, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee702");
  bool einer = false;
  // Bulges count only when there is one for each segment, so n points need n - 1 values. A shorter
  // list is ignored as a whole and every segment becomes straight.
  const bool mit_werten = c->wert.size() >= static_cast<std::size_t>(c->anzl() > 0 ? c->anzl() - 1 : 0) &&
                          !c->wert.empty();
  for (long i = 1; i < c->anzl(); ++i) {
    const PUNKT& s = punkt(c, i - 1);
    const PUNKT& e = punkt(c, i);
    const double b = mit_werten ? c->wert[static_cast<std::size_t>(i - 1)] : 0.0;
    int r = 0;
    // Besides choosing between arc and line, this test keeps a zero bulge out of the division 1 /
    // b.
    if (std::fabs(b) > ALLG_SYST_EPSL) {
      // The arc of the bulge: b is the tangent of a quarter of its angle.
      const double dx = e.x - s.x, dy = e.y - s.y;
      // The centre lies on the perpendicular through the chord's midpoint, k chord lengths from
      // it. From (0,0) to (2,0) with b = 0.5, k is (2 - 0.5) / 4 = 0.375, the centre (1, 0.75) and
      // the radius 1.25; b = 1 gives k = 0, a half circle.
      const double k = (1.0 / b - b) / 4.0;
      IGES_KRBG bogen;
      bogen.attr = c->attr;
      bogen.krbg.mitt = PUNKT((s.x + e.x) / 2.0 - k * dy, (s.y + e.y) / 2.0 + k * dx, 0.0);
      // The arc runs counterclockwise from start to end, so a negative bulge swaps the two points
      // instead of reversing the direction.
      bogen.krbg.anfg = b > 0 ? s : e;
      bogen.krbg.ende = b > 0 ? e : s;
      r = ses280_ezge_velm_krbg(row, &bogen, m, ids);
    } else {
      r = linie(row, c, s, e, m, ids);
    }
    if (r == 0) einer = true;
  }
  return einer ? 0 : -1;
}

int cee701_ezge_line_srff(long row, IGES_COPD* c, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee701");
  ElemIds liste;
  try {
    liste = ElemIds(c->anzl() > 0 ? c->anzl() : 1);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee701", 370, 2);
    return -1;
  }
  bool einer = false;
  // Points are taken in pairs, 0-1, 2-3 and so on, with nothing drawn between pairs; an odd last
  // point is left out.
  for (long i = 0; i + 1 < c->anzl(); i += 2)
    if (linie(row, c, punkt(c, i), punkt(c, i + 1), m, &liste) == 0) einer = true;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.ersz_type = 402;
  z.ersz_form = 7;
  IGES_SBFG gruppe;
  cee841_ezge_defl_gruppe(row, &gruppe, "COPD");
  gruppe.attr = c->attr;
  ElemIds eigene(1);
  const int g = ses500_ezge_velm_gruppe(row, &gruppe, m, liste.ids.data(), liste.count(), &eigene);
  // The caller gets the id of the group alone; the ids of the lines stay in the local list.
  if (!eigene.ids.empty()) ses1100_store_id(eigene.ids[0], ids);
  // Both parts written give 0, just one of them gives -1, and two failures of -1 add up to -2,
  // which leads to the warning below.
  const int summe = (einer ? 0 : -1) + g;
  if (summe == 0 || summe == -1) return summe;
  // Neither the lines nor the group: not one of the writer results.
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa110_meld_warn("cee701", 7591, 1);
  return -1;
}

int cee704_ezge_mass_hilf(long row, IGES_COPD* c, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee704");
  bool einer = false;
  const bool verdeckt = c->attr.status.blank == 1;
  for (long i = 1; i < c->anzl(); ++i) {
    const PUNKT& s = punkt(c, i - 1);
    const PUNKT& e = punkt(c, i);
    if (std::hypot(e.x - s.x, e.y - s.y, e.z - s.z) <= ALLG_SYST_EPSL) continue;
    // Odd segments are the gaps: of five points, 0-1 and 2-3 are invisible, 1-2 and 3-4 visible.
    // The parity follows the point index, so a skipped segment of no length still takes its turn.
    // An entity that is itself blanked keeps all its lines invisible.
    const int blank = verdeckt ? 1 : (i % 2 == 1 ? 1 : 0);
    if (linie(row, c, s, e, m, ids, blank) == 0) einer = true;
  }
  return einer ? 0 : -1;
}

int cee705_ezge_simp_plan(long row, IGES_COPD* c, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee705");
  ElemIds liste;
  try {
    liste = ElemIds(4);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee705", 370, 2);
    return -1;
  }
  const long n = c->anzl();
  bool einer = false;
  for (long i = 1; i < n; ++i)
    if (linie(row, c, punkt(c, i - 1), punkt(c, i), m, &liste) == 0) einer = true;
  if (n > 1) {
    const PUNKT& a = punkt(c, n - 1);
    const PUNKT& b = punkt(c, 0);
    // The closing edge is added only when the last point is not already on the first, which would
    // give a line of no length. Two distinct points therefore yield two lines, there and back.
    if (std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) > ALLG_SYST_EPSL && linie(row, c, a, b, m, &liste) == 0)
      einer = true;
  }
  if (!einer) {
    for (long id : liste.ids) ses1100_store_id(id, ids);
    return -1;
  }
  const long vater = letzter_vater(row);
  // Inside a sectioned area (230) the edges form one of its contours; under another father, or
  // none, they become a plane of their own.
  if (vater > 0 && IGES_ELEM_LIST[vater].iges_type == 230) {
    IGES_KONTUR kontur;
    kontur.attr = c->attr;
    return ses700_ezge_velm_contour(row, &kontur, nullptr, liste.ids.data(), liste.count(), ids);
  }
  IGES_FLAECHE flaeche;
  flaeche.attr = c->attr;
  return ses400_ezge_velm_plus_flch(row, &flaeche, nullptr, liste.ids.data(), liste.count(), ids);
}

int cee706_create_copd(CreateArgs& a) {
  auto* c = igs_recd_as<IGES_COPD>(a.entry->recd.get());
  if (!c) return -1;
  const int form = IGES_ELEM_LIST[a.row].form;
  // Forms 38 and 39 are exempt here because they have no builder: they answer -99 in every mode,
  // without a level warning.
  if (form >= 31 && form <= 40 && form != 38 && form != 39 && !b1_plus()) {
    cee_level_warnung(a.row);
    return -1;
  }
  switch (form) {
    case 1:
    case 2:
      return cee703_ezge_pnkt_folg(a.row, c, a.m, a.out);
    case 11:
    case 12:
      return cee702_ezge_line_folg(a.row, c, a.m, a.out);
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
      return cee701_ezge_line_srff(a.row, c, a.m, a.out);
    case 40:
      return cee704_ezge_mass_hilf(a.row, c, a.m, a.out);
    case 63:
      return cee705_ezge_simp_plan(a.row, c, a.m, a.out);
    default:
      return -99;
  }
}
