#include "outbound/dpe_flaeche.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/run_limits.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_hole_flaeche.h"

namespace {

bool iges_ausgabe() { return !(SYST_MODE & (0x4000 | 0x8000)); }
bool plus() { return (SYST_MODE & 0x10) != 0; }
bool b1() { return (SYST_MODE & 0x8) != 0; }

// The walk's son context for the time of one son walk; the previous one
// (an enclosing area's) comes back afterwards.
class SOHN_KONTEXT {
 public:
  SOHN_KONTEXT(DPE_ARBEIT& w, const STATUS* st, bool nur_holen)
      : w_(w), st_(w.sohn_status), e_(w.eintrag), h_(w.nur_holen) {
    w.sohn_status = st;
    w.nur_holen = nur_holen;
  }
  ~SOHN_KONTEXT() {
    w_.sohn_status = st_;
    w_.eintrag = e_;
    w_.nur_holen = h_;
  }
  SOHN_KONTEXT(const SOHN_KONTEXT&) = delete;
  SOHN_KONTEXT& operator=(const SOHN_KONTEXT&) = delete;

 private:
  DPE_ARBEIT& w_;
  const STATUS* st_;
  ELEM_SOEHNE* e_;
  bool h_;
};

int fetch_create(int row, int id, int type, DPE_ARBEIT& w) {
  for (const DPE_TYPE_ZEILE& t : dpe101_type_tabelle())
    if (t.type == type) return t.ezge(row, id, w);
  return -1;
}

int ausgabe_ergebnis(int r, const char* modul) { return dpe151_ausgabe_ergebnis(r, modul); }

// The rows whose son walk runs, for the time of one son walk.
class IN_ARBEIT {
 public:
  IN_ARBEIT(DPE_ARBEIT& w, int row) : w_(w) { w.in_arbeit.push_back(row); }
  ~IN_ARBEIT() { w_.in_arbeit.pop_back(); }
  IN_ARBEIT(const IN_ARBEIT&) = delete;
  IN_ARBEIT& operator=(const IN_ARBEIT&) = delete;

