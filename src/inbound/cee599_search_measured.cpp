/*
 * Finds the arc that a radius or diameter dimension measures and enters it as the dimension's only
 * measured element. Candidates are the arcs of the current view that have the same father as the
 * dimension; they are gathered once and kept until the table or the view changes. An arc whose
 * centre and radius agree wins over one that only passes the point-on-arc test, and within each
 * level the lowest row wins. A chosen arc without a single written element is written on the spot,
 * and its element numbers are stored in its row.
 */
#include "inbound/cee599_search_measured.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/egr_vec.h"
#include "driver/grosse_seiten.h"
#include "igesmodel/ldv_table.h"
#include "inbound/cee200_hole_simple.h"
#include "inbound/cee_lauf.h"
#include "inbound/cee_view.h"
#include "qxl/ses_line.h"

namespace {

struct Kandidat {
  long row = 0;
  KREISBOGEN bogen;  // as read
};

// The arcs of the current view by their father (0: arcs without one),
// gathered once per view in row order.
struct Kandidaten {
  // These four values are the key of the gathered arcs; a change in one of them makes the next
  // lookup gather anew.
  const void* tabelle = nullptr;
  long anzl = -1;
  long view_index = -1;
  long view_number = -1;
  std::unordered_map<long, std::vector<Kandidat>> nach_vater;
};

Kandidaten& kandidaten() {
  static Kandidaten k;
  return k;
}

long vater(long row) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  return z.vatr_list ? z.vatr_list->vatr : 0;
}

// The arc of a row as read: the slot's record, else parsed through the
// fetcher (the row's status is left alone).
bool lies_bogen(long row, KREISBOGEN& out) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  if (const auto* k = igs_recd_as<IGES_KRBG>(z.elem.get())) {
    out.cp(&k->krbg);
    return true;
  }
  // The entry is local and dropped on return; only the arc's geometry is copied out.
  ELEM_SOEHNE e;
  FetchArgs a;
  a.row = row;
  a.entry = &e;
  if (cee280_hole_krbg(a) != 0) return false;
  const auto* k = igs_recd_as<IGES_KRBG>(e.recd.get());
  if (!k) return false;
  out.cp(&k->krbg);
  return true;
}

// The returned list belongs to the cache and is valid only until the next gathering or
// cee598_vergiss_kandidaten. Null means that the father has no arcs in this view.
const std::vector<Kandidat>* kandidaten_von(long father) {
  Kandidaten& k = kandidaten();
  if (k.tabelle != static_cast<const void*>(&IGES_ELEM_LIST[0]) || k.anzl != IGES_ELEM_ANZ ||
      k.view_index != VIEW_INDEX || k.view_number != NUMBER_AKT_VIEW) {
    k.nach_vater.clear();
    k.tabelle = &IGES_ELEM_LIST[0];
    k.anzl = IGES_ELEM_ANZ;
    k.view_index = VIEW_INDEX;
    k.view_number = NUMBER_AKT_VIEW;
    for (long r = 1; r <= IGES_ELEM_ANZ; ++r) {
      if (IGES_ELEM_LIST[r].iges_type != 100) continue;
      if (cee190_check_elem_in_view(r, NUMBER_AKT_VIEW) != 0) continue;
      Kandidat c;
      c.row = r;
      if (!lies_bogen(r, c.bogen)) continue;
      k.nach_vater[vater(r)].push_back(c);
    }
  }
  const auto it = k.nach_vater.find(father);
  return it == k.nach_vater.end() ? nullptr : &it->second;
}

PUNKT placed(PUNKT p, const MATRIX* m) {
  p.transform(m);
  return p;
}

}  // namespace

void cee598_vergiss_kandidaten() {
  Kandidaten& k = kandidaten();
  k.nach_vater.clear();
  // A null table address can match no real table, which forces a new gathering. Without this, a
  // new table at the same address with the same row count would pass for the old one.
  k.tabelle = nullptr;
  k.anzl = -1;
}

