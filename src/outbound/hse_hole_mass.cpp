/*
 * Converts one dimension record of the input stream into a dimension entity with its note, leaders
 * and witness lines. hse500_hole_mass_datn reads the head, points and side codes in stream order,
 * fills the type-specific part of the mass and then picks a builder by the low three bits of the
 * kind code; records of the newer form go to their own readers. A builder first collects the
 * sub-elements in MASS_BAU and local structs and starts writing once a text is there. DXF and DWG
 * runs get drawn lines, arcs and arrowheads in place of leaders. The stream position, the element
 * table and the section counters are shared, so every branch has to read or skip the sub-element
 * in front of it.
 */
#include "outbound/hse_hole_mass.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/igs_layout.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_gruppe.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_dim_satz.h"
#include "outbound/hse_hole_einfach.h"
#include "outbound/hse_hole_text.h"
#include "outbound/hse_mass_teile.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

// Either mode bit is enough. The builders ask this to choose between drawing separate lines and
// arcs and writing leader entities.
bool dxf_dwg() { return (SYST_MODE & (0x4000 | 0x8000)) != 0; }
// A DXF or DWG output without entities for a dimension's note and arrowheads.
bool ohne_notiz_und_pfeile() { return dxf_dwg() && !dpe010_ausgabe().mass_notiz_und_pfeile(); }

// One arrowhead as hse515_hole_pfeil delivers it. The form steers the output: 5 is drawn as a
// circle in DXF/DWG runs, 4 stands for no arrowhead.
struct PFEIL {
  IGES_COPD punkte;
  double hoehe = 0.0, breite = 0.0;
  PUNKT hinten;
  int form = 0;
  bool gelesen = false;
  // A side without an arrowhead.
  void leer() {
    // Only the sizes and the form change. The points and gelesen keep their state, and
    // pfeil_zeichnen decides by those two.
    hoehe = breite = 0.0;
    form = 4;
  }
};

struct STRECKE {
  PUNKT a, e;
  VELM_ATTR attr;
  bool gelesen = false;
  // Measured in the plane, z is ignored. For linear, diameter and radius dimensions this length
  // becomes the dimension's value.
  double laenge() const { return std::hypot(e.x - a.x, e.y - a.y); }
};

// What one dimension collects before anything of it is written.
struct MASS_BAU {
  long row = 0;
  IGES_MASS* mass = nullptr;
  // Needed only for reporting parts that the output has no entity for.
  DPE_ARBEIT* w = nullptr;
  std::vector<IGES_STRING> strings;
  bool werte = false;  // the numeric values of the strings are looked at
  // Starts at zero, so only a positive number in the texts can replace it; groesst_text is then
  // the string it came from, unchanged.
  double groesst = 0.0;
  std::string groesst_text;
  // Counts down as box elements are met. While it is above zero, a line or arc that no earlier
  // case has claimed belongs to the measure box.
  int rahmen_rest = 0;
  std::vector<IGES_LINE> rahmen_li;  // measure-box elements, written last
  std::vector<IGES_KRBG> rahmen_arc;
  std::vector<IGES_KRBG> bogen;  // arcs of a radius dimension line
};