 private:
  DPE_ARBEIT& w_;
};

bool enthalten(const std::vector<int>& v, int row) { return std::find(v.begin(), v.end(), row) != v.end(); }

// A son that is one of the rows whose son walk runs closes a cycle: cut,
// reported once per row (warning 7460).
bool zyklus(int sohn, DPE_ARBEIT& w) {
  if (!enthalten(w.in_arbeit, sohn)) return false;
  if (!enthalten(w.zyklus_gemeldet, sohn)) {
    w.zyklus_gemeldet.push_back(sohn);
    FEHL_MELD_STRC.zahl = IGES_ELEM_LIST[sohn].velm_numm;
    mfa110_meld_warn("dpe150", 7460, 1);
    FEHL_MELD_STRC.clear();
  }
  return true;
}

// Warning 790 of a son that failed.
void nicht_umgesetzt(int typ) {
  FEHL_MELD_STRC.zahl = typ;
  mfa110_meld_warn("dpe150", 790, 1);
  FEHL_MELD_STRC.clear();
}

ELEM_SOEHNE eintrag_fuer(int row) { return dpe153_eintrag(row); }

// The curves of a contour written (or collected), then the contour itself.
int kontur_schreiben(int row, IGES_KONTUR& k, DPE_ARBEIT& w) {
  STATUS st;
  st.set(0, 1, 0, 0);
  std::vector<ELEM_SOEHNE> kinder;
  dpe010_ausgabe().kontur_anfang(row, k, IGES_ELEM_LIST[row].sohn_anzl);
  dpe150_ezge_sohn_elem(row, kinder, st, w);
  dpe010_ausgabe().kontur_ende(row);
  if (kinder.empty()) return -1;
  TrcScope trc("dpe700");
  return ausgabe_ergebnis(dpe010_ausgabe().kontur(row, k, kinder), "dpe700");
}

// The first contour above a son, or 0.
int kontur_ueber(int sohn) {
  for (const vatr_knot* v = IGES_ELEM_LIST[sohn].vatr_list; v; v = v->next)
    if (ldv010_zeile_gueltig(v->vatr) && IGES_ELEM_LIST[v->vatr].iges_type == 102) return v->vatr;
  return 0;
}

// A fetched boundary curve written, a line in the direction of its path
// (arcs, ellipses and splines keep their own direction). Status 'd' or 'e'.
void kurve_schreiben(ELEM_SOEHNE& e, bool umkehren) {
  IGES_LIST& z = IGES_ELEM_LIST[e.index];
  if (z.status == 'd') return;
  IGES_RECORD* rec = e.recd.get();
  const long id = z.velm_numm;
  int r = -1;
  if (auto* l = igs_recd_as<IGES_LINE>(rec)) {
    if (umkehren) std::swap(l->line.anfg, l->line.ende);
    r = dpe240_ezge_line(e.index, id, *l, SECT_ZEIL_STRC);
  } else if (auto* a = igs_recd_as<IGES_KRBG>(rec)) {
    r = dpe280_ezge_krbg(e.index, id, *a, SECT_ZEIL_STRC);
  } else if (auto* s = igs_recd_as<IGES_SPLI>(rec)) {
    r = dpe330_ezge_spli(e.index, id, *s, SECT_ZEIL_STRC);
  } else if (auto* p = igs_recd_as<IGES_PNKT>(rec)) {
    r = dpe200_ezge_pnkt(e.index, id, *p, SECT_ZEIL_STRC);
  } else if (auto* c = igs_recd_as<IGES_ELBG>(rec); c && e.trmt) {
    r = dpe105_ezge_elbg_mit_trmt(e.index, id, *c, *e.trmt, SECT_ZEIL_STRC);
  }
  const char st = dpe102_status_von(r);
  z.lstf_bits = chk001_in_vdais(e.index);
  EFFK_MODE |= z.lstf_bits;
  if (st == 'e') nicht_umgesetzt(z.iges_type);
  ldv701_setz_stat_flag(e.index, st == '\0' ? 'd' : st);
}

// A new contour row over one chain of the area's curves, written at once.
int kette_schreiben(const IGES_FLAECHE& f, const std::vector<ELEM_SOEHNE>& kurven, const DPE_KETTE& kette,
                    DPE_ARBEIT& w, std::vector<ELEM_SOEHNE>& mitglieder) {
  const int r = ldv125_get_next_free_index();
  if (r < 0) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = 102;
  z.form = 0;
  // No record position: the row has no record of its own, and the
  // positions of the table's rows stay ascending for the look-ups.
  z.dirc_entr.set("KONTUR  ");
  for (int pos : kette.glieder)
    if (ldv847_write_sohn_nosort(r, kurven[static_cast<size_t>(pos)].index) != 0) return -1;
  z.sohn_posi = z.sohn_list;
  IGES_KONTUR k;
  k.attr.set();
  k.attr.level = f.attr.level;
  k.attr.farb_numm = f.attr.farb_numm;
  k.attr.line_dick = f.attr.line_dick;
  k.attr.status.set(0, 1, 0, 0);
  const int e = kontur_schreiben(r, k, w);
  ldv701_setz_stat_flag(r, e == 0 ? 'd' : 'e');
  z.lstf_bits = chk001_in_vdais(r);
  EFFK_MODE |= z.lstf_bits;
  if (e == 0) mitglieder.push_back(eintrag_fuer(r));
  return 0;
}

// The member list of a sectioned area: the contours among its sons, the
// contours its curves belong to (each once, written when not yet), and new
// contours chained from the curves that belong to none. -1 when a new
// contour row cannot be made.
int dpe805_check_kontur(const IGES_FLAECHE& f, std::vector<ELEM_SOEHNE>& kinder, DPE_ARBEIT& w) {
  TrcScope trc("dpe805");
  std::vector<ELEM_SOEHNE> mitglieder, lose;
  std::unordered_set<int> gesehen;
  for (ELEM_SOEHNE& e : kinder) {
    const int typ = IGES_ELEM_LIST[e.index].iges_type;
    const int k = typ == 102 ? e.index : kontur_ueber(e.index);
    if (k == 0) {
      // Curves chain; another son written here (a text, copious data)
      // stays a standalone element of the drawing.
      if (e.recd) lose.push_back(std::move(e));
      continue;
    }
    if (!gesehen.insert(k).second) continue;
    IGES_LIST& z = IGES_ELEM_LIST[k];
    if (z.status != 'd') {
      // The contour's son walk writes its curves (or collects those
      // written).
      const int r = dpe700_ezge_kontur(k, z.velm_numm, w);
      ldv701_setz_stat_flag(k, r == 0 ? 'd' : 'e');
      z.lstf_bits = chk001_in_vdais(k);
      EFFK_MODE |= z.lstf_bits;
      if (r != 0) continue;
    }
    mitglieder.push_back(eintrag_fuer(k));
  }
  if (!lose.empty()) {
    TrcScope trc800("dpe800");
    std::vector<DPE_KANTE> kanten(lose.size());
    for (size_t i = 0; i < lose.size(); ++i)
      if (!dpe801_kante_von(lose[i], &kanten[i]) && IGES_TEST_ART > 4)
        std::printf("dpe800 : Konturelementdaten unbekannt !!\n");
    const std::vector<DPE_KETTE> ketten = dpe800_sort_sohn_liste(kanten);
    for (const DPE_KETTE& kette : ketten) {
      if (!kette.geschlossen) {
        FEHL_MELD_STRC.zahl = static_cast<int>(kette.glieder.size());
        mfa110_meld_warn("dpe800", 7207, 1);
        FEHL_MELD_STRC.clear();
      }
      // The chain's curves are written as one contour (the kit collects
      // them into one boundary loop).
      IGES_KONTUR schleife;
      dpe010_ausgabe().kontur_anfang(0, schleife, static_cast<int>(kette.glieder.size()));
      for (std::size_t i = 0; i < kette.glieder.size(); ++i)
        kurve_schreiben(lose[static_cast<std::size_t>(kette.glieder[i])], kette.umgekehrt[i] != 0);
      dpe010_ausgabe().kontur_ende(0);
      if (kette_schreiben(f, lose, kette, w, mitglieder) != 0) return -1;
    }
  }
  kinder = std::move(mitglieder);
  return 0;
}

int dpe421_ezge_depd_flch(int row, IGES_FLAECHE& f, const std::vector<ELEM_SOEHNE>& kinder) {
  TrcScope trc("dpe421");
  return ausgabe_ergebnis(dpe010_ausgabe().flaeche(row, f, kinder), "dpe421");
}

}  // namespace

