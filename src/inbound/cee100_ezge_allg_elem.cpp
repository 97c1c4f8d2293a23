/*
 * Drives the conversion of the whole entity table. For each view a fetch pass fills a shared child
 * list, a create pass turns it into elements and the view is written; the children of the drawing
 * itself follow after its views. Without view handling one such pair of passes covers the table.
 * The current view, its transformation and the row statuses are global state that the passes read,
 * so they are set before each view and put back after it. A failing pass does not stop the run;
 * its result is kept and returned at the end.
 */
#include "inbound/cee100_ezge_allg_elem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/grosse_seiten.h"
#include "driver/mfa_meld.h"
#include "driver/stt_hooks.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/ldv_walk.h"
#include "igesmodel/sta_report.h"
#include "igesmodel/sta_statistik.h"
#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "inbound/cee680_utbi.h"
#include "inbound/cee_lauf.h"
#include "inbound/cee_view.h"
#include "inbound/utbi_liste.h"
#include "qxl/ses_frame.h"
#include "qxl/ses_view.h"
#include "qxl/ses_world.h"

// The pointer stays null until cee002_verbinde_schritte sets it, and mit_views tests it before the
// call.
CeeSpaeter CEE_SPAETER;

namespace {

struct Lauf {
  std::vector<ELEM_SOEHNE> kinder;
  // Number of entries in use at the front of kinder; the vector itself may be longer.
  long anzl = 0;
  long ergebnis = 0;
  // The first pass that fails gives the result.
  void merke(long r) {
    if (ergebnis == 0 && r != 0) ergebnis = r;
  }
};

void meld_am_drawing(int number, int dest, int kind, long row) {
  const DIRC_ENTR& d = IGES_ELEM_LIST[row].dirc_entr;
  mfa126_iges_meld("cee100", number, dest, kind, 0, nullptr, 0, nullptr, nullptr, MELD_POSI{d.type, d.parm_ptr, 0, 3});
}

void statistik(const IGES_VIEW& view) {
  iges_statistic st;
  sta100_init_statistik(&st);
  sta151_elem_statistik(&st, DTEI_NAME_STRC.enty.name.c_str());
  if (IGES_STAT_PROT) sta515_print_elementstatistik(stdout, view.name.c_str(), &st);
  if (DTEI_NAME_STRC.prot.fp) sta515_print_elementstatistik(DTEI_NAME_STRC.prot.fp, view.name.c_str(), &st);
  // Only counters go into the run's record, not the type list, so freeing the local list
  // afterwards leaves no dangling nodes in STATISTIK.
  sta101_add_statistik(&STATISTIK, &st);
  sta154_free_statistik(&st);
}

void ein_view(Lauf& l, const DRAW_LIST& draw, int pos, int& umgesetzt, ElemIds& ids) {
  const long view_row = draw.views[static_cast<std::size_t>(pos)].row;
  // Table rows count from 1; a view that points outside the table is left out without a message.
  if (view_row <= 0 || view_row > IGES_ELEM_ANZ) return;
  if (IGES_UBIS_ART == 2) {
    UTBI_LISTE.clear();
    UTBI_ANZ = 0;
  }
  IGES_SET_DONE = 0;
  ldv251_setz_done(draw.row, 'i');
  IGES_SET_DONE = 1;
  VIEW_INDEX = view_row;
  AKT_VIEW = pos;
  const auto* satz = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[view_row].elem.get());
  // A view without a record gets number 0. A view filter cannot select it, because the value 0
  // switches the filter off.
  NUMBER_AKT_VIEW = satz ? satz->numm : 0;
  if (l.anzl) {
    ldv155_reset_sohn_liste(l.kinder, static_cast<int>(l.anzl));
    l.anzl = 0;
  }
  ids.clear();
  IGES_VIEW view;
  cee270_hole_view(view_row, &view);

