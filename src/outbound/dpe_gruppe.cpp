/*
 * Writes groups, symbols with their definitions, layers and general labels. A creator for a
 * structure fetches its record, lets a son walk write or collect the members, and hands the
 * finished list to the run's output. Level PLUS decides whether a group gets a name and a point,
 * and whether a symbol becomes an instance of a definition or a plain group. The creators share
 * the group counter of the run and the list of definitions already written, which lets later
 * instances of a symbol reuse one definition.
 */
#include "outbound/dpe_gruppe.h"

#include <memory>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/utbi_liste.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_flaeche.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_hole_gruppe.h"

namespace {

// True when neither of the two mode bits is set. Steps that depend on directory-entry pointers ask
// this first, as only IGES members are held to a pointer above 0.
bool iges_ausgabe() { return !(SYST_MODE & (0x4000 | 0x8000)); }
bool plus() { return (SYST_MODE & 0x10) != 0; }
// Both lower bits are needed together, or the PLUS bit alone: 0xC and 0x10 pass, 0x8 does not.
bool g1_b1_oder_plus() { return ((SYST_MODE & 0x4) && (SYST_MODE & 0x8)) || plus(); }

long satz_posi(int row) { return IGES_ELEM_LIST[row].velm_numm; }

// Level bits and status of a row a creator added.
void neue_zeile_fertig(int row, int r) {
  // Only 0 counts as written: a -88 or -99 also ends 'e', which dpe640 later reads back from the
  // status.
  ldv701_setz_stat_flag(row, r == 0 ? 'd' : 'e');
  IGES_ELEM_LIST[row].lstf_bits = chk001_in_vdais(row);
  EFFK_MODE |= IGES_ELEM_LIST[row].lstf_bits;
}

// A new row of a type, form and label; -1 when the table cannot grow.
int neue_zeile(int type, int form, const char* label) {
  const int r = ldv125_get_next_free_index();
  if (r < 0) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = type;
  z.form = form;
  z.dirc_entr.set(label);
  return r;
}

ELEM_SOEHNE eintrag(int row) { return dpe153_eintrag(row); }

void gruppen_fehler(const char* modul) {
  mfa100_meld_fehl(modul, 510, 0);
}

// The second byte is the IGES subordinate switch: 2 for members of a group, 1 for members of a
// definition.
STATUS glieder_status(int sub) {
  STATUS st;
  st.set(0, sub, 0, 0);
  return st;
}

// The group record of a row, fetched; error 510 on failure.
int gruppe_holen(int row, IGES_SBFG& g, DPE_ARBEIT& w, const char* modul) {
  // The depth is read here, but the counter rises only after a group has been handed to the
  // output. With the counter at 3, a group and the first group among its members both get 3.
  dpe_attr_vorbelegen(g, w);
  g.depth = static_cast<std::int32_t>(w.gruppen_zaehler);
  g.zusa_ptr.clear();
  const int r = hse600_hole_utbi_datn(row, satz_posi(row), &g);
  if (r != 0) gruppen_fehler(modul);
  return r;
}

}  // namespace

int dpe600_ezge_grup(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe600");
  IGES_SBFG g;
  if (const int r = gruppe_holen(row, g, w, "dpe600"); r != 0) return r;
  DPE_AUSGABE& out = dpe010_ausgabe();
  std::vector<ELEM_SOEHNE> kinder;
  // The block opens before the son walk, so that what the members write falls between the two
  // calls. It is closed even when no member was written.
  out.grup_anfang(row, g);
  dpe150_ezge_sohn_elem(row, kinder, glieder_status(2), w);
  out.grup_ende(row, g);
  // An empty group returns before the counter rises, so its number goes to the next group.
  if (kinder.empty()) {
    mfa110_meld_warn("dpe600", 230, 1);
    return -1;
  }
  const int r = dpe151_ausgabe_ergebnis(out.grup(row, g, kinder), "dpe600");
  ++w.gruppen_zaehler;
  return r;
}