int dpe151_ausgabe_ergebnis(int r, const char* modul) {
  if (r == DPE_FEHLT) {
    mfa110_meld_warn(modul, 7203, 1);
    return -99;
  }
  return (r == 0 || r == -88 || r == -99) ? r : -1;
}

ELEM_SOEHNE dpe153_eintrag(int row) {
  ELEM_SOEHNE e;
  e.index = row;
  e.type = IGES_ELEM_LIST[row].iges_type;
  e.de_ptr = IGES_ELEM_LIST[row].dirc_entr.seq1;
  return e;
}

int dpe_vorf_flch_kont(long row) {
  std::vector<int> offen{static_cast<int>(row)};
  std::unordered_set<int> gesehen{static_cast<int>(row)};
  while (!offen.empty()) {
    const int r = offen.back();
    offen.pop_back();
    for (const vatr_knot* v = IGES_ELEM_LIST[r].vatr_list; v; v = v->next) {
      if (!ldv010_zeile_gueltig(v->vatr) || !gesehen.insert(v->vatr).second) continue;
      const int typ = IGES_ELEM_LIST[v->vatr].iges_type;
      if (typ == 230 || typ == 102) return 1;
      offen.push_back(v->vatr);
    }
  }
  return 0;
}

int dpe_blank_sohn_ausgeben(long vater, char blank) {
  if (IGES_BLAN_ART || blank != 1) return 1;
  if (!ldv010_zeile_gueltig(vater)) return 0;
  const int typ = IGES_ELEM_LIST[vater].iges_type;
  return typ == 230 || typ == 102 ? 1 : dpe_vorf_flch_kont(vater);
}

bool dpe152_aufloesen(int sohn, int typ) {
  if (typ == 308) return !plus();
  if (typ == 402 && EDX_INPUT_MODE && igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[sohn].elem.get())) return false;
  if (typ == 402 || (typ == 408 && !plus())) return iges_ausgabe();
  return false;
}