int cee599_search_measured_ele(long row, IGES_MASS* dim, IGES_TRMT* outer, IGES_TRMT* m) {
  TrcScope trc("cee599");
  if (!dim || row <= 0 || row > IGES_ELEM_ANZ) return -1;
  PUNKT* centre = nullptr;
  PUNKT p;
  if (IGES_RAMA* r = dim->rama(); r && dim->kind == 222) {
    centre = &r->mitt;
    p = r->pick;
  } else if (IGES_DUMA* d = dim->duma(); d && dim->kind == 206) {
    centre = &d->mitt;
    p = d->p1;
  } else {
    return -1;
  }
  MATRIX mm;
  mm.copy(nullptr);
  if (outer && m) {
    mm.multi(outer, m);
  } else if (outer || m) {
    mm.copy(outer ? outer : m);
  }
  const PUNKT c = *centre;
  const PUNKT cp = placed(c, &mm), pp = placed(p, &mm);
  // Cleared before the search, so that every later failure leaves the dimension marked as having
  // no measured arc.
  dim->geom_found = 0;
  const double tau = ALLG_SYST_EPSL * 10.0;
  const std::vector<Kandidat>* liste = kandidaten_von(vater(row));
  const Kandidat* erster = nullptr;
  const Kandidat* zweiter = nullptr;
  long n1 = 0, n2 = 0;
  if (liste) {
    for (const Kandidat& k : *liste) {
      const IGES_LIST& z = IGES_ELEM_LIST[k.row];
      const bool geschrieben = z.velm_anzl == 1 && z.velm_numm_feld;
      KREISBOGEN b = k.bogen;
      PUNKT cc = c, pc = p;
      // An arc already written is compared in placed coordinates: its own transformation first,
      // then the outer one, against the placed dimension points. An unwritten arc is compared as
      // read, against the dimension's points as read. Both sides must be in the same state or
      // equal arcs would not meet.
      if (geschrieben) {
        b.mitt.transform(z.trmt.get());
        b.anfg.transform(z.trmt.get());
        b.ende.transform(z.trmt.get());
        if (outer) {
          b.mitt.transform(outer);
          b.anfg.transform(outer);
          b.ende.transform(outer);
        }
        cc = cp;
        pc = pp;
      }
      const double radius = k.bogen.mitt.dist(&k.bogen.anfg);
      // Level 1 needs equal centres and the dimension's point at radius distance. An arc about
      // (0,0) starting at (5,0) has radius 5; a dimension with the same centre and point (3,4)
      // matches, even if that point lies outside the arc's span.
      if (cc.dist(&b.mitt) <= tau && std::fabs(pc.dist(&cc) - radius) <= tau) {
        ++n1;
        if (!erster) erster = &k;
      } else if (egr975_VEC_tst_cir_pnt(&b.anfg, &b.ende, &b.mitt, &pc)) {
        ++n2;
        if (!zweiter) zweiter = &k;
      }
    }
  }
  if (IGES_TEST_ART >= 5) {
    std::printf("cee599 : Suchen Level 1, Anzahl gefundener Kreis(-boegen) fuer Radienmass : %ld\n", n1);
    std::printf("         Suchen Level 2, Anzahl gefundener Kreis(-boegen) fuer Radienmass : %ld\n", n2);
  }
  const Kandidat* wahl = erster ? erster : zweiter;
  if (!wahl) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[wahl->row];
  int result = 0;
  ELEM_SOEHNE e;
  e.index = static_cast<std::int32_t>(wahl->row);
  e.type = 100;
  e.form = z.form;
  if (z.velm_anzl == 1 && z.velm_numm_feld) {
    e.numm.push_back(z.velm_numm_feld[0]);
  } else {
    // The arc is fetched again because the cache keeps geometry only, while writing also needs its
    // attributes and its own transformation, which is applied before the dimension's placement.
    IGES_KRBG bogen;
    ELEM_SOEHNE hol;
    FetchArgs fa;
    fa.row = wahl->row;
    fa.entry = &hol;
    if (cee280_hole_krbg(fa) != 0) return -1;
    if (const auto* k = igs_recd_as<IGES_KRBG>(hol.recd.get())) bogen.copy(k);
    IGES_TRMT platz;
    platz.copy(nullptr);
    if (const IGES_TRMT* t = hol.matrix(); t && !t->ident)
      platz.MATRIX::multi(&mm, t);
    else
      platz.MATRIX::copy(&mm);
    ElemIds puffer(1);
    result = ses280_ezge_velm_krbg(wahl->row, &bogen, &platz, &puffer);
    ldv700_setz_stat_return(static_cast<int>(wahl->row), result, "cee599");
    // The status is already set at this point, but the dimension's measured list is still
    // untouched.
    if (result != 0) return result;
    z.velm_anzl = static_cast<std::int32_t>(puffer.count());
    // At least one place is requested, even when the writer reported no number.
    z.velm_numm_feld = grs_zahlen(static_cast<std::size_t>(puffer.count() > 0 ? puffer.count() : 1));
    for (long i = 0; i < puffer.count(); ++i) {
      z.velm_numm_feld[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(puffer.ids[static_cast<std::size_t>(i)]);
      e.numm.push_back(static_cast<std::int32_t>(puffer.ids[static_cast<std::size_t>(i)]));
    }
  }
  dim->geom.clear();
  dim->geom.push_back(std::move(e));
  dim->geom_found = 1;
  // A level 2 arc need not share the dimension's centre, so the dimension takes over the arc's
  // centre, placed by the arc's own transformation.
  if (!erster) *centre = placed(wahl->bogen.mitt, z.trmt.get());
  return result;
}