  bool welt = false;
  IGES_TRMT* t = nullptr;
  if (IGES_WORLD_ART == 1 && std::fabs(view.scale - 1.0) > ALLG_SYST_EPSL) {
    VEKTOR origin;
    const auto* d = igs_recd_as<IGES_DRAW>(IGES_ELEM_LIST[draw.row].elem.get());
    if (d && pos < d->view_anzl()) origin = d->view_orig[static_cast<std::size_t>(pos)];
    ses101_create_new_world(view.scale, &origin);
    welt = true;
    auto* vs = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[view_row].elem.get());
    const double merk = vs ? vs->scale : 1.0;
    // The scale has already gone into the new world, so the record shows 1.0 while the
    // transformation is built and gets its value back afterwards. The copy in view keeps the real
    // scale.
    if (vs) vs->scale = 1.0;
    cee831_ezge_view_trmt(view_row, -1, &t);
    if (vs) vs->scale = merk;
  } else {
    cee831_ezge_view_trmt(view_row, draw.row, &t);
  }
  // AKT_VIEW_TRMT owns the transformation from here on; t is only borrowed and must not be used
  // after the reset at the end of the view.
  AKT_VIEW_TRMT.reset(t);

  // The filter is applied after the world and the transformation are set up, so this early exit
  // has to undo both just as the normal end does.
  if (IGES_VIEW_NUM != 0 && IGES_VIEW_NUM != NUMBER_AKT_VIEW) {
    ldv701_setz_stat_flag(static_cast<int>(view_row), 'i');
    if (welt) ses102_reset_original_world();
    AKT_VIEW_TRMT.reset();
    return;
  }
  ++umgesetzt;
  if (IGES_TEST_ART >= 1) {
    if (!view.name.empty())
      std::printf("-> cee100 : Begin of %d. View (Nr.: %ld), Name : %s\n", umgesetzt, NUMBER_AKT_VIEW, view.name.c_str());
    else
      std::printf("-> cee100 : Begin of %d. View (Nr.: %ld)\n", umgesetzt, NUMBER_AKT_VIEW);
  }
  l.merke(cee150_hole_sohn_elem(0, t, nullptr, nullptr, 0, l.kinder, l.anzl));
  // The create pass runs on whatever was fetched, even when the fetch pass reported a failure.
  if (l.anzl) l.merke(cee160_ezge_sohn_elem(0, t, nullptr, l.kinder, l.anzl, &ids, true));
  ses270_ezge_view(view_row, &view, t, ids.ids.data(), ids.count(), &ids);
  ldv251_setz_done(static_cast<int>(view_row), 'd');
  if (welt) ses102_reset_original_world();
  statistik(view);
  // The state is prepared again only when another view of this drawing follows. The mark one past
  // KNOT_ANZL is what cee150_hole_sohn_elem tests to see that the stage of the definitions is
  // through.
  if (pos + 1 < draw.view_anzl) {
    ldv201_set_stat_all('w');
    cee682_attr_zeilen_fertig();
    ldv061_init_merk_posi();
    SBFG_MERK_POSI = KNOT_ANZL + 1;
  }
  if (IGES_TEST_ART >= 1) std::printf("-> cee100 : End   of %d. View (Nr.: %ld)\n", umgesetzt, NUMBER_AKT_VIEW);
  AKT_VIEW_TRMT.reset();
}

void mit_views(Lauf& l) {
  ElemIds ids(20);
  long gesamt = 0;
  for (int d = 0; d < DRAW_ANZ && d < static_cast<int>(LISTE_DRAW.size()); ++d) {
    gesamt += LISTE_DRAW[static_cast<std::size_t>(d)].view_anzl;
    if (IGES_UBIS_ART != 2 && CEE_SPAETER.cee180_ezge_sohn_utbi)
      CEE_SPAETER.cee180_ezge_sohn_utbi(LISTE_DRAW[static_cast<std::size_t>(d)].row);
  }
  // The total grows with the number of views: 500 with three views becomes 1500. With no views it
  // is left alone, since the product would be 0.
  if (gesamt != 0) IGES_GESA_ANZ = static_cast<int>(IGES_GESA_ANZ * gesamt);
  cee185_alle_utbi();
  for (int d = 0; d < DRAW_ANZ && d < static_cast<int>(LISTE_DRAW.size()); ++d) {
    const DRAW_LIST& draw = LISTE_DRAW[static_cast<std::size_t>(d)];
    if (IGES_TEST_ART >= 1) std::printf("-> cee100 : Begin of %d. Drawing (Number of Drawings : %d)\n", d + 1, DRAW_ANZ);
    if (draw.row <= 0 || draw.row > IGES_ELEM_ANZ) continue;
    if (draw.view_anzl == 0) meld_am_drawing(435, 2, 1, draw.row);
    int umgesetzt = 0;
    for (int v = 0; v < draw.view_anzl && v < static_cast<int>(draw.views.size()); ++v) ein_view(l, draw, v, umgesetzt, ids);
    // Each view marked the drawing row 'i'; that mark is replaced before the drawing's own
    // children are fetched.
    ldv251_setz_done(draw.row, 'w');
    VIEW_INDEX = 0;
    NUMBER_AKT_VIEW = -99;
    l.merke(cee150_hole_sohn_elem(draw.row, nullptr, nullptr, nullptr, 0, l.kinder, l.anzl));
    ElemIds keine;
    if (l.anzl) l.merke(cee160_ezge_sohn_elem(draw.row, nullptr, nullptr, l.kinder, l.anzl, &keine, true));
    ldv701_setz_stat_flag(draw.row, 'd');
    if (IGES_TEST_ART >= 1) std::printf("-> cee100 : End   of %d. Drawing (Number of Drawings : %d)\n", d + 1, DRAW_ANZ);
  }
}