int dpe640_ezge_plus_utbi(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe640");
  IGES_SBFG g;
  if (const int r = gruppe_holen(row, g, w, "dpe640"); r != 0) return r;
  const STATUS st = glieder_status(2);
  DPE_AUSGABE& out = dpe010_ausgabe();
  // The members of a plane stay in the block current around it.
  const bool eigener_block = IGES_ELEM_LIST[row].ebne_kenn == 0;
  std::vector<ELEM_SOEHNE> kinder;
  // Two places are kept at the front for the name and the point, as the son walk only appends.
  // Three written sons give a list of five.
  if (iges_ausgabe()) kinder.resize(2);
  if (eigener_block) out.grup_anfang(row, g);
  dpe150_ezge_sohn_elem(row, kinder, st, w);
  if (eigener_block) out.grup_ende(row, g);
  // Nothing was written when only the kept places are there: size 2 in IGES, 0 otherwise.
  if (kinder.size() == (iges_ausgabe() ? 2u : 0u)) {
    mfa110_meld_warn("dpe640", 230, 1);
    return -1;
  }
  if (iges_ausgabe()) {
    // The name and the point lead the members.
    const int pr = neue_zeile(406, 15, "NAME    ");
    if (pr < 0) return -1;
    auto prop = std::make_unique<IGES_PROP>();
    prop->attr.set(st);
    prop->anzl = 1;
    prop->wert = g.name;
    neue_zeile_fertig(pr, dpe580_ezge_prop(pr, 0, *prop, SECT_ZEIL_STRC));
    const int pp = neue_zeile(116, 0, "POINT   ");
    if (pp < 0) return -1;
    auto pnkt = std::make_unique<IGES_PNKT>();
    pnkt->attr.set(st);
    pnkt->attr.line_form = 1;
    pnkt->pnkt = g.pnkt;
    neue_zeile_fertig(pp, dpe200_ezge_pnkt(pp, 0, *pnkt, SECT_ZEIL_STRC));
    // Both leading entries must exist, since the kept places would otherwise go out unfilled.
    if (IGES_ELEM_LIST[pr].status != 'd' || IGES_ELEM_LIST[pp].status != 'd') return -1;
    kinder[0] = eintrag(pr);
    // The entry takes the record over, because the local pointer ends with this block while the
    // output writes the group after it.
    kinder[0].recd = std::move(prop);
    kinder[1] = eintrag(pp);
    kinder[1].recd = std::move(pnkt);
    // Hierarchy 1 lets the members keep their own attributes instead of taking the group's.
    g.attr.status.hierarchy = 1;
  }
  const int r = dpe151_ausgabe_ergebnis(out.grup(row, g, kinder), "dpe640");
  ++w.gruppen_zaehler;
  return r;
}

// Looks a definition up by other_name; a hit gives 1, its pointer and its kit_id. Callers must go
// by the return value: without a hit the pointer is -99 for an empty list and left untouched
// otherwise.
int dpe870_pruefe_subf_defn(IGES_SBFG& g, int* de) {
  if (UTBI_LISTE.empty()) {
    *de = -99;
    return 0;
  }
  const long i = utbi_suche(g.other_name);
  if (i < 0) return 0;
  const VELM_UTBI_LIST& e = UTBI_LISTE[static_cast<std::size_t>(i)];
  *de = e.out_number;
  g.kit_id = e.kit_id;
  return 1;
}

// Appends without looking for a duplicate, so call it only after dpe870 found none, as dpe680
// does. UTBI_ANZ must follow the size of the list.
int dpe880_merke_subf_defn(const IGES_SBFG& g, int de) {
  VELM_UTBI_LIST e;
  e.other_name = g.other_name;
  e.name = g.name;
  e.out_number = de;
  e.kit_id = g.kit_id;
  UTBI_LISTE.push_back(std::move(e));
  UTBI_ANZ = static_cast<int>(UTBI_LISTE.size());
  return 0;
}