namespace {

// A son with sons of its own met deeper than the walks follow: left waiting,
// so that the walk writes it later outside the structure holding it
// (warning 1121, on the console the first time).
bool zu_tief(int sohn, DPE_ARBEIT& w) {
  if (static_cast<int>(w.in_arbeit.size()) < kMaxNesting || !IGES_ELEM_LIST[sohn].sohn_list) return false;
  const int werte[2] = {kMaxNesting, IGES_ELEM_LIST[sohn].velm_numm};
  mfa126_iges_meld("dpe150", 1121, w.zu_tief_gemeldet++ == 0 ? 2 : 1, 2, 2, werte, 0, nullptr, nullptr,
                   MELD_POSI{0, 0, 0, 0});
  return true;
}

// The son walk; `aufgeloest` holds the rows whose members joined this
// list already, so that a row met again adds nothing and costs nothing.
int sohn_walk(long vater, std::vector<ELEM_SOEHNE>& kinder, const STATUS& status, DPE_ARBEIT& w, bool nur_holen,
              std::unordered_set<int>& aufgeloest) {
  TrcScope trc("dpe150");
  SOHN_KONTEXT kontext(w, &status, nur_holen);
  IN_ARBEIT lauf(w, static_cast<int>(vater));
  IGES_ELEM_LIST[vater].sohn_posi = IGES_ELEM_LIST[vater].sohn_list;
  int ergebnis = 0, id = 0, typ = 0, sohn = 0;
  while (ldv011_hole_next_abhg(static_cast<int>(vater), &id, &typ, &sohn) == 0) {
    if (zyklus(sohn, w)) continue;
    // Rows are reached by index: a creator may add rows.
    const char vorher = IGES_ELEM_LIST[sohn].status;
    if (vorher == 'e' || vorher == 'o' || vorher == 'v') continue;
    const bool aufloesen = dpe152_aufloesen(sohn, typ);
    if ((vorher == 'c' || vorher == 'd') && !(aufloesen && typ == 308)) {
      // In IGES only an entity that has a directory entry is a member.
      if (!iges_ausgabe() || IGES_ELEM_LIST[sohn].dirc_entr.seq1 > 0) kinder.push_back(eintrag_fuer(sohn));
      continue;
    }
    if (zu_tief(sohn, w)) continue;
    if (aufloesen) {
      // Its members are members of this father; the row itself is not
      // written (a definition is done once an instance has taken it).
      if (!aufgeloest.insert(sohn).second) continue;
      ldv701_setz_stat_flag(sohn, typ == 308 ? 'd' : 'i');
      if (sohn_walk(sohn, kinder, status, w, nur_holen, aufgeloest) != 0) ergebnis = -1;
      continue;
    }
    if (typ == 230 && !plus() && !b1()) {
      // No areas at this level: their parts stand for them.
      if (IGES_TEST_ART > 4)
        std::printf("-> dpe150 : Fläche (Index:%d, ID:%d) wird ignoriert (Leistungsstufenfehler)\n", sohn, id);
      ldv701_setz_stat_flag(sohn, 'd');
      if (sohn_walk(sohn, kinder, status, w, nur_holen, aufgeloest) != 0) ergebnis = -1;
      continue;
    }
    IGES_ELEM_LIST[sohn].dirc_entr.set();
    ELEM_SOEHNE e;
    e.index = sohn;
    e.type = typ;
    w.eintrag = &e;
    const int r = fetch_create(sohn, id, typ, w);
    w.eintrag = nullptr;
    if (r == -77 && nur_holen && e.recd) {
      // Fetched only: written once the chaining has oriented it.
      kinder.push_back(std::move(e));
      continue;
    }
    IGES_LIST& n = IGES_ELEM_LIST[sohn];
    n.lstf_bits = chk001_in_vdais(sohn);
    EFFK_MODE |= n.lstf_bits;
    const char st = (r == -10) ? 'd' : dpe102_status_von(r);
    if (st == 'd' || st == 'c') {
      e.de_ptr = n.dirc_entr.seq1;
      // A substitute without a directory entry of its own adds no member.
      if (!iges_ausgabe() || e.de_ptr > 0) kinder.push_back(std::move(e));
    } else if (st == 'e') {
      nicht_umgesetzt(typ);
    }
    if (st != '\0') ldv701_setz_stat_flag(sohn, st);
  }
  return ergebnis;
}

}  // namespace

int dpe150_ezge_sohn_elem(long vater, std::vector<ELEM_SOEHNE>& kinder, const STATUS& status, DPE_ARBEIT& w,
                          bool nur_holen) {
  std::unordered_set<int> aufgeloest;
  return sohn_walk(vater, kinder, status, w, nur_holen, aufgeloest);
}

