/*
 * Reads the graphic sub-elements of a dimension and builds the leaders and witness lines written
 * for it. The hse511 to hse516 readers fetch one sub-element each through the general line,
 * polyline and arc readers and map its points with the scale that hse506 keeps in g_skala, so that
 * scale must be set before the first of them runs. hse517 then orders the points of a leader, and
 * hse522 and hse523 fill the records or write them as subordinate entities. Scale and scratch row
 * 0 are shared by all calls, so two dimensions cannot be handled interleaved.
 */
#include "outbound/hse_mass_teile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/igs_layout.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_gruppe.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_hole_einfach.h"
#include "outbound/hse_hole_kurven.h"
#include "outbound/hse_reader.h"

namespace {

MASS_SKALA g_skala;

PUNKT abgebildet(PUNKT p) {
  // With q1 null, hse506 writes the result back into p; the other two arguments are not used when
  // applying.
  hse506_masstab(&p, p, nullptr, p, 1);
  return p;
}

bool beginnt(const std::string& w, const char* vorn) { return w.rfind(vorn, 0) == 0; }

// Row 0 as the scratch row of a child entity.
void zeile_null(int type, int form, const char* label) {
  IGES_LIST& z = IGES_ELEM_LIST[0];
  z.iges_type = type;
  z.form = form;
  z.dirc_entr.set(label);
}

// The position of the next sub-element's parameter; false at the end of
// the section.
bool naechstes(long* posi) { return hse135_get_elem_id(posi) == 0; }

}  // namespace

int hse501_get_code(const std::string& word, std::span<const B_ZUOR> table, int count, std::uint32_t* code) {
  TrcScope trc("hse501");
  // A count below zero searches nothing, and one beyond the table stops at its end. Without a
  // match *code keeps its value.
  const std::size_t n = std::min<std::size_t>(count < 0 ? 0 : static_cast<std::size_t>(count), table.size());
  for (std::size_t i = 0; i < n; ++i)
    if (word == table[i].word) {
      *code = table[i].code;
      return 0;
    }
  return -1;
}

MASS_SKALA& hse505_mass_skala() { return g_skala; }

// With apply 0 it derives the scale that takes s1 to q1 and s2 to q2, and q1 must then not be
// null. Otherwise it maps s1 into q1, or in place when q1 is null; z stays as it is.
int hse506_masstab(PUNKT* s1, const PUNKT& s2, PUNKT* q1, const PUNKT& q2, int apply) {
  TrcScope trc("hse506");
  if (apply != 0) {
    PUNKT& ziel = q1 ? *q1 : *s1;
    // A copy, because the target may be s1 itself and x is overwritten before y is calculated.
    const PUNKT q = *s1;
    ziel.x = g_skala.fakt * q.x + g_skala.offs_x;
    ziel.y = g_skala.fakt * q.y + g_skala.offs_y;
    return 0;
  }
  const double dx = s2.x - s1->x, dy = s2.y - s1->y;
  // Two equal points give no factor, so the scale goes back to its default.
  if (dx == 0.0 && dy == 0.0) {
    g_skala = MASS_SKALA{};
    return 0;
  }
  // The axis with the larger extent gives the factor for both, which avoids dividing by a tiny or
  // zero difference. Example: (0,0) to (5,5) and (10,0) to (25,5) give the factor 20 / 10 = 2 and
  // the offsets 5 and 5, so (3,1) becomes (11,7).
  g_skala.fakt = std::fabs(dy) < std::fabs(dx) ? (q2.x - q1->x) / dx : (q2.y - q1->y) / dy;
  g_skala.offs_x = q1->x - g_skala.fakt * s1->x;
  g_skala.offs_y = q1->y - g_skala.fakt * s1->y;
  return 0;
}