// With eigene the row's own sons are walked here and liste is ignored; without it liste holds
// members the caller has already written.
int dpe690_ezge_sbfg_defn(long row, bool eigene, IGES_SBFG& s, const std::vector<ELEM_SOEHNE>& liste,
                          DPE_ARBEIT& w) {
  TrcScope trc("dpe690");
  DPE_AUSGABE& out = dpe010_ausgabe();
  std::vector<ELEM_SOEHNE> eigen;
  // A definition walked from its own elements gets its block here; the
  // instance opened the block around the members it gave.
  if (eigene) out.grup_anfang(row, s);
  if (!iges_ausgabe() || eigene) dpe150_ezge_sohn_elem(row, eigen, glieder_status(1), w);
  if (eigene) out.grup_ende(row, s);
  return dpe151_ausgabe_ergebnis(out.sbfg_defn(row, s, eigene ? eigen : liste), "dpe690");
}

// Order matters: look up the definition, write the matrix, write the definition if it is new, then
// the instance that points to both. Returns 0 with a new definition and -10 with a reused one,
// which the son walks take as written.
int dpe680_ezge_plus_symb(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe680");
  IGES_SBFG g;
  g.attr.set();
  g.depth = static_cast<std::int32_t>(w.gruppen_zaehler);
  if (const int r = hse680_hole_symbol_daten(row, satz_posi(row), &g); r != 0) {
    mfa110_meld_warn("dpe680", 511, 1);
    return r;
  }
  int defn = 0;
  int ergebnis = 0;
  if (dpe870_pruefe_subf_defn(g, &defn) == 1) {
    ldv251_setz_done(row, 'd');
    // Still a success, but not 0, so the block that writes a definition is skipped.
    ergebnis = -10;
  }
  // The instance's matrix: rotation and mirroring.
  int matrix = 0;
  IGES_TRMT m;
  m.ig_reset();
  m.ident = 0;
  double winkel = g.rotation;
  egr380_VEC_ezg_inv_mtr(nullptr, winkel, g.int1, &m);
  // No matrix row is made for an identity; the instance then gets pointer 0.
  if (!m.ident) {
    const int t = neue_zeile(124, 0, "TRFMATRX");
    if (t < 0) return -1;
    const int rt = dpe360_ezge_trmt(t, 0, m, SECT_ZEIL_STRC);
    neue_zeile_fertig(t, rt);
    if (rt == 0) matrix = IGES_ELEM_LIST[t].dirc_entr.seq1;
  }
  if (ergebnis == 0) {
    // The definition: the first son's when it is one (it walks its own
    // elements), else a new one over the instance's members.
    const sohn_knot* erster = IGES_ELEM_LIST[row].sohn_list;
    // Only the first son is looked at, and it must be a valid row of type 308.
    const int d = erster && erster->sohn > 0 && ldv010_zeile_gueltig(erster->sohn) &&
                          IGES_ELEM_LIST[erster->sohn].iges_type == 308
                      ? erster->sohn
                      : 0;
    int dr = 0;
    if (d > 0) {
      IGES_SBFG def;
      def.attr.set();
      def.depth = static_cast<std::int32_t>(w.gruppen_zaehler);
      hse680_hole_symbol_daten(d, satz_posi(d), &def);
      IGES_ELEM_LIST[d].iges_type = 308;
      IGES_ELEM_LIST[d].form = 0;
      IGES_ELEM_LIST[d].dirc_entr.set();
      if (def.name.empty()) def.name = g.name;
      dr = dpe690_ezge_sbfg_defn(d, true, def, {}, w);
      // Carried over because g, not def, is what dpe880 stores and the instance is written from.
      g.kit_id = def.kit_id;
      neue_zeile_fertig(d, dr);
      defn = IGES_ELEM_LIST[d].dirc_entr.seq1;
    } else {
      std::vector<ELEM_SOEHNE> kinder;
      DPE_AUSGABE& out = dpe010_ausgabe();
      // The definition's block holds the members (empty when the receiving
      // system holds the definition's elements).
      out.grup_anfang(row, g);
      // With 0 the members are not written and the sons are marked 'i'; the definition then goes
      // out empty, which is why the check below complains only for 1.
      if (IGES_UBIS_ART != 0) {
        dpe150_ezge_sohn_elem(row, kinder, glieder_status(1), w);
      } else {
        ldv252_setz_sohn_done(row, 'i');
      }
      out.grup_ende(row, g);
      if (kinder.empty() && IGES_UBIS_ART == 1) {
        mfa110_meld_warn("dpe680", 230, 1);
        return -1;
      }
      // The definition's row is made after the walk, when its members already have their pointers.
      const int nd = neue_zeile(308, 0, "USER    ");
      if (nd < 0) return -1;
      IGES_ELEM_LIST[nd].phys_abhg = IGES_ELEM_LIST[row].phys_abhg;
      dr = dpe690_ezge_sbfg_defn(nd, false, g, kinder, w);
      neue_zeile_fertig(nd, dr);
      defn = IGES_ELEM_LIST[nd].dirc_entr.seq1;
    }
    // No instance without its definition. Nothing is remembered either, so the next instance of
    // the symbol tries again.
    if (dr != 0) return -1;
    // Read afresh, as groups among the members may have raised the counter since the fetch. At 4
    // the instance gets 4 and the counter goes to 5.
    g.depth = static_cast<std::int32_t>(w.gruppen_zaehler++);
    dpe880_merke_subf_defn(g, defn);
  }
  const int r = dpe151_ausgabe_ergebnis(dpe010_ausgabe().sbfg_inst(row, g, defn, matrix), "dpe680");
  if (r != 0) return r;
  return ergebnis;
}