int dpe700_ezge_kontur(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe700");
  IGES_KONTUR k;
  dpe_attr_vorbelegen(k, w);
  k.attr.line_form = 0;
  if (const int r = hse700_hole_kontur_daten(row, IGES_ELEM_LIST[row].velm_numm, &k); r != 0) return r;
  return kontur_schreiben(row, k, w);
}

int dpe410_ezge_flch(int row, int id, DPE_ARBEIT& w) {
  if (plus()) return dpe420_ezge_plus_flch(row, id, w);
  if (b1()) return dpe400_ezge_flch(row, id, w);
  if (IGES_TEST_ART > 4) std::printf("-> dpe100 : Fläche (Index:%d, ID:%d) wird ignoriert (Leistungsstufenfehler)\n", row, id);
  return -99;
}

int dpe420_ezge_plus_flch(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe420");
  IGES_FLAECHE f;
  dpe_attr_vorbelegen(f, w);
  if (const int r = hse400_hole_flch_datn(row, IGES_ELEM_LIST[row].velm_numm, &f); r != 0 && r != -77) return r;
  STATUS st;
  st.set(0, 1, 0, 0);
  std::vector<ELEM_SOEHNE> kinder;
  DPE_AUSGABE& aus = dpe010_ausgabe();
  // An IGES sectioned area points to contours only; the kit's hatch has a
  // loop per contour. Curves of no contour are chained into new ones.
  const bool ketten = iges_ausgabe() || aus.flaeche_ketten();
  aus.flaeche_anfang(row, f);
  dpe150_ezge_sohn_elem(row, kinder, st, w, ketten);
  int r = kinder.empty() ? -1 : 0;
  if (r == 0 && ketten && dpe805_check_kontur(f, kinder, w) != 0) r = -1;
  if (kinder.empty()) r = -1;
  aus.flaeche_ende(row, f);
  if (r != 0) return r;
  return dpe421_ezge_depd_flch(row, f, kinder);
}

int dpe400_ezge_flch(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe400");
  IGES_FLAECHE f;
  dpe_attr_vorbelegen(f, w);
  IGES_SBFG g;
  g.attr = f.attr;
  g.zusa_ptr.clear();
  if (const int r = hse400_hole_flch_datn(row, IGES_ELEM_LIST[row].velm_numm, &f); r != 0 && r != -77) return r;
  g.pnkt = f.srff_pnkt;
  STATUS st;
  st.set(0, 2, 0, 0);
  std::vector<ELEM_SOEHNE> kinder;
  dpe150_ezge_sohn_elem(row, kinder, st, w);
  if (kinder.empty()) return -1;
  g.attr.status.hierarchy = f.attr.status.hierarchy;
  g.attr.level = f.attr.level;
  g.attr.line_dick = f.attr.line_dick;
  g.attr.farb_numm = f.attr.farb_numm;
  const int r = ausgabe_ergebnis(dpe010_ausgabe().grup(row, g, kinder), "dpe400");
  return r == 0 ? -88 : r;
}

bool dpe801_kante_von(const ELEM_SOEHNE& e, DPE_KANTE* k) {
  const IGES_RECORD* rec = e.recd.get();
  if (!rec) {
    *k = DPE_KANTE{};
    return false;
  }
  if (const auto* l = igs_recd_as<IGES_LINE>(rec)) {
    *k = {l->line.anfg, l->line.ende};
  } else if (const auto* a = igs_recd_as<IGES_KRBG>(rec)) {
    *k = {a->krbg.anfg, a->krbg.ende};
  } else if (const auto* s = igs_recd_as<IGES_SPLI>(rec)) {
    *k = {s->anfg, s->ende};
  } else if (const auto* p = igs_recd_as<IGES_PNKT>(rec)) {
    *k = {p->pnkt, p->pnkt, true};
  } else if (const auto* c = igs_recd_as<IGES_ELBG>(rec)) {
    *k = {c->anfg, c->ende};
    if (e.trmt) {
      k->anfg.transform(e.trmt.get());
      k->ende.transform(e.trmt.get());
    }
  } else {
    *k = DPE_KANTE{};
    return false;
  }
  return true;
}