// Counts the elements the measure box is made of: a base number from the kind, plus one each for
// the box and for a translated text. Only the prefixes "no_" and "not_" mean absent; any other
// word counts as present. A "box_contline" with a post text, a box and no translation gives 5 + 1
// = 6.
void hse507_get_measure_box_elem(int* count, const std::string& meas_kind, const std::string& meas_box,
                                 const std::string& translated, const std::string& post_text) {
  TrcScope trc("hse507");
  int n = 0;
  if (meas_kind == "box_contline")
    n = beginnt(post_text, "no_") ? 4 : 5;
  else if (meas_kind == "box_control" || meas_kind == "meas_theoretical" || meas_kind == "theoretical")
    n = 4;
  if (!beginnt(meas_box, "no_")) ++n;
  if (!beginnt(translated, "not_")) ++n;
  if (IGES_TEST_ART > 4) {
    std::printf("hse507 : measkind '%s', measbox '%s', translated '%s', posttext '%s'\n", meas_kind.c_str(),
                meas_box.c_str(), translated.c_str(), post_text.c_str());
    std::printf("         Erkannte Anzahl der Massrahmenelemente -> %d\n", n);
  }
  *count = n;
}

// Takes the last three points as base, base and tip. The base points (0,-1) and (0,1) with the tip
// (4,0) give height 4, breadth 2 and the back at (0,0). With fewer points the outputs stay
// untouched.
int hse515_pfeil_form(const std::vector<PUNKT>& punkte, double* hoehe, double* breite, PUNKT* hinten) {
  const std::size_t n = punkte.size();
  if (n < 3) return -1;
  const PUNKT& spitze = punkte[n - 1];
  const PUNKT& b1 = punkte[n - 3];
  const PUNKT& b2 = punkte[n - 2];
  PUNKT mitte((b1.x + b2.x) / 2.0, (b1.y + b2.y) / 2.0, 0.0);
  *hoehe = std::hypot(spitze.x - mitte.x, spitze.y - mitte.y);
  *breite = std::hypot(b2.x - b1.x, b2.y - b1.y);
  *hinten = mitte;
  return 0;
}

int hse511_hole_mass_li(PUNKT* anfang, PUNKT* ende, VELM_ATTR* attr) {
  TrcScope trc("hse511");
  long posi = 0;
  if (!naechstes(&posi)) return -1;
  IGES_LINE l;
  l.attr.set();
  const int r = hse240_hole_line_datn(0, posi, &l);
  if (r != 0) return r;
  *anfang = abgebildet(l.line.anfg);
  *ende = abgebildet(l.line.ende);
  // The dimension is flat, so a height left from the line is dropped.
  anfang->z = ende->z = 0.0;
  if (attr) attr->copy(&l.attr);
  return 0;
}

int hse512_hole_mass_poly(IGES_COPD* poly) {
  TrcScope trc("hse512");
  poly->attr.set();
  long posi = 0;
  if (!naechstes(&posi)) return -1;
  const int r = hse710_hole_copd_daten(0, posi, poly);
  if (r != 0) return r;
  // Mapped only after a good read; on failure the points are not in the scale of the dimension.
  for (PUNKT& p : poly->pnkt) p = abgebildet(p);
  return 0;
}

int hse513_hole_mass_arc(PUNKT* mitte, PUNKT* anfang, PUNKT* ende, VELM_ATTR* attr) {
  TrcScope trc("hse513");
  long posi = 0;
  if (!naechstes(&posi)) return -1;
  IGES_KRBG k;
  k.attr.set();
  const int r = hse280_hole_krbg_datn(0, posi, &k);
  if (r != 0) return r;
  *mitte = abgebildet(k.krbg.mitt);
  *anfang = abgebildet(k.krbg.anfg);
  *ende = abgebildet(k.krbg.ende);
  if (attr) attr->copy(&k.attr);
  return 0;
}

int hse514_hole_mass_cir(PUNKT* mitte, double* radius, VELM_ATTR* attr) {
  TrcScope trc("hse514");
  PUNKT m, a, e;
  // A circle is read as an arc. Its start lies on the circle, and since both points are already
  // mapped, the radius includes the scale.
  const int r = hse513_hole_mass_arc(&m, &a, &e, attr);
  if (r != 0) return r;
  *mitte = m;
  *radius = std::hypot(a.x - m.x, a.y - m.y);
  return 0;
}

