/*
 * Decides whether an entity belongs to a view and completes view records with name, box corners
 * and transformation. The records must already be in the entity table; results are stored back in
 * them, so a name or box once found is not searched for again. Fetching a view runs the name and
 * bounds searches before copying the record out. The transformation also depends on AKT_VIEW, the
 * index of the current view in its drawing.
 */
#include "inbound/cee_view.h"

#include <cmath>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/cee600_hole_grup.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"

namespace {

bool gueltig(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

IGES_VIEW* view_satz(long row) {
  return gueltig(row) ? igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[row].elem.get()) : nullptr;
}

// A view entity of number v.
bool view_nummer(long row, long v) {
  const IGES_VIEW* s = view_satz(row);
  return s && IGES_ELEM_LIST[row].iges_type == 410 && s->numm == v;
}

}  // namespace

// Under -99 every row passes, even an invalid one, as that test comes first.
int cee190_check_elem_in_view(long row, long v) {
  if (v == -99) return 0;
  if (!gueltig(row)) return -1;
  if (ldv001_ncht_abhg_elem(static_cast<int>(row), 404) == 0) return -1;
  if ((SYST_MODE & MODE_DXF) && !TOOLKIT_MODE) {
    // For DXF the layers of the current view decide, not v. Without a usable current view, for a
    // subfigure definition (308) or with an empty layer list, the entity counts as visible.
    if (LISTE_DRAW.empty() || AKT_VIEW < 0 || static_cast<std::size_t>(AKT_VIEW) >= LISTE_DRAW[0].views.size()) return 0;
    const VIEW_LIST& vl = LISTE_DRAW[0].views[static_cast<std::size_t>(AKT_VIEW)];
    if (IGES_ELEM_LIST[row].iges_type == 308 || vl.layer_anzl == 0) return 0;
    const std::int32_t level = IGES_ELEM_LIST[row].dirc_entr.level;
    for (std::int32_t l : vl.layer)
      if (l == level) return 0;
    return -1;
  }
  // An entity without a view of its own answers as the element that
  // references it when it is physically dependent (a broken cycle ends).
  long r = row;
  // The step limit ends a cycle of fathers; an entity caught in one counts as belonging to the
  // view.
  for (long schritte = 0; schritte <= IGES_ELEM_ANZ; ++schritte) {
    const IGES_LIST& z = IGES_ELEM_LIST[r];
    const long d = z.dirc_entr.view;
    if (d == 0) {
      if (z.phys_abhg == 'p' && z.vatr_list && gueltig(z.vatr_list->vatr)) {
        r = z.vatr_list->vatr;
        continue;
      }
      return 0;
    }
    // Directory pointers are the odd numbers 2 * row - 1, so pointer 7 gives 7 / 2 + 1 = row 4.
    const long vr = d / 2 + 1;
    if (!gueltig(vr)) return -1;
    const IGES_LIST& vz = IGES_ELEM_LIST[vr];
    if (vz.iges_type == 410) return view_nummer(vr, v) ? 0 : -1;
    // These associativities list several views; one member with number v is enough.
    if (vz.iges_type == 402 && (vz.form == 3 || vz.form == 4)) {
      for (const sohn_knot* s = vz.sohn_list; s; s = s->next)
        if (s->sohn > 0 && view_nummer(s->sohn, v)) return 0;
      return -1;
    }
    return -1;
  }
  return 0;
}

long cee191_search_view_name(long view_row, std::string* name) {
  IGES_VIEW* s = view_satz(view_row);
  if (!s) return 0;
  // A name already held is kept, and *name is then left untouched.
  if (!s->name.empty()) return 0;
  const IGES_LIST& z = IGES_ELEM_LIST[view_row];
  std::string text;
  bool gefunden = false;
  for (std::int32_t i = 0; i < z.prop_anzl && !gefunden; ++i) {
    const long p = z.prop_list[static_cast<std::size_t>(i)];
    if (gueltig(p) && IGES_ELEM_LIST[p].iges_type == 406 && IGES_ELEM_LIST[p].form == 15) {
      IGES_PROP prop;
      // A property that cannot be read does not end the search; the next one is tried.
      gefunden = cee480_hole_property(p, &prop) == 0;
      if (gefunden) text = prop.wert;
    }
  }
  if (!gefunden) text = "VIEW." + std::to_string(s->numm);
  s->name = text;
  if (name) *name = text;
  return 0;
}