PUNKT mitte(const PUNKT& a, const PUNKT& b) { return PUNKT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0); }
// Squared distance in the plane; callers that need the length take the root themselves.
double abstand2(const PUNKT& a, const PUNKT& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
// True when p lies within the system tolerance of either point, so a line's ends can be matched
// without knowing its direction.
bool nahe(const PUNKT& p, const PUNKT& a, const PUNKT& b) {
  return std::sqrt(abstand2(p, a)) < ALLG_SYST_EPSL || std::sqrt(abstand2(p, b)) < ALLG_SYST_EPSL;
}

// Fetches the keyword of the next sub-element and drops its position. False means that none
// follows, which is what ends the section loops.
bool naechster(std::string& kw) {
  long p = 0;
  return hse140_read_next_velm_sub_type(&p, kw) == 0;
}
// Skips the sub-element in front of the stream; false when the record
// ended with it.
bool ueberspringen() { return hse145_ignore_next_velm_sub_type() == 0; }

// The text is a printf format and must hold exactly two %s, the module first and the keyword
// second.
void meldung(const char* modul, const char* text, const std::string& kw) {
  if (IGES_TEST_ART > 4) std::printf(text, modul, kw.c_str());
}

// A text sub-element: its strings appended. False when the section ended.
bool text_sammeln(MASS_BAU& b) {
  long posi = 0;
  if (hse135_get_elem_id(&posi) != 0) return false;
  IGES_TEXT t;
  t.attr.set();
  // A text that cannot be read is skipped, so the result then says whether the record goes on
  // after it.
  if (hse440_hole_text_datn(0, posi, &t) != 0) return ueberspringen();
  for (const IGES_STRING& s : t.strings) {
    b.strings.push_back(s);
    if (!b.werte) continue;
    std::string z = s.string;
    // strtod stops at a comma in the C locale: "12,5" would count as 12, while "12.5" gives 12.5.
    // The change is made on a copy, the collected string keeps its comma.
    for (char& c : z)
      if (c == ',') c = '.';
    const double v = std::strtod(z.c_str(), nullptr);
    // A string that does not begin with a number gives 0 and cannot win. Of equal values the first
    // one stays.
    if (v > b.groesst) {
      b.groesst = v;
      b.groesst_text = s.string;
    }
  }
  return true;
}

// A measure-box element (or an arc of a radius dimension line): read now,
// written with the dimension. Without the graphics switch it is skipped.
bool rahmen_lesen(MASS_BAU& b, bool arc, const char* modul, const std::string& kw, bool dim_bogen = false) {
  if (!IGES_GRAF_ART) {
    if (!dim_bogen) meldung(modul, "%s : IGES_GRAF false, Massrahmen '%s' werden ignoriert !\n", kw);
    // The element still has to be passed over, otherwise the loop would take its parameters for
    // the next sub-element.
    return ueberspringen();
  }
  long posi = 0;
  if (hse135_get_elem_id(&posi) != 0) return false;
  if (arc) {
    IGES_KRBG k;
    k.attr.set();
    // An arc that cannot be read is left out and the loop goes on; false is returned only when no
    // element id could be fetched.
    if (hse280_hole_krbg_datn(0, posi, &k) == 0) {
      for (PUNKT* p : {&k.krbg.mitt, &k.krbg.anfg, &k.krbg.ende}) hse506_masstab(p, *p, nullptr, *p, 1);
      // Entity use 1 marks annotation in IGES, so a receiving system does not take the arc for
      // part geometry.
      k.attr.status.use = 1;
      (dim_bogen ? b.bogen : b.rahmen_arc).push_back(k);
    }
  } else {
    IGES_LINE l;
    l.attr.set();
    if (hse240_hole_line_datn(0, posi, &l) == 0) {
      for (PUNKT* p : {&l.line.anfg, &l.line.ende}) hse506_masstab(p, *p, nullptr, *p, 1);
      l.attr.status.use = 1;
      b.rahmen_li.push_back(l);
    }
  }
  return true;
}

// A line of the measure box: read now, written with the dimension.
bool hse524_ezge_mass_li(MASS_BAU& b, const char* modul, const std::string& kw) {
  return rahmen_lesen(b, false, modul, kw);
}

// An arc of the measure box, or with dim_bogen an arc of the dimension line.
bool hse525_ezge_mass_arc(MASS_BAU& b, const char* modul, const std::string& kw, bool dim_bogen = false) {
  return rahmen_lesen(b, true, modul, kw, dim_bogen);
}

// ---- writing, once the whole dimension is read ----

void zeile_null(int type, int form, const char* label) {
  // Row 0 is a scratch row for entities without a table row of their own. It has to be filled
  // before each writer that is called with row 0, since type, form and label are left here for it.
  IGES_LIST& z = IGES_ELEM_LIST[0];
  z.iges_type = type;
  z.form = form;
  z.dirc_entr.set(label);
}

// A part the output keeps no entity for: reported once per run.
void teil_fehlt(MASS_BAU& b, int nummer) { report_missing_part(*b.w, nummer, "hse500"); }

// The general note over the collected strings; its pointer (0 in DXF/DWG).
long note_schreiben(MASS_BAU& b) {
  if (ohne_notiz_und_pfeile()) {
    teil_fehlt(b, 7480);
    return 0;
  }
  // Unlike the drawn parts, the note gets a real table row. With no free row the dimension goes on
  // without a note pointer.
  const int r = ldv125_get_next_free_index();
  if (r < 0) return 0;
  IGES_ELEM_LIST[r].iges_type = 212;
  IGES_ELEM_LIST[r].form = 0;
  IGES_ELEM_LIST[r].dirc_entr.set("BEMTEXT ");
  IGES_TEXT note;
  note.attr.copy(&b.mass->attr);
  // Subordinate 1 means physically dependent in IGES: the note belongs to its dimension and does
  // not stand alone.
  note.attr.status.subordinate = 1;
  note.strings = b.strings;
  // Taken before the writer runs, because this is the directory position where the note begins;
  // afterwards the counter may have moved on.
  const long zeiger = SECT_ZEIL_STRC.D;
  const int e = dpe440_ezge_text(r, 0, note, SECT_ZEIL_STRC);
  // The row is marked 'd' when the note was written and 'e' when it failed. A failed note yields
  // pointer 0, and the builder still writes the rest.
  ldv701_setz_stat_flag(r, e == 0 ? 'd' : 'e');
  IGES_ELEM_LIST[r].lstf_bits = chk001_in_vdais(r);
  return e == 0 ? zeiger : 0;
}

// An arrowhead drawn in a DXF/DWG run: a circle, or a leader that the
// output keeps no entity for.
void pfeil_zeichnen(MASS_BAU& b, const PFEIL& p) {
  if (!p.gelesen || p.punkte.pnkt.empty()) return;
  if (p.form == 5) {
    IGES_KRBG k;
    k.attr.copy(&b.mass->attr);
    k.krbg.mitt = p.punkte.pnkt[0];
    // Equal start and end points make a full circle in IGES. With centre (10, 5) and a width of 2
    // both lie at (12, 5), and the radius is 2.
    k.krbg.anfg = k.krbg.ende = PUNKT(k.krbg.mitt.x + p.breite, k.krbg.mitt.y, 0.0);
    k.krbg.radius_wert = p.breite;
    zeile_null(100, 0, "MSPF    ");
    dpe280_ezge_krbg(0, 0, k, SECT_ZEIL_STRC);
    return;
  }
  // Asked only after the circle, which is an ordinary arc and can be drawn even when the output
  // has no leader entity.
  if (ohne_notiz_und_pfeile()) {
    teil_fehlt(b, 7481);
    return;
  }
  // The arrowhead as a leader, its form as read.
  IGES_MSPF m;
  if (hse522_ezge_mspf_satz(p.hoehe, p.breite, p.punkte, &m) != 0) return;
  zeile_null(214, p.form, "MSPF    ");
  dpe560_ezge_mspf(0, 0, m, SECT_ZEIL_STRC);
}

void linie_zeichnen(const PUNKT& a, const PUNKT& e, const VELM_ATTR& attr) {
  IGES_LINE l;
  l.attr.copy(&attr);
  l.line.anfg = a;
  l.line.ende = e;
  zeile_null(110, 0, "MSL     ");
  dpe240_ezge_line(0, 0, l, SECT_ZEIL_STRC);
}

void rahmen_schreiben(MASS_BAU& b) {
  for (IGES_LINE& l : b.rahmen_li) {
    zeile_null(110, 0, "MSL     ");
    dpe240_ezge_line(0, 0, l, SECT_ZEIL_STRC);
  }
  // The arcs of a radius dimension line are written ahead of the arcs of the measure box. Both
  // lists were filled by rahmen_lesen, which has already converted the points.
  for (auto* liste : {&b.bogen, &b.rahmen_arc})
    for (IGES_KRBG& k : *liste) {
      zeile_null(100, 0, "MSL     ");
      dpe280_ezge_krbg(0, 0, k, SECT_ZEIL_STRC);
    }
}

long leader(int n, const PFEIL& p, const PUNKT* punkte, const VELM_ATTR& attr) {
  // The result of the call is not looked at: the pointer stays 0 unless hse522_ezge_mspf sets it.
  long z = 0;
  hse522_ezge_mspf(n, p.hoehe, p.breite, punkte, attr, p.form, &z);
  return z;
}

long hilfslinie(const MSHL_PUNKTE& w) {
  // As with the leaders, 0 remains when no pointer is set.
  long z = 0;
  hse523_ezge_mshl(1, w.anzahl, w.p, w.attr, &z);
  return z;
}

// The note text analysed on a copy; the row's type and label.
void abschluss(MASS_BAU& b, double wert, int type, const long* zeiger, int n) {
  IGES_TEXT note;
  note.strings = b.strings;
  b.mass->texts.set_from_text(wert, &note);
  IGES_LIST& z = IGES_ELEM_LIST[b.row];
  z.iges_type = type;
  z.form = 0;
  z.dirc_entr.set_label("BEMASS  ");
  // n says how many pointers count: note and one leader for a radius, note and two leaders for a
  // diameter, and two witness lines more for linear and angular dimensions. An entry of 0 is a
  // part that was not written.
  hse520_ezge_mass_sohn(zeiger, n, &b.mass->parts);
}

// A witness line made up from a measured point to beyond the dimension
// line's end, blanked.
MSHL_PUNKTE ersatz_hilfslinie(const PUNKT& mess, const PUNKT& ende, const PUNKT& p3, const PUNKT& p4,
                              const VELM_ATTR& attr) {
  // The normal of the dimension line, turned below to point from the measured point to the line.
  // For p3 (0, 10), p4 (50, 10), measured point (50, 0) and end (50, 10) it is (0, -1), the
  // product is -10, so it becomes (0, 1) and the witness line runs from (50, 0) to (50, 12).
  double nx = p4.y - p3.y, ny = -(p4.x - p3.x);
  const double l = std::hypot(nx, ny);
  // When p3 and p4 coincide the normal stays zero, and the witness line simply ends at the
  // dimension line's end.
  if (l > 0.0) nx /= l, ny /= l;
  if (nx * (ende.x - mess.x) + ny * (ende.y - mess.y) < 0.0) nx = -nx, ny = -ny;
  MSHL_PUNKTE w;
  w.p[0] = PUNKT(mess.x, mess.y, 0.0);
  w.p[1] = PUNKT(ende.x + 2.0 * nx, ende.y + 2.0 * ny, 0.0);
  w.anzahl = 2;
  w.attr.copy(&attr);
  // The record has no such line, so it is written for the structure of the dimension but not
  // shown.
  w.attr.status.blank = 1;
  return w;
}

// ---- the builders ----

struct SEITEN {
  // Codes from the word tables. For right, left, rarr and larr the value 1 means that the part is
  // there; tpos 1 means that no extension of the dimension line follows.
  unsigned tpos = 0, right = 0, left = 0, rarr = 0, larr = 0;
  // box is the number of measure-box elements, count the number of arcs that make up a radius
  // dimension line.
  int box = 0, count = 0;
  // Filled for radius dimensions only: kurz 1 keeps the classic reading from looking for a second
  // line, pfeil 1 announces an arrowhead.
  unsigned kurz = 0, pfeil = 0;
};

bool ist_pfeil_wort(const std::string& kw) {
  // An arrowhead may itself begin with "d_line". The loops must therefore try the other meanings
  // of a line first and this one last.
  return kw == "d_line" || kw == "d_nonfill_triangle" || kw == "d_triangle" || kw == "d_circle" ||
         kw == "d_polyline";
}

// The two sides of a linear or angular dimension while it is read: what is
// still expected and what was read.
struct SEITEN_STAND {
  bool rw_erw, lw_erw, rp_erw, lp_erw, rv_erw, lv_erw;
  MSHL_PUNKTE rw, lw;
  PFEIL rp, lp;
  STRECKE rv, lv;
  // Works out from the side codes what the section should hold: witness line and arrowhead by
  // their own codes, an extension for each side that is present unless tpos is 1.
  explicit SEITEN_STAND(const SEITEN& s)
      : rw_erw(s.right == 1), lw_erw(s.left == 1), rp_erw(s.rarr == 1), lp_erw(s.larr == 1),
        rv_erw(s.right == 1 && s.tpos != 1), lv_erw(s.left == 1 && s.tpos != 1) {}

  // A "d_line" tried as the expected witness lines (versuch: right side or
  // not, the points): 1 taken, 0 go on, else the builder's result. While
  // the left one is expected every line must be a witness line.
  template <class F>
  int zeugen(F versuch) {
    // The right side is tried first. If the line does not fit it (-99), the right side stays
    // expected and the same line is offered to the left side; only -1 stops at once.
    if (rw_erw) {
      const int r = versuch(true, &rw);
      if (r == 0) {
        rw_erw = false;
        return 1;
      }
      if (r == -1) return -1;
    }
    if (!lw_erw) return 0;
    if (const int r = versuch(false, &lw); r != 0) return r;
    lw_erw = false;
    return 1;
  }
  // Once both arrowheads are read, a "d_line" is an expected extension.
  bool verl_dran() const { return !rp_erw && !lp_erw && (rv_erw || lv_erw); }
  int verl_lesen() {
    // The reference is bound before the flag is cleared, because the flag decides which side v
    // means. A failed read leaves the flag set.
    STRECKE& v = rv_erw ? rv : lv;
    if (const int r = hse511_hole_mass_li(&v.a, &v.e, nullptr); r != 0) return r;
    v.gelesen = true;
    (rv_erw ? rv_erw : lv_erw) = false;
    return 0;
  }
  bool pfeil_dran(const std::string& kw) const { return ist_pfeil_wort(kw) && (rp_erw || lp_erw); }
  int pfeil_lesen() {
    // The right arrowhead comes before the left one in the record. If only one side has an
    // arrowhead, the flags lead straight to it.
    PFEIL& p = rp_erw ? rp : lp;
    if (const int r = hse515_hole_pfeil(&p.punkte, &p.hoehe, &p.breite, &p.hinten, &p.form); r != 0) return r;
    p.gelesen = true;
    (rp_erw ? rp_erw : lp_erw) = false;
    return 0;
  }
};

// The last cases of every section loop: a text collected, anything else
// skipped. False when the section ended.
bool text_oder_weg(MASS_BAU& b, const std::string& kw, const char* modul) {
  // A prefix test, so longer keywords that begin with this word are collected as texts too.
  if (kw.rfind("d_string_angle", 0) == 0) return text_sammeln(b);
  meldung(modul, "%s : Masssubelement '%s' unbekannt, wird ignoriert !\n", kw);
  return ueberspringen();
}

// Linear and diameter dimensions. The points arrive right side first: p2 and p1 are the measured
// points, p4 and p3 the matching ends of the dimension line. Without any text the result is -1 and
// nothing has been written.
int hse502_hole_abma_datn(MASS_BAU& b, std::uint32_t kind, PUNKT p2, PUNKT p1, PUNKT p4, PUNKT p3, const SEITEN& s) {
  TrcScope trc("hse502");
  // The largest number in the texts is compared with the measured length at the end, to see
  // whether the shown text differs from it.
  b.werte = true;
  SEITEN_STAND z(s);
  MSHL_PUNKTE& rw = z.rw;
  MSHL_PUNKTE& lw = z.lw;
  PFEIL& rp = z.rp;
  PFEIL& lp = z.lp;
  STRECKE& rv = z.rv;
  STRECKE& lv = z.lv;
  STRECKE dl;
  bool dl_gesucht = true;
  b.rahmen_rest = s.box;
  std::string kw;
  if (IGES_BRX_VERSION == 1) {
    // The classic fixed order; the reads are not checked.
    while (naechster(kw) && kw.rfind("d_string_angle", 0) == 0)
      if (!text_sammeln(b)) break;
    // In this order the box elements are passed over, not collected.
    for (int i = 0; i < s.box; ++i) ueberspringen();
    PUNKT weg;
    // Only the outer point of an extension is needed, and it goes to e on both sides: for the
    // right one it is the second point, for the left one the first.
    if (z.rv_erw) rv.gelesen = hse511_hole_mass_li(&weg, &rv.e, nullptr) == 0;
    if (z.lv_erw) lv.gelesen = hse511_hole_mass_li(&lv.e, &weg, nullptr) == 0;
    dl.gelesen = hse511_hole_mass_li(&dl.a, &dl.e, &dl.attr) == 0;
    if (s.right == 1) {
      hse516_hole_mhili(&p2, &rw);
      rp.gelesen = hse515_hole_pfeil(&rp.punkte, &rp.hoehe, &rp.breite, &rp.hinten, &rp.form) == 0;
    }
    if (s.left == 1) {
      hse516_hole_mhili(&p1, &lw);
      lp.gelesen = hse515_hole_pfeil(&lp.punkte, &lp.hoehe, &lp.breite, &lp.hinten, &lp.form) == 0;
    }
  } else {
    // A witness line is recognised by its measured point, p2 for the right side and p1 for the
    // left.
    auto versuch = [&](bool rechts, MSHL_PUNKTE* w) { return hse516_hole_mhili(rechts ? &p2 : &p1, w); };
    while (naechster(kw)) {
      // A "d_line" can be a witness line, a box line, the dimension line, an extension or an
      // arrowhead. The meanings are tried in this order, and changing it would assign lines to the
      // wrong part.
      if (kw == "d_line") {
        if (const int r = z.zeugen(versuch); r == 1)
          continue;
        else if (r != 0)
          return r;
        if (b.rahmen_rest > 0) {
          --b.rahmen_rest;
          if (!hse524_ezge_mass_li(b, "hse502", kw)) break;
          continue;
        }
        if (dl_gesucht) {
          if (const int r = hse511_hole_mass_li(&dl.a, &dl.e, &dl.attr); r != 0) return r;
          dl.gelesen = true;
          // The search ends once both ends lie on p3 or p4; until then each further line replaces
          // dl, so the last one read stands. Extensions and arrowheads made of lines are reached
          // only after that.
          if (nahe(dl.a, p3, p4) && nahe(dl.e, p3, p4)) dl_gesucht = false;
          continue;
        }
        if (z.verl_dran()) {
          if (const int r = z.verl_lesen(); r != 0) return r;
          continue;
        }
      }
      if (z.pfeil_dran(kw)) {
        if (const int r = z.pfeil_lesen(); r != 0) return r;
        continue;
      }
      if (kw == "d_arc_3p") {
        // Here an arc can only belong to the measure box; once the announced number is used up,
        // further arcs are skipped.
        if (b.rahmen_rest <= 0) {
          meldung("hse502", "%s : Masssubelement '%s' gehoert nicht zum Massrahmen und wird ignoriert !\n", kw);
          if (!ueberspringen()) break;
        } else {
          --b.rahmen_rest;
          if (!hse525_ezge_mass_arc(b, "hse502", kw)) break;
        }
        continue;
      }
      if (!text_oder_weg(b, kw, "hse502")) break;
    }
  }
  // This test has to stay ahead of the writing, so that a dimension without text leaves no loose
  // note, leader or line in the output.
  if (b.strings.empty()) return -1;

  // The whole dimension is read: its parts are written.
  long zeiger[5] = {0, 0, 0, 0, 0};
  zeiger[0] = note_schreiben(b);
  // A diameter with witness lines is written as a linear dimension: low bits 2 become (2 & ~2) | 1
  // = 1, the other bits stay.
  if ((kind & 7) == 2 && (rw.anzahl > 0 || lw.anzahl > 0)) kind = (kind & ~2u) | 1u;
  // Each side gets its own copy of the attributes, so one leader can be blanked while the other
  // stays visible.
  VELM_ATTR l_attr(dl.attr), r_attr(dl.attr);
  PUNKT rpkt[3], lpkt[3];
  rpkt[0] = dl.e;
  lpkt[0] = dl.a;
  PUNKT q;
  // q is the inner point that both leaders refer to: the middle of the line when both sides exist,
  // otherwise the far end. The missing side becomes a blanked leader without arrowhead that starts
  // at the record's own point.
  if (s.right == 1 && s.left == 1) {
    q = mitte(dl.a, dl.e);
  } else if (s.right == 1) {
    lp.leer();
    l_attr.status.blank = 1;
    q = dl.a;
    lpkt[0] = p3;
  } else {
    rp.leer();
    r_attr.status.blank = 1;
    q = dl.e;
    rpkt[0] = p4;
  }
  int rn = 0, ln = 0;
  // Puts the leader's points in order and sets their number. The extension point is passed along
  // with a flag, as it counts only when an extension was read.
  hse517_sort_pfpkt(rv.e, rp.hinten, q, rv.gelesen ? 1 : 0, rp.form, rpkt, &rn);
  hse517_sort_pfpkt(lv.e, lp.hinten, q, lv.gelesen ? 1 : 0, lp.form, lpkt, &ln);
  if (dxf_dwg()) {
    pfeil_zeichnen(b, lp);
    pfeil_zeichnen(b, rp);
    PUNKT a = dl.a, e = dl.e;
    // The arrow points replace the line's ends only for the classic order or when no dimension
    // line was read. An extension goes before both.
    const bool ersetzen = IGES_BRX_VERSION == 1 || !dl.gelesen;
    if (s.right == 1 || s.left == 1) {
      if (lv.gelesen)
        a = lv.e;
      else if (ersetzen && !lp.punkte.pnkt.empty())
        a = lp.punkte.pnkt[0];
      if (rv.gelesen)
        e = rv.e;
      else if (ersetzen && !rp.punkte.pnkt.empty())
        e = rp.punkte.pnkt[0];
    }
    // One line is drawn for the whole length, extensions included, instead of the two leaders.
    linie_zeichnen(a, e, b.mass->attr);
  } else {
    zeiger[1] = leader(ln, lp, lpkt, l_attr);
    zeiger[2] = leader(rn, rp, rpkt, r_attr);
  }
  const bool linear = (kind & 7) == 1;
  if (linear) {
    // Only the linear entity gets made-up witness lines. The right one runs from p2 past p4, the
    // left one from p1 past p3.
    if (rw.anzahl == 0) rw = ersatz_hilfslinie(p2, p4, p3, p4, b.mass->attr);
    if (lw.anzahl == 0) lw = ersatz_hilfslinie(p1, p3, p3, p4, b.mass->attr);
    // Left before right, as with the two leaders above.
    zeiger[3] = hilfslinie(lw);
    zeiger[4] = hilfslinie(rw);
  } else if (IGES_DUMA* d = b.mass->duma()) {
    // The centre is the middle of the measured points, (0, 0) and (40, 0) giving (20, 0), and
    // replaces the point set while the head was read.
    d->mitt = mitte(p1, p2);
  }
  rahmen_schreiben(b);
  // The text is kept only when it disagrees with the geometry. For a length of 50 the string
  // "50,0" counts as equal; "48" is kept, as long as a hundred times the tolerance is below 2.
  if (std::fabs(dl.laenge() - b.groesst) > 100.0 * ALLG_SYST_EPSL) b.mass->text = b.groesst_text;
  abschluss(b, dl.laenge(), linear ? 216 : 206, zeiger, linear ? 5 : 3);
  return 0;
}

// A counted section item: its "EOE" read and dropped.
void eoe_weg() {
  std::string weg;
  hse151_read_param(weg);
}

// A count of the counted section; false (warning 1000) when it is missing,
// negative or larger than the record.
bool zaehler(long* n) {
  HSE_FOLGE f("hse502");
  return f.anzahl(*n, 1);
}

// The same dimension from a counted section. In front stand the witness lines left and right, the
// arrowheads left and right and then the lines, each group with its count and each item closed by
// one more word. The texts follow uncounted.
int hse502_hole_abma_datn_neu(MASS_BAU& b, std::uint32_t kind, PUNKT p4, PUNKT p3) {
  TrcScope trc("hse502");
  MSHL_PUNKTE hl[2];
  PFEIL pf[2];  // left, right
  STRECKE dl, weitere[2];
  VELM_ATTR li_attr;
  li_attr.set();
  long n = 0;
  for (MSHL_PUNKTE& w : hl) {
    if (!zaehler(&n)) return -1;
    for (long i = 0; i < n; ++i) {
      // At most two entries: the witness line has room for three points.
      if (const int r = hse516_hole_mhili(nullptr, &w); r != 0) return r;
      eoe_weg();
    }
  }
  for (PFEIL& p : pf) {
    if (!zaehler(&n)) return -1;
    for (long i = 0; i < n; ++i) {
      // Without this the points of several arrowheads on one side would add up; so the last one
      // stands.
      p.punkte.pnkt.clear();
      hse515_hole_pfeil(&p.punkte, &p.hoehe, &p.breite, &p.hinten, &p.form);
      IGES_MSPF m;
      // The leader record is built only as a test of what was read, since the result of the read
      // is not looked at. m is dropped.
      if (hse522_ezge_mspf_satz(p.hoehe, p.breite, p.punkte, &m) != 0) return -1;
      p.gelesen = true;
      eoe_weg();
    }
  }
  if (!zaehler(&n)) return -1;
  for (long i = 0; i < n; ++i) {
    STRECKE l;
    if (const int r = hse511_hole_mass_li(&l.a, &l.e, &l.attr); r != 0) return r;
    l.gelesen = true;
    // The leaders later take the attributes of the last line read, or the defaults set above when
    // there is none.
    li_attr.copy(&l.attr);
    // The first line is the dimension line and the next two are kept for drawing. Further ones are
    // read to keep the stream in step and then dropped.
    if (i == 0)
      dl = l;
    else if (i < 3)
      weitere[i - 1] = l;
    eoe_weg();
  }
  std::string kw;
  while (naechster(kw))
    if (!text_oder_weg(b, kw, "hse502")) break;
  if (b.strings.empty()) return -1;
  // "%%c" is the DXF control code for the diameter sign. It counts as the symbol only when it
  // stands as a string of its own beside another one.
  if (b.strings.size() > 1)
    for (const IGES_STRING& st : b.strings)
      if (st.string == "%%c") {
        b.mass->texts.set_symbol("diam");
        break;
      }

  long zeiger[5] = {0, 0, 0, 0, 0};
  zeiger[0] = note_schreiben(b);
  const bool hilfslinien = hl[0].anzahl > 0 || hl[1].anzahl > 0;
  if ((kind & 7) == 2 && hilfslinien) kind = (kind & ~2u) | 1u;
  PFEIL& lp = pf[0];
  PFEIL& rp = pf[1];
  VELM_ATTR l_attr(li_attr), r_attr(li_attr);
  PUNKT rpkt[3], lpkt[3];
  rpkt[0] = dl.e;
  lpkt[0] = dl.a;
  PUNKT q;
  // This record has no side codes, so a side is present when its arrowhead was read.
  if (rp.gelesen && lp.gelesen) {
    q = mitte(dl.a, dl.e);
  } else if (rp.gelesen) {
    lp.leer();
    l_attr.status.blank = 1;
    q = dl.a;
    lpkt[0] = p3;
  } else {
    rp.leer();
    r_attr.status.blank = 1;
    q = dl.e;
    rpkt[0] = p4;
  }
  int rn = 0, ln = 0;
  // There are no extensions in this form: the flag 0 in the calls below says so, and this point is
  // just a placeholder.
  const PUNKT keine;
  hse517_sort_pfpkt(keine, rp.hinten, q, 0, rp.form, rpkt, &rn);
  hse517_sort_pfpkt(keine, lp.hinten, q, 0, lp.form, lpkt, &ln);
  if (dxf_dwg()) {
    pfeil_zeichnen(b, lp);
    pfeil_zeichnen(b, rp);
    // Up to three lines are drawn as they were read; nothing is joined or replaced by arrow points
    // here.
    for (const STRECKE* l : {&dl, &weitere[0], &weitere[1]})
      if (l->gelesen) linie_zeichnen(l->a, l->e, b.mass->attr);
  } else {
    zeiger[1] = leader(ln, lp, lpkt, l_attr);
    zeiger[2] = leader(rn, rp, rpkt, r_attr);
  }
  // No witness line is made up here.
  if (hl[0].anzahl > 0) zeiger[3] = hilfslinie(hl[0]);
  if (hl[1].anzahl > 0) zeiger[4] = hilfslinie(hl[1]);
  abschluss(b, dl.laenge(), 216, zeiger, (kind & 7) == 2 ? 3 : 5);
  return 0;
}

// Radius dimension with one leader. pkt[0] is the end of the dimension line and the last point its
// start; an extension puts its outer end between the two and raises n to 3.
int hse503_hole_rama_datn(MASS_BAU& b, const PUNKT& mitt, const SEITEN& s) {
  TrcScope trc("hse503");
  bool pfeil_erw = s.pfeil == 1, verl_erw = s.tpos != 1;
  int boegen = s.count;
  b.rahmen_rest = s.box;
  PFEIL p;
  STRECKE dl, verl;
  PUNKT pkt[3];
  int n = 2;
  std::string kw;
  if (IGES_BRX_VERSION == 1) {
    while (naechster(kw) && kw.rfind("d_string_angle", 0) == 0)
      if (!text_sammeln(b)) break;
    dl.gelesen = hse511_hole_mass_li(&dl.a, &dl.e, &dl.attr) == 0;
    p.gelesen = hse515_hole_pfeil(&p.punkte, &p.hoehe, &p.breite, &p.hinten, &p.form) == 0;
    pkt[1] = dl.a;
    pkt[0] = dl.e;
    // A negative product means that the line's start and the centre lie on opposite sides of its
    // end. With end (10, 0), start (15, 0) and centre (0, 0) it is 5 * -10 = -50, so a further
    // line is read and its start becomes the third point.
    if (s.kurz != 1 && (dl.a.x - dl.e.x) * (mitt.x - dl.e.x) + (dl.a.y - dl.e.y) * (mitt.y - dl.e.y) < 0.0) {
      PUNKT weg;
      if (hse511_hole_mass_li(&pkt[2], &weg, nullptr) == 0) n = 3;
    }
  } else {
    while (naechster(kw)) {
      if (kw == "d_line") {
        // The first line is the dimension line without any test of its position. This must come
        // before the box lines are counted.
        if (!dl.gelesen) {
          if (const int r = hse511_hole_mass_li(&dl.a, &dl.e, &dl.attr); r != 0) return r;
          dl.gelesen = true;
          pkt[1] = dl.a;
          pkt[0] = dl.e;
          n = 2;
          continue;
        }
        if (b.rahmen_rest > 0) {
          --b.rahmen_rest;
          if (!hse524_ezge_mass_li(b, "hse503", kw)) break;
          continue;
        }
        // An extension is possible only after the arrowhead. While that is still expected, the
        // line falls through and is read as the arrowhead.
        if (!pfeil_erw && verl_erw) {
          if (const int r = hse511_hole_mass_li(&verl.a, &verl.e, nullptr); r != 0) return r;
          verl.gelesen = true;
          verl_erw = false;
          pkt[1] = verl.e;
          pkt[2] = dl.a;
          n = 3;
          continue;
        }
      }
      if (ist_pfeil_wort(kw) && pfeil_erw) {
        if (const int r = hse515_hole_pfeil(&p.punkte, &p.hoehe, &p.breite, &p.hinten, &p.form); r != 0) return r;
        p.gelesen = true;
        pfeil_erw = false;
        continue;
      }
      if (kw == "d_arc_3p") {
        // The arcs of the dimension line come first in the record, the arcs of the box after them.
        // The two counters must be used up in this order.
        if (boegen > 0) {
          --boegen;
          if (!hse525_ezge_mass_arc(b, "hse503", kw, true)) break;
        } else if (b.rahmen_rest <= 0) {
          meldung("hse503", "%s : Masssubelement '%s' gehoert nicht zum Massrahmen und wird ignoriert !\n", kw);
          if (!ueberspringen()) break;
        } else {
          --b.rahmen_rest;
          if (!hse525_ezge_mass_arc(b, "hse503", kw)) break;
        }
        continue;
      }
      if (!text_oder_weg(b, kw, "hse503")) break;
    }
  }
  if (b.strings.empty()) return -1;
  if (!dl.gelesen) {
    // A radius without its dimension line cannot be placed.
    FEHL_MELD_STRC.zahl = IGES_ELEM_LIST[b.row].velm_numm;
    mfa110_meld_warn("hse503", 7482, 1);
    // The record number was set for this one message; left in place it would show up in later
    // ones.
    FEHL_MELD_STRC.clear();
    return -1;
  }
  long zeiger[2] = {0, 0};
  zeiger[0] = note_schreiben(b);
  if (dxf_dwg()) {
    pfeil_zeichnen(b, p);
    linie_zeichnen(dl.e, dl.a, b.mass->attr);
    // The extension is drawn as a line of its own, from the first point of the arrowhead, so it
    // needs both parts.
    if (verl.gelesen && !p.punkte.pnkt.empty()) linie_zeichnen(p.punkte.pnkt[0], verl.e, b.mass->attr);
  } else {
    zeiger[1] = leader(n, p, pkt, dl.attr);
  }
  rahmen_schreiben(b);
  abschluss(b, dl.laenge(), 222, zeiger, 2);
  return 0;
}

// Angular dimension: v is the vertex, pa and pb are points on the right and left leg, m and t the
// points that stand in for the right and left end on the arc when a side is missing.
int hse504_hole_wima_datn(MASS_BAU& b, const PUNKT& v, const PUNKT& pa, const PUNKT& pb, const PUNKT& m,
                          const PUNKT& t, double radius, const SEITEN& s) {
  TrcScope trc("hse504");
  SEITEN_STAND z(s);
  MSHL_PUNKTE& rw = z.rw;
  MSHL_PUNKTE& lw = z.lw;
  PFEIL& rp = z.rp;
  PFEIL& lp = z.lp;
  STRECKE& rv = z.rv;
  STRECKE& lv = z.lv;
  PUNKT km, ka, ke;
  VELM_ATTR k_attr;
  bool bogen_gesucht = true;
  b.rahmen_rest = s.box;
  std::string kw;
  // A witness line from the vertex, else from the leg's point.
  auto hilfs = [&](const PUNKT& bein, MSHL_PUNKTE* w) {
    int r = hse516_hole_mhili(&v, w);
    // -99 means that the line does not begin at the vertex. Other results are final, so a broken
    // record is not read a second time.
    if (r == -99) r = hse516_hole_mhili(&bein, w);
    return r;
  };
  if (IGES_BRX_VERSION == 1) {
    bool ok = true;
    while (naechster(kw) && kw.rfind("d_string_angle", 0) == 0)
      if (!text_sammeln(b)) break;
    // In the classic order each side has its witness line and then its arrowhead, right side
    // first, and the arc comes last. Failures are only noted in ok until the arc has been read.
    for (int seite = 0; seite < 2; ++seite) {
      if ((seite == 0 ? s.right : s.left) != 1) continue;
      MSHL_PUNKTE& w = seite == 0 ? rw : lw;
      PFEIL& p = seite == 0 ? rp : lp;
      const int r = hilfs(seite == 0 ? pa : pb, &w);
      if (r == -1) ok = false;
      // A witness line may come in two pieces. The second is looked for at the end of the first,
      // and only -1 counts as an error, because it need not exist.
      if (r == 0 && w.anzahl == 2 && hse516_hole_mhili(&w.p[1], &w) == -1) ok = false;
      p.gelesen = hse515_hole_pfeil(&p.punkte, &p.hoehe, &p.breite, &p.hinten, &p.form) == 0;
      if (!p.gelesen) ok = false;
    }
    if (hse513_hole_mass_arc(&km, &ka, &ke, &k_attr) != 0) ok = false;
    if (!ok) return -1;
  } else {
    while (naechster(kw)) {
      if (kw == "d_line") {
        if (const int r = z.zeugen([&](bool rechts, MSHL_PUNKTE* w) { return hilfs(rechts ? pa : pb, w); }); r == 1)
          continue;
        else if (r != 0)
          return r;
        if (b.rahmen_rest > 0) {
          --b.rahmen_rest;
          if (!hse524_ezge_mass_li(b, "hse504", kw)) break;
          continue;
        }
        if (z.verl_dran()) {
          if (const int r = z.verl_lesen(); r != 0) return r;
          continue;
        }
      }
      if (z.pfeil_dran(kw)) {
        if (const int r = z.pfeil_lesen(); r != 0) return r;
        continue;
      }
      if (kw == "d_arc_3p") {
        // Unlike the radius dimension, the box takes its arcs first here. The next arc is the
        // dimension line, and later ones are skipped.
        if (b.rahmen_rest > 0) {
          --b.rahmen_rest;
          if (!hse525_ezge_mass_arc(b, "hse504", kw)) break;
        } else if (bogen_gesucht) {
          if (const int r = hse513_hole_mass_arc(&km, &ka, &ke, &k_attr); r != 0) return r;
          bogen_gesucht = false;
        } else {
          meldung("hse504", "%s : Masssubelement '%s' ist nicht die Masslinie und gehoert auch nicht zum Massrahmen -> wird ignoriert !\n", kw);
          if (!ueberspringen()) break;
        }
        continue;
      }
      if (!text_oder_weg(b, kw, "hse504")) break;
    }
  }
  if (b.strings.empty()) return -1;

  long zeiger[5] = {0, 0, 0, 0, 0};
  zeiger[0] = note_schreiben(b);
  VELM_ATTR l_attr(k_attr), r_attr(k_attr);
  PUNKT rpkt[4], lpkt[4];
  rpkt[0] = ka;
  lpkt[0] = ke;
  // With one side missing both leaders share the arc's end on that side as their second point. The
  // missing side's leader starts at the record's own point and is blanked.
  if (s.right == 0) {
    rp.leer();
    r_attr.status.blank = 1;
    lpkt[1] = rpkt[1] = ka;
    rpkt[0] = m;
  } else if (s.left == 0) {
    lp.leer();
    l_attr.status.blank = 1;
    lpkt[1] = rpkt[1] = ke;
    lpkt[0] = t;
  } else {
    double l = std::sqrt(abstand2(ka, ke));
    // Equal ends would divide by zero. With 1 the differences below are still zero, and q falls on
    // the vertex.
    if (l == 0.0) l = 1.0;
    // The middle of the arc, at right angles to the chord. For v (0, 0), radius 10, ka (10, 0) and
    // ke (0, 10) the chord is 14.14 long and q is (7.07, 7.07). It also holds for arcs above 180
    // degrees when they run counterclockwise from ka to ke.
    const PUNKT q(v.x + radius / l * (ke.y - ka.y), v.y + radius / l * (ka.x - ke.x), 0.0);
    lpkt[1] = rpkt[1] = q;
  }
  int rn = 2, ln = 2;
  if (rv.gelesen) {
    // The leader goes from the tip to the middle of the arc, back to the tip and on to the end of
    // the extension, which makes four points.
    rpkt[2] = rpkt[0];
    rpkt[3] = rv.e;
    rn = 4;
  }
  if (lv.gelesen) {
    lpkt[2] = lpkt[0];
    lpkt[3] = lv.e;
    ln = 4;
  }
  if (dxf_dwg()) {
    pfeil_zeichnen(b, lp);
    pfeil_zeichnen(b, rp);
    IGES_KRBG k;
    k.attr.copy(&b.mass->attr);
    k.krbg.mitt = km;
    k.krbg.anfg = ka;
    k.krbg.ende = ke;
    // Taken from the arc that was read, not from the radius in the record's head, so that it fits
    // the points drawn.
    k.krbg.radius_wert = std::sqrt(abstand2(km, ka));
    zeile_null(100, 0, "MSL     ");
    dpe280_ezge_krbg(0, 0, k, SECT_ZEIL_STRC);
    if (rv.gelesen) linie_zeichnen(rv.a, rv.e, b.mass->attr);
    if (lv.gelesen) linie_zeichnen(lv.a, lv.e, b.mass->attr);
  } else {
    zeiger[1] = leader(rn, rp, rpkt, r_attr);
    zeiger[2] = leader(ln, lp, lpkt, l_attr);
  }
  VELM_ATTR leer;
  leer.set();
  leer.status.blank = 1;
  for (int seite = 0; seite < 2; ++seite) {
    MSHL_PUNKTE& w = seite == 0 ? rw : lw;
    // Both witness lines are always passed on. A missing one is replaced by a blanked line from
    // the vertex to m or t.
    if (w.anzahl == 0) {
      w.p[0] = PUNKT(v.x, v.y, 0.0);
      w.p[1] = seite == 0 ? m : t;
      w.anzahl = 2;
      w.attr.copy(&leer);
    }
  }
  // Right before left here, as with the leaders of this type and contrary to the linear dimension.
  zeiger[3] = hilfslinie(rw);
  zeiger[4] = hilfslinie(lw);
  if (IGES_WIMA* wi = b.mass->wima()) {
    wi->vert = v;
    wi->rads = radius;
  }
  rahmen_schreiben(b);
  // An angle has no length to pass as value, hence 0.0.
  abschluss(b, 0.0, 202, zeiger, 5);
  return 0;
}

// A word parameter looked up in a table: 0 with its code; -1 missing or
// unknown.
int code_param(HSE_FOLGE& f, std::span<const B_ZUOR> tabelle, std::uint32_t* code, std::string* wort = nullptr) {
  std::string w;
  if (!f.wort(w)) return -1;
  // Handed out before the lookup, so the caller has the word even when the table does not know it.
  if (wort) *wort = w;
  return hse501_get_code(w, tabelle, static_cast<int>(tabelle.size()), code);
}

bool punkt_lesen(HSE_FOLGE& f, PUNKT* p, const VEKTOR& ref) {
  if (!f.real(p->x) || !f.real(p->y)) return false;
  // Points are kept relative to the reference point, so the subtraction belongs to the reading and
  // must not be repeated later.
  p->x -= ref.x;
  p->y -= ref.y;
  p->z = 0.0;
  return true;
}

}  // namespace