// Reads one arrowhead and reduces it to size, back point and form. A polygon keeps all its points
// in pfeil, while a circle or a stroke leaves only its centre.
int hse515_hole_pfeil(IGES_COPD* pfeil, double* hoehe, double* breite, PUNKT* hinten, int* form) {
  TrcScope trc("hse515");
  long posi = 0;
  std::string kw;
  if (hse140_read_next_velm_sub_type(&posi, kw) != 0) return -1;
  if (kw == "d_polyline" || kw == "d_nonfill_triangle" || kw == "d_triangle") {
    if (const int r = hse512_hole_mass_poly(pfeil); r != 0) return r;
    // Size and back need the tip and the two base points.
    if (hse515_pfeil_form(pfeil->pnkt, hoehe, breite, hinten) != 0) {
      // The number goes along with the warning and is cleared afterwards, so that no later message
      // carries it.
      FEHL_MELD_STRC.zahl = pfeil->anzl();
      mfa110_meld_warn("hse515", 1000, 1);
      FEHL_MELD_STRC.clear();
      return -1;
    }
    *form = 2;
    return 0;
  }
  if (kw == "d_circle") {
    PUNKT m;
    double radius = 0.0;
    if (const int r = hse514_hole_mass_cir(&m, &radius, &pfeil->attr); r != 0) return r;
    *hoehe = *breite = radius;
    *form = 5;
    pfeil->pnkt.assign(1, m);
    *hinten = m;
    return 0;
  }
  if (IGES_TEST_ART > 4) std::printf("hse515 : Unbekannter Pfeiltyp '%s'\n", kw.c_str());
  // Every other type is read as a line and taken for an oblique stroke. The size is half the
  // extent of a stroke at 45 degrees along one axis: length 4 gives 0.3536 * 4 = 1.414.
  PUNKT a, e;
  if (const int r = hse511_hole_mass_li(&a, &e, &pfeil->attr); r != 0) return r;
  *hoehe = *breite = std::sqrt(0.125) * std::hypot(e.x - a.x, e.y - a.y);
  *form = 9;
  const PUNKT mitte((a.x + e.x) / 2.0, (a.y + e.y) / 2.0, 0.0);
  pfeil->pnkt.assign(1, mitte);
  *hinten = mitte;
  return 0;
}

// Adds the next sub-element to a witness line if it is a line that belongs to it. 0 is also
// returned when the next one is no line, so the caller must look at anzahl to see whether
// something was added. -99 means a line was there but starts elsewhere.
int hse516_hole_mhili(const PUNKT* ursprung, MSHL_PUNKTE* w) {
  TrcScope trc("hse516");
  long posi = 0;
  std::string kw;
  if (hse140_read_next_velm_sub_type(&posi, kw) != 0) return -1;
  if (kw != "d_line") return 0;
  const long merk = inp_all.tell();
  PUNKT a, e;
  VELM_ATTR attr;
  if (const int r = hse511_hole_mass_li(&a, &e, &attr); r != 0) return r;
  const double laenge2 = (e.x - a.x) * (e.x - a.x) + (e.y - a.y) * (e.y - a.y);
  // A line of no length is taken wherever it lies, and without an origin every line is. The
  // lengths are compared squared, so no root is needed.
  const bool genommen = laenge2 < ALLG_SYST_EPSL || !ursprung ||
                        (a.x - ursprung->x) * (a.x - ursprung->x) + (a.y - ursprung->y) * (a.y - ursprung->y) <
                            ALLG_SYST_EPSL;
  if (!genommen) {
    // Back to where the type had been read, so that the declined line can still be read as
    // something else.
    inp_all.seek(merk);
    return -99;
  }
  // Room for three points: the start and the ends of two segments.
  const int neu = w->anzahl == 0 ? 2 : w->anzahl + 1;
  if (neu > MSHL_PUNKTE::PLATZ) {
    FEHL_MELD_STRC.zahl = neu;
    mfa110_meld_warn("hse516", 1000, 1);
    FEHL_MELD_STRC.clear();
    return -1;
  }
  // The first line gives both its ends; each later one adds only its end, so anzahl goes 0, 2, 3.
  if (w->anzahl == 0) w->p[0] = a;
  w->p[neu - 1] = e;
  w->anzahl = neu;
  // The attributes of the last line taken hold for the whole witness line.
  w->attr.copy(&attr);
  return 0;
}