int dpe402_ezge_grup(int row, int id, DPE_ARBEIT& w) {
  return plus() ? dpe640_ezge_plus_utbi(row, id, w) : dpe600_ezge_grup(row, id, w);
}

int dpe408_ezge_symb(int row, int id, DPE_ARBEIT& w) {
  if (!plus()) return dpe600_ezge_grup(row, id, w);
  const int r = dpe680_ezge_plus_symb(row, id, w);
  // On -88 the symbol is written as a named group instead. Sons already written are then collected
  // by the walk, not written twice.
  return r == -88 ? dpe640_ezge_plus_utbi(row, id, w) : r;
}

int dpe308_ezge_defn(int, int id, DPE_ARBEIT&) {
  // No reference names this definition: nothing places it.
  FEHL_MELD_STRC.zahl = id;
  mfa120_meld_meld("dpe690", 7461, 1);
  FEHL_MELD_STRC.clear();
  return -99;
}

int dpe888(int row, int, DPE_ARBEIT&) {
  TrcScope trc("dpe888");
  LayerRow y;
  y.attr.set();
  if (const int r = hse888(row, satz_posi(row), &y); r != 0) {
    gruppen_fehler("dpe888");
    return r;
  }
  // The kit defines the layer; IGES and DXF release 12 have no layer
  // entity: the row is done.
  return dpe151_ausgabe_ergebnis(dpe010_ausgabe().layer(row, y), "dpe888");
}

int dpe560_ezge_mspf(long row, long, IGES_MSPF& m, SECT_ZEIL&) {
  TrcScope trc("dpe560");
  m.zusa_ptr.clear();
  return dpe151_ausgabe_ergebnis(dpe010_ausgabe().mspf(row, m), "dpe560");
}