void ohne_views(Lauf& l) {
  // Views that are present but not used are reported once, with the reason. When the first drawing
  // of kit or DXF input has no views, neither condition holds and no message appears.
  if (VIEW_VORH && IGES_VIEW_ART <= 0) {
    mfa126_iges_meld("cee100", 445, 2, 2, 0, nullptr, 0, nullptr, nullptr, MELD_POSI{});
    if (IGES_TEST_ART >= 1)
      std::printf("-> cee100 : Viewbehandlung ausgeschaltet\n,            es werden alle Drawings/Views ignoriert !\n");
  } else if (VIEW_VORH && DRAW_ANZ == 0) {
    mfa126_iges_meld("cee100", 436, 2, 2, 0, nullptr, 0, nullptr, nullptr, MELD_POSI{});
    if (IGES_TEST_ART >= 1)
      std::printf("-> cee100 : Kein Drawing in der IGES-Datei\n,            es werden alle Views ignoriert !\n");
  }
  l.anzl = 0;
  l.merke(cee150_hole_sohn_elem(0, nullptr, nullptr, nullptr, 0, l.kinder, l.anzl));
  ElemIds keine;
  if (l.anzl) l.merke(cee160_ezge_sohn_elem(0, nullptr, nullptr, l.kinder, l.anzl, &keine, true));
}

}  // namespace

long cee100_ezge_allg_elem() {
  TrcScope trc("cee100");
  UTBI_LISTE.clear();
  UTBI_ANZ = 0;
  cee001_lauf_init();
  IGES_SET_DONE = 1;
  Lauf l;
  try {
    // Room for every row of the drawing, taken once: the walk's list of the
    // independent rows then never moves.
    l.kinder.reserve(static_cast<std::size_t>(std::max(KNOT_ANZL, 49)) + 1);
    grs_hinweis(l.kinder.data(), l.kinder.capacity() * sizeof(ELEM_SOEHNE));
    l.kinder.resize(50);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee100", 370, 2);
    return -1;
  }
  // Input whose first drawing has no view (kit input, and release 12 DXF
  // files, whose TABLES section makes a drawing without viewports) is
  // converted as one model without view handling.
  const bool eigene_views_noetig = TOOLKIT_MODE || (SYST_MODE & MODE_DXF);
  // The order of the tests matters: LISTE_DRAW[0] is read only after the list is known not to be
  // empty.
  const bool views = IGES_VIEW_ART > 0 && DRAW_ANZ != 0 && !LISTE_DRAW.empty() &&
                     (!eigene_views_noetig || LISTE_DRAW[0].view_anzl > 0);
  if (views)
    mit_views(l);
  else
    ohne_views(l);
  // Resets the full length of the list, not just the l.anzl entries in use.
  ldv155_reset_sohn_liste(l.kinder, static_cast<int>(l.kinder.size()));
  // A drawing stopped as too large gets no closing lines: the file does not
  // pass for a complete one.
  if (LDV_STATE.zu_gross) return -1;
  ses820_bild_drst();
  return l.ergebnis;
}

void cee002_verbinde_schritte(SttHooks& h) {
  h.cee100_ezge_allg_elem = [] { return static_cast<int>(cee100_ezge_allg_elem()); };
  CEE_SPAETER.cee180_ezge_sohn_utbi = cee180_ezge_sohn_utbi;
}