// Expects the tip in punkte[0] and completes the leader to two or three points ending at treffen.
int hse517_sort_pfpkt(const PUNKT& verl_ende, const PUNKT& pfeil_hinten, const PUNKT& treffen, int verl_gefunden,
                      int form, PUNKT punkte[3], int* anzahl) {
  TrcScope trc("hse517");
  int c = 1;
  const PUNKT& p0 = punkte[0];
  if (verl_gefunden == 1) {
    punkte[1] = verl_ende;
    c = 2;
  } else if (form == 2 && (treffen.x - p0.x) * (pfeil_hinten.x - p0.x) + (treffen.y - p0.y) * (pfeil_hinten.y - p0.y) <= 0.0) {
    punkte[1] = pfeil_hinten;
    c = 2;
  }
  punkte[c] = treffen;
  *anzahl = c + 1;
  return 0;
}

void report_missing_part(DPE_ARBEIT& w, int number, const char* module) {
  std::vector<int>& g = w.mass_gemeldet;
  // Each number is reported once for as long as w keeps its list, whatever module asks again.
  if (std::find(g.begin(), g.end(), number) != g.end()) return;
  g.push_back(number);
  mfa110_meld_warn(module, number, 1);
}

int hse520_ezge_mass_sohn(const long* zeiger, int anzahl, std::vector<ELEM_SOEHNE>* kinder) {
  TrcScope trc("hse520");
  kinder->clear();
  for (int i = 0; i < anzahl; ++i) {
    ELEM_SOEHNE e;
    e.de_ptr = static_cast<std::int32_t>(zeiger[i]);
    kinder->push_back(std::move(e));
  }
  return 0;
}

// The first point of pfeil becomes the arrowhead, the others the points of the leader line.
int hse522_ezge_mspf_satz(double hoehe, double breite, const IGES_COPD& pfeil, IGES_MSPF* m) {
  TrcScope trc("hse522");
  m->pnkt.clear();
  if (pfeil.pnkt.empty()) return -1;
  m->pfeil_hoeh = hoehe;
  m->pfeil_brei = breite;
  m->zt = 0.0;
  m->pfeil = pfeil.pnkt[0];
  m->pnkt.assign(pfeil.pnkt.begin() + 1, pfeil.pnkt.end());
  m->attr.copy(&pfeil.attr);
  // Must follow the copy, which would otherwise bring back the status of the sub-element.
  m->attr.status.subordinate = 1;
  m->zusa_ptr.clear();
  return 0;
}

int hse522_ezge_mspf(int anzahl, double hoehe, double breite, const PUNKT* punkte, const VELM_ATTR& attr, int form,
                     long* zeiger) {
  TrcScope trc("hse522");
  if (anzahl < 1) return -1;
  IGES_MSPF m;
  m.pfeil_hoeh = hoehe;
  m.pfeil_brei = breite;
  m.pfeil = punkte[0];
  m.pnkt.assign(punkte + 1, punkte + anzahl);
  m.attr.copy(&attr);
  m.attr.status.subordinate = 1;
  // The writer gets only the number 0 for the row, so type, form and label must stand there first.
  // The D counter is read before writing because it then names this entity and not the next.
  zeile_null(214, zti620_hole_iges_mspf_form(form), "MSPF    ");
  *zeiger = SECT_ZEIL_STRC.D;
  dpe560_ezge_mspf(0, 0, m, SECT_ZEIL_STRC);
  return 0;
}

int hse523_ezge_mshl_satz(int ip, int anzahl, const PUNKT* punkte, const VELM_ATTR& attr, IGES_COPD* w) {
  TrcScope trc("hse523");
  w->pnkt.clear();
  w->ip = ip;
  // A witness line alternates between blank and drawn segments, so every point but the last is
  // doubled and the blank ones shrink to nothing. Two points give p0, p0, p1; three give p0, p0,
  // p1, p1, p2, always an odd number.
  for (int i = 0; i < 2 * anzahl - 1; ++i) w->pnkt.push_back(punkte[i / 2]);
  w->attr.copy(&attr);
  w->attr.status.subordinate = 1;
  w->zusa_ptr.clear();
  return 0;
}

int hse523_ezge_mshl(int ip, int anzahl, const PUNKT* punkte, const VELM_ATTR& attr, long* zeiger) {
  IGES_COPD w;
  if (const int r = hse523_ezge_mshl_satz(ip, anzahl, punkte, attr, &w); r != 0) return r;
  TrcScope trc("hse523");
  zeile_null(106, 40, "MSHL    ");
  *zeiger = SECT_ZEIL_STRC.D;
  dpe710_ezge_copd(0, 0, w, SECT_ZEIL_STRC);
  return 0;
}