// Unlike dpe150, this walk fetches nothing: it writes from the records the rows already hold, and
// only types 212 and 214. A failed son makes the result -1, but the walk goes on to the last one.
int dpe160_ezge_sohn_elem(long vater, std::vector<ELEM_SOEHNE>& kinder, DPE_ARBEIT&) {
  TrcScope trc("dpe160");
  // Back to the first son, or a walk after an earlier one would begin where that one stopped.
  IGES_ELEM_LIST[vater].sohn_posi = IGES_ELEM_LIST[vater].sohn_list;
  int ergebnis = 0, id = 0, typ = 0, sohn = 0;
  while (ldv011_hole_next_abhg(static_cast<int>(vater), &id, &typ, &sohn) == 0) {
    const char vorher = IGES_ELEM_LIST[sohn].status;
    if (vorher == 'c' || vorher == 'd') {
      if (!iges_ausgabe() || IGES_ELEM_LIST[sohn].dirc_entr.seq1 > 0) kinder.push_back(eintrag(sohn));
      continue;
    }
    if (vorher == 'e' || vorher == 'o' || vorher == 'v') continue;
    // Stays -1 for a row without a record or of another type, which then counts as failed.
    int r = -1;
    if (IGES_RECORD* rec = IGES_ELEM_LIST[sohn].elem.get()) {
      if (typ == 212) {
        auto* t = igs_recd_as<IGES_TEXT>(rec);
        // Below the needed level the text is left out with -99, which does not make the walk fail.
        r = !g1_b1_oder_plus() ? -99 : t ? dpe440_ezge_text(sohn, id, *t, SECT_ZEIL_STRC) : -1;
      } else if (typ == 214) {
        auto* m = igs_recd_as<IGES_MSPF>(rec);
        r = !g1_b1_oder_plus() ? -99 : m ? dpe560_ezge_mspf(sohn, id, *m, SECT_ZEIL_STRC) : -1;
      }
    }
    if (r == -1) ergebnis = -1;
    IGES_ELEM_LIST[sohn].lstf_bits = chk001_in_vdais(sohn);
    EFFK_MODE |= IGES_ELEM_LIST[sohn].lstf_bits;
    const char st = r == -10 ? 'd' : dpe102_status_von(r);
    if (st == 'd' || st == 'c') {
      ELEM_SOEHNE e = eintrag(sohn);
      if (!iges_ausgabe() || e.de_ptr > 0) kinder.push_back(std::move(e));
    } else if (st == 'e') {
      FEHL_MELD_STRC.zahl = typ;
      mfa110_meld_warn("dpe160", 790, 1);
      FEHL_MELD_STRC.clear();
    }
    if (st != '\0') ldv701_setz_stat_flag(sohn, st);
  }
  return ergebnis;
}

int dpe220_ezge_glab_or_symb(int row, int, DPE_ARBEIT& w) {
  TrcScope trc("dpe220");
  IGES_GLAB glab;
  IGES_SYMBOL symb;
  // Both records are prepared because the fetch tells only afterwards which of the two kinds the
  // row is.
  dpe_attr_vorbelegen(glab, w);
  dpe_attr_vorbelegen(symb, w);
  long posi = satz_posi(row);
  long typ = 0;
  if (const int r = hse220_hole_symbol_daten(row, &posi, &typ, &glab, &symb); r != 0) return r;
  if (typ != 210) {
    // A name, tolerance or reference mark carries no part of its own.
    FEHL_MELD_STRC.zahl = IGES_ELEM_LIST[row].velm_numm;
    mfa110_meld_warn("dpe220", 7462, 1);
    FEHL_MELD_STRC.clear();
    return -99;
  }
  std::vector<ELEM_SOEHNE> kinder;
  // The walk's result is not used: a failed part is simply absent from the list, and the label is
  // still written if a note comes first.
  dpe160_ezge_sohn_elem(row, kinder, w);
  // The note leads the general label's members.
  if (kinder.empty() || kinder[0].type != 212) return -99;
  return dpe151_ausgabe_ergebnis(dpe010_ausgabe().glab(row, glab, kinder), "dpe220");
}