long cee192_search_view_bounds(long view_row) {
  IGES_VIEW* s = view_satz(view_row);
  if (!s || (s->p1 && s->p2)) return 0;
  const double eps = ALLG_SYST_EPSL / 1e6;
  double w[4] = {};
  int n = 0;
  bool fehlt = false;
  for (const sohn_knot* k = IGES_ELEM_LIST[view_row].sohn_list; k && n < 4; k = k->next) {
    if (k->sohn <= 0 || !gueltig(k->sohn)) continue;
    const auto* p = igs_recd_as<IGES_PLANE>(IGES_ELEM_LIST[k->sohn].elem.get());
    if (!p) continue;
    // Planes 0 and 2 bound x through D / A, planes 1 and 3 bound y through D / B. An unusable
    // plane still advances n, so the later ones keep their axis.
    const double c = (n % 2 == 0) ? p->A : p->B;
    if (std::fabs(c) <= eps) fehlt = true;
    else w[n] = p->D / c;
    ++n;
  }
  if (n < 4 || fehlt || IGES_SPEZ_ART == 10) return 0;
  s->p1 = std::make_unique<PUNKT>();
  s->p2 = std::make_unique<PUNKT>();
  // Opposite planes may come in either order: w of 30, -5, -10, 5 gives the corners (-10, -5) and
  // (30, 5).
  s->p1->x = std::min(w[0], w[2]);
  s->p1->y = std::min(w[1], w[3]);
  s->p2->x = std::max(w[0], w[2]);
  s->p2->y = std::max(w[1], w[3]);
  return 0;
}

long cee270_hole_view(long row, IGES_VIEW* dest) {
  TrcScope trc("cee270");
  IGES_VIEW* s = view_satz(row);
  if (!s) {
    mfa100_meld_fehl("cee270", 370, 2);
    return -1;
  }
  if (s->name.empty()) cee191_search_view_name(row, nullptr);
  cee192_search_view_bounds(row);
  dest->reset();
  dest->copy(s);
  return 0;
}

long cee831_ezge_view_trmt(long view_row, long drawing_row, IGES_TRMT** out) {
  TrcScope trc("cee831");
  *out = nullptr;
  if (!gueltig(view_row) || IGES_ELEM_LIST[view_row].dirc_entr.type != 410) {
    mfa100_meld_fehl("cee831", 440, 1);
    return -1;
  }
  IGES_LIST& z = IGES_ELEM_LIST[view_row];
  IGES_VIEW* s = view_satz(view_row);
  if (!s) {
    mfa100_meld_fehl("cee831", 370, 2);
    return -1;
  }
  if (!s->trmt) {
    s->trmt = std::make_unique<IGES_TRMT>();
    s->trmt->ident = 1;
  }
  if (!z.trmt) {
    // The total matrix is kept in the row for later calls; a null result means identity.
    IGES_TRMT* t = nullptr;
    cee810_ezge_gsmt_trmt(view_row, &t);
    z.trmt.reset(t);
  }
  MATRIX& m = *s->trmt;
  if (!z.trmt || z.trmt->ident) {
    m.init();
    m.r11 = m.r22 = m.r33 = 1.0;
    // The identity mark must go, because the scale is about to change the diagonal.
    m.ident = 0;
  } else {
    m.copy(z.trmt.get());
  }
  // The record's matrix was set afresh above, so repeated calls do not scale it twice. The
  // translation is scaled too.
  for (double* v : {&m.r11, &m.r12, &m.r13, &m.r21, &m.r22, &m.r23, &m.r31, &m.r32, &m.r33, &m.t1, &m.t2, &m.t3})
    *v *= s->scale;
  // The drawing's origin goes into a separate copy, leaving the record's matrix free of it, and is
  // not scaled: t1 = 10, scale 0.5 and origin 100 give 105.
  auto t = std::make_unique<IGES_TRMT>();
  t->MATRIX::copy(&m);
  if (drawing_row >= 0 && gueltig(drawing_row)) {
    const auto* d = igs_recd_as<IGES_DRAW>(IGES_ELEM_LIST[drawing_row].elem.get());
    if (d && AKT_VIEW >= 0 && AKT_VIEW < d->view_anzl()) {
      t->t1 += d->view_orig[static_cast<std::size_t>(AKT_VIEW)].x;
      t->t2 += d->view_orig[static_cast<std::size_t>(AKT_VIEW)].y;
    }
  }
  *out = t.release();
  return 0;
}