// Results: 0 converted, -1 unreadable or unknown record, -99 a dimension that is left out on
// purpose. The parameters have no names in the stream, so the order of the reads below is the
// format.
int hse500_hole_mass_datn(long row, long posi, IGES_MASS* mass, DPE_ARBEIT& w) {
  TrcScope trc("hse500");
  const VEKTOR ref = hse101_hole_ref_world();
  HSE_FOLGE f("hse500");
  HSE_WERTE kopf;
  if (!f.anfang(posi, kopf)) return -1;
  if (IGES_TEST_ART > 3)
    std::printf("hse500_hole_mass_datn : ID %s Offset %ld Type   %s\n", kopf.id.c_str(), posi, kopf.keyword.c_str());
  IGES_ELEM_LIST[row].iges_type = 216;
  const bool distanz = kopf.keyword == "measure_distance";
  if (!distanz && kopf.keyword != "measure") {
    // The records of the newer form read and write themselves.
    using HOLER = int (*)(long, IGES_MASS*, DPE_ARBEIT&);
    static constexpr std::pair<const char*, HOLER> NEU[] = {{"dimension_distance", DimDis_hole_mass_datn},
                                                            {"dimension_diameter", DimDia_hole_mass_datn},
                                                            {"dimension_radius", DimRam_hole_mass_datn},
                                                            {"dimension_angular", DimAng_hole_mass_datn}};
    for (const auto& [keyword, holen] : NEU)
      if (kopf.keyword == keyword) return holen(row, mass, w);
    return -1;
  }
  VELM_ATTR& a = mass->attr;
  std::uint32_t code = 0;
  if (!f.vorne(a) || code_param(f, MASS_STAT_ZUOR, &code) != 0) return -1;
  a.status.blank = static_cast<std::uint8_t>(code);
  if (!f.farbe(a)) return -1;
  // Passes over the words up to "end". The id starts empty, so at least one word is read, and a
  // record that stops before "end" gives -1.
  for (std::string id; id != "end";)
    if (!f.wort(id)) return -1;
  std::string art_wort;
  std::uint32_t art = 0;
  if (code_param(f, MASS_ART_ZUOR, &art, &art_wort) != 0) return -1;
  mass->code = static_cast<std::int32_t>(art);
  PUNKT s1, s2;
  if (!distanz && (!punkt_lesen(f, &s1, ref) || !punkt_lesen(f, &s2, ref))) return -1;
  // The low three bits choose the type: 1 linear, 2 diameter, 3 radius, the others angular.
  const unsigned bits = art & 7u;
  PUNKT g[5];
  double radius = 0.0;
  // Linear and diameter records hold four points, a radius two, an angular one five and then the
  // radius.
  const int anzahl = bits == 1 || bits == 2 ? 4 : bits == 3 ? 2 : 5;
  for (int i = 0; i < anzahl; ++i) {
    // "measure_distance" gives a linear dimension's points as x and y on
    // one parameter line.
    if (distanz && bits == 1) {
      if (hse151_read_point_param(&g[i]) != 0) return -1;
      g[i].x -= ref.x;
      g[i].y -= ref.y;
      g[i].z = 0.0;
    } else if (!punkt_lesen(f, &g[i], ref)) {
      return -1;
    }
  }
  if (anzahl == 5 && !f.real(radius)) return -1;
  if (bits == 1 || bits == 2) {
    mass->kind = bits == 1 ? 216 : 206;
    // The order matters: the kind is set first, then the part is made, and only then is it asked
    // for by type.
    mass->new_part();
    hse506_masstab(&s1, s2, &g[0], g[1], 0);
    if (IGES_ABMA* p = mass->abma()) {
      p->p1 = g[0];
      p->p2 = g[1];
      p->mp = g[2];
      if (art_wort == "pointpointhor") {
        p->aligned = 1;
        p->angle = 0.0;
      } else if (art_wort == "pointpointvert") {
        p->aligned = 2;
        p->angle = 90.0;
      } else {
        VEKTOR d(g[2].x - g[3].x, g[2].y - g[3].y, 0.0);
        double wnk = std::atan2(d.y, d.x);
        if (wnk < 0.0) wnk += 2.0 * M_PI;
        // A level or upright line gets the same angle in either direction. From g[2] (0, 10) and
        // g[3] (50, 10) the difference is (-50, 0), which gives 180 degrees and is set to 0; 270
        // becomes 90. Slanted lines keep their direction, 225 stays 225.
        if (std::fabs(wnk - M_PI) < ALLG_SYST_EPSL)
          wnk = 0.0;
        else if (std::fabs(wnk - 1.5 * M_PI) < ALLG_SYST_EPSL)
          wnk = M_PI / 2.0;
        p->angle = wnk * 180.0 / 3.141592653589793;
      }
    } else if (IGES_DUMA* d = mass->duma()) {
      d->p1 = g[0];
      d->p2 = g[1];
      d->mitt = g[2];
      // The direction is kept here: a level line with g[2] on the left stays at 180 degrees.
      double wnk = std::atan2(g[2].y - g[3].y, g[2].x - g[3].x);
      if (wnk < 0.0) wnk += 2.0 * M_PI;
      d->angle = wnk * 180.0 / 3.141592653589793;
    }
  } else if (bits == 3) {
    IGES_ELEM_LIST[row].iges_type = 222;
    mass->kind = 222;
    mass->new_part();
    hse506_masstab(&s1, s2, &g[0], g[1], 0);
    if (IGES_RAMA* r = mass->rama()) {
      r->mitt = g[0];
      r->pick = g[1];
    }
  } else {
    IGES_ELEM_LIST[row].iges_type = 202;
    mass->kind = 202;
    mass->new_part();
    hse506_masstab(&s1, s2, &g[0], g[1], 0);
    if (IGES_WIMA* wi = mass->wima()) {
      wi->ba = g[0];
      wi->be = g[1];
      wi->vert = g[2];
      wi->mp = g[3];
      wi->pnkt5 = g[4];
      wi->rads = radius;
    }
  }
  SEITEN s;
  std::string weg, symbol, post, trans, mkind, mbox;
  // "measure_distance" has just this one word before its counted section, so the side codes in s
  // stay 0 and its builder does not get them.
  if (distanz) {
    if (!f.wort(mbox)) return -1;
  } else {
    std::uint32_t c = 0;
    // The two text codes are read for their place in the stream and checked against the tables; c
    // is overwritten each time and only the later text position is kept.
    if (code_param(f, MASS_VTXT_ZUOR, &c) != 0 || !f.wort(symbol) || code_param(f, MASS_NTXT_ZUOR, &c) != 0 ||
        !f.wort(post))
      return -1;
    if (symbol == "diam" || symbol == "square" || symbol == "almost") mass->texts.set_symbol(symbol.c_str());
    // Bit 0x8000 of the kind selects the word table for chain dimensions; the other dimensions
    // have their own.
    if (code_param(f, (art & 0x8000) ? std::span<const B_ZUOR>(KETT_TPOS_ZUOR) : std::span<const B_ZUOR>(MASS_TPOS_ZUOR),
                   &c) != 0)
      return -1;
    s.tpos = c;
    if (!f.wort(trans) || !f.wort(mkind) || !f.wort(mbox)) return -1;
    if (mkind == "meas_raw" || mkind == "meas_aux") mass->texts.set_meas_kind(mkind.c_str());
    long count = 0;
    if (!f.zahl(count)) return -1;
    s.count = static_cast<int>(count);
    hse507_get_measure_box_elem(&s.box, mkind, mbox, trans, post);
    if (bits == 3) {
      if (code_param(f, MASS_KURZ_ZUOR, &s.kurz) != 0 || code_param(f, MASS_PFEI_ZUOR, &s.pfeil) != 0) return -1;
    } else if (code_param(f, MASS_RECH_ZUOR, &s.right) != 0 || code_param(f, MASS_LINK_ZUOR, &s.left) != 0 ||
               code_param(f, MASS_RPFE_ZUOR, &s.rarr) != 0 || code_param(f, MASS_LPFE_ZUOR, &s.larr) != 0) {
      return -1;
    }
  }
  // Decided after the head is read and before a builder runs, so a blanked dimension leaves
  // nothing in the output.
  if (IGES_BLAN_ART == 0 && a.status.blank == 1) return -99;
  MASS_BAU b;
  b.row = row;
  b.mass = mass;
  b.w = &w;
  int r = -1;
  // The builders take the points in different orders, so each call has to keep its own
  // arrangement. Low bits 5 are converted only when mode bit 0x10 is set, otherwise the result is
  // -99.
  if ((bits == 1 || bits == 2) && distanz)
    r = hse502_hole_abma_datn_neu(b, art, g[3], g[2]);
  else if (bits == 1 || bits == 2)
    r = hse502_hole_abma_datn(b, art, g[1], g[0], g[3], g[2], s);
  else if (bits == 3)
    r = hse503_hole_rama_datn(b, g[0], s);
  else if (bits == 5 && !(SYST_MODE & 0x10))
    r = -99;
  else
    r = hse504_hole_wima_datn(b, g[2], g[0], g[1], g[3], g[4], radius, s);
  // Done before the result is looked at, so what is left of this record's input is dropped after a
  // failed builder too.
  inp_all.clear();
  if (r != 0) return r;
  if (IGES_TEST_ART > 3) std::printf("hse500_hole_mass_datn : ok \n");
  return 0;
}
