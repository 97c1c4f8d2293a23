// The dimensions of the newer record form written: the record is read
// whole first, so a record that cannot be read leaves no part in the file.
#include <cmath>
#include <memory>
#include <type_traits>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/igs_layout.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_gruppe.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_dim_satz.h"
#include "outbound/hse_mass_teile.h"
#include "outbound/hse_reader.h"

namespace {

constexpr double PI = 3.141592653589793;

// Either bit is enough. The write methods choose by this between IGES leaders and arrowheads with
// separate dimension lines.
bool dxf_dwg() { return (SYST_MODE & (0x4000 | 0x8000)) != 0; }
// DXF release 12 through the own writer: no notes and no leaders there.
bool dxf12() { return &dpe010_ausgabe() == &dpe030_dxf12_ausgabe(); }

// Distance in the drawing plane; z is ignored, so (0, 0, 5) and (3, 4, 9) are 5 apart.
double abstand(const PUNKT& a, const PUNKT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void teil_fehlt(DimAusgabe& aus, int nummer) { report_missing_part(*aus.w, nummer, "hse502"); }

// A part written with a row of its own; its directory-entry pointer when
// the creator wrote it, else 0.
template <class F>
long teil(int type, int form, const char* label, F schreiben) {
  // Without a free row nothing is written and the result 0 leaves the child's place empty.
  const int r = ldv125_get_next_free_index();
  if (r < 0) return 0;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = type;
  z.form = form;
  z.dirc_entr.set(label);
  // Noted before the creator runs, because the creator is handed SECT_ZEIL_STRC and may move D on;
  // afterwards it could no longer name this part's entry.
  const long de = SECT_ZEIL_STRC.D;
  const int e = schreiben(r);
  // The row stays taken in both cases; a failed part is marked 'e' and its pointer is withheld
  // from the father.
  ldv701_setz_stat_flag(r, e == 0 ? 'd' : 'e');
  z.lstf_bits = chk001_in_vdais(r);
  return e == 0 ? de : 0;
}

// Works on a copy, so the dimension's own attributes keep their subordinate state while its parts
// are marked as dependent.
VELM_ATTR untergeordnet(const VELM_ATTR& attr) {
  VELM_ATTR a(attr);
  a.status.subordinate = 1;
  return a;
}

// Row 0 serves as a shared scratch row for parts that get no row of their own. Each call
// overwrites it, so it has to be set again right before every creator call.
void zeile_null(int type, const char* label) {
  IGES_LIST& z = IGES_ELEM_LIST[0];
  z.iges_type = type;
  z.form = 0;
  z.dirc_entr.set(label);
}

// The far point of a leader: the end point of the set's elements 1 .. n-1
// farthest from `weg` (beyond `best`) that is not the arrowhead `an`.
template <class E>
bool fern(const std::vector<E>& elemente, const PUNKT& an, const PUNKT& weg, double* best, PUNKT* out) {
  bool gefunden = false;
  for (std::size_t i = 1; i < elemente.size(); ++i) {
    // Lines and arcs keep their geometry in different members, but both offer anfg and ende; the
    // choice is made at compile time so one search serves both.
    const auto& g = [&]() -> const auto& {
      if constexpr (std::is_same_v<E, IGES_LINE>)
        return elemente[i].line;
      else
        return elemente[i].krbg;
    }();
    for (const PUNKT* p : {&g.anfg, &g.ende}) {
      const double d = abstand(*p, weg);
      // The comparison is strict, so of two equally distant points the earlier one stays. When
      // nothing qualifies, best and out are left as the caller set them.
      if (*best < d && abstand(*p, an) > ALLG_SYST_EPSL) {
        *best = d;
        *out = *p;
        gefunden = true;
      }
    }
  }
  return gefunden;
}

}  // namespace

// ---- writing the parts ----

int DimTextBlock::write(DimAusgabe& aus) {
  // The missing note is reported but is no failure: place 0 stays 0 and the other parts are still
  // written.
  if (dxf12()) {
    teil_fehlt(aus, 7480);
    return 0;
  }
  IGES_TEXT note;
  note.attr = untergeordnet(aus.attr);
  note.strings = strings;
  aus.kinder[0] = teil(212, 0, "BEMTEXT ", [&](int r) {
    row = r;
    return dpe440_ezge_text(r, 0, note, SECT_ZEIL_STRC);
  });
  return 0;
}

int DimTerminator::WriteMspf(DimAusgabe& aus, int platz) {
  // Needs the points from build_leaders or build_leader. The first becomes the arrowhead and the
  // others the leader's course, so {a1, m, f1} gives arrowhead a1 and the points m, f1.
  if (points.empty()) return -1;
  // This discards the leader that reading filled in. build_leaders takes the arrowhead positions
  // from that leader, so it has to run before this.
  leader.reset();
  leader.pfeil_hoeh = height;
  leader.pfeil_brei = width;
  leader.zt = 0.0;
  leader.pfeil = points[0];
  leader.pnkt.assign(points.begin() + 1, points.end());
  leader.attr = untergeordnet(aus.attr);
  leader.zusa_ptr.clear();
  aus.kinder[platz] = teil(214, zti620_hole_iges_mspf_form(form), "MSPF    ", [&](int r) {
    this->row = r;
    return dpe560_ezge_mspf(r, 0, leader, SECT_ZEIL_STRC);
  });
  return 0;
}

// An arrowhead of a DXF/DWG output: a circle, or the arrowhead's own
// leader where the output has leaders.
void pfeil_dxf(DimTerminator& t, DimAusgabe& aus, int platz) {
  // No arrowhead was read, so the place keeps its 0.
  if (t.count == 0) return;
  // Form 5 is drawn as a closed circle with the arrowhead's width as radius. Point (10, 5) and
  // width 2 give a start and end of (12, 5).
  if (t.form == 5) {
    IGES_KRBG k;
    k.attr.copy(&aus.attr);
    k.krbg.mitt = t.point;
    k.krbg.anfg = k.krbg.ende = PUNKT(t.point.x + t.width, t.point.y, 0.0);
    k.krbg.radius_wert = t.width;
    aus.kinder[platz] = teil(100, 0, "MSPF    ", [&](int r) { return dpe280_ezge_krbg(r, 0, k, SECT_ZEIL_STRC); });
    return;
  }
  if (dxf12()) {
    teil_fehlt(aus, 7481);
    return;
  }
  // Uses the leader and the form as reading left them, whereas WriteMspf rebuilds the leader from
  // the points and maps the form first.
  aus.kinder[platz] = teil(214, t.form, "MSPF    ", [&](int r) { return dpe560_ezge_mspf(r, 0, t.leader, SECT_ZEIL_STRC); });
}

void DimLineSet::write(const VELM_ATTR& attr, bool mit_boegen) const {
  // Taken by value: the method is const and the set's own lines must keep their attributes.
  for (IGES_LINE l : lines) {
    l.attr.copy(&attr);
    zeile_null(110, "MSL     ");
    dpe240_ezge_line(0, 0, l, SECT_ZEIL_STRC);
  }
  // A radius passes false here, so only its lines are written; a terminator pair passes true.
  if (!mit_boegen) return;
  for (IGES_KRBG k : arcs) {
    k.attr.copy(&attr);
    zeile_null(100, "MSL     ");
    dpe280_ezge_krbg(0, 0, k, SECT_ZEIL_STRC);
  }
}

// Gives each leader two or three points: its arrowhead, a common middle point m where both leaders
// meet, and a far point if the dimension line goes on beyond the arrowheads.
int DimTerminatorPair::build_leaders() {
  PUNKT a1 = first.leader.pfeil, a2 = second.leader.pfeil;
  PUNKT m;
  // With only one arrowhead, both leaders start at it and the middle point falls on the same spot.
  if (second.count == 0) {
    a2 = a1;
    m = a1;
  } else if (first.count == 0) {
    a1 = a2;
    m = a2;
  } else if (!lines.arcs.empty()) {
    // For a dimension arc, (dx, dy) is the chord from a1 to a2 turned clockwise by 90 degrees.
    // Going one radius from the centre along it lands on the arc: centre (0, 0), a1 (5, 0), a2 (0,
    // 5) give (5, 5) and m at about (3.54, 3.54).
    const double dx = a2.y - a1.y, dy = a1.x - a2.x;
    double l = std::hypot(dx, dy);
    // Coinciding arrowheads have no chord. The length 1 avoids a division by zero, and m then
    // becomes the centre.
    if (l == 0.0) l = 1.0;
    const KREISBOGEN& c = lines.arcs[0].krbg;
    const double r = abstand(c.anfg, c.mitt);
    m = PUNKT(c.mitt.x + r / l * dx, c.mitt.y + r / l * dy, 0.0);
  } else {
    m = PUNKT((a1.x + a2.x) / 2.0, (a1.y + a2.y) / 2.0, 0.0);
  }
  // The second search starts from the best distance of the first.
  double best = 0.0;
  PUNKT f1, f2;
  bool h1 = false, h2 = false;
  // The far search skips element 0, so a single line cannot contribute a point; in that case the
  // arcs are tried.
  if (lines.lines.size() > 1) {
    h1 = fern(lines.lines, a1, a2, &best, &f1);
    h2 = fern(lines.lines, a2, a1, &best, &f2);
  } else if (!lines.arcs.empty()) {
    h1 = fern(lines.arcs, a1, a2, &best, &f1);
    h2 = fern(lines.arcs, a2, a1, &best, &f2);
  }
  first.points = {a1, m};
  if (h1) first.points.push_back(f1);
  second.points = {a2, m};
  if (h2) second.points.push_back(f2);
  return 0;
}

// In the IGES case the leaders alone carry the dimension line. For DXF/DWG the arrowheads take the
// places 1 and 2, and the lines and arcs follow without becoming children.
int DimTerminatorPair::write(DimAusgabe& aus) {
  if (!dxf_dwg()) {
    first.WriteMspf(aus, 1);
    second.WriteMspf(aus, 2);
    return 0;
  }
  pfeil_dxf(first, aus, 1);
  pfeil_dxf(second, aus, 2);
  lines.write(aus.attr, true);
  return 0;
}

int DimRadiusTerminator::build_leader() {
  // Without a line there is no leader (the dimension is refused before).
  if (lines.lines.empty()) return -1;
  const LINIE& l0 = lines.lines[0].line;
  // Without an arrowhead the point falls back to the start of the first line.
  if (terminator.count == 0) terminator.point = l0.anfg;
  terminator.points = {l0.anfg, l0.ende};
  if (lines.lines.size() >= 2) {
    const LINIE& l1 = lines.lines[1].line;
    // The third point is the end of the second line that lies farther from the start of the first.
    // Lines (0, 0)-(5, 0) and (5, 0)-(9, 0) give (0, 0), (5, 0), (9, 0).
    terminator.points.push_back(abstand(l1.ende, l0.anfg) < abstand(l1.anfg, l0.anfg) ? l1.anfg : l1.ende);
  }
  return 0;
}

int DimRadiusTerminator::write(DimAusgabe& aus) {
  if (!dxf_dwg()) return terminator.WriteMspf(aus, 1);
  pfeil_dxf(terminator, aus, 1);
  lines.write(aus.attr, false);
  return 0;
}

// Two lines A-B and C-D give the points A, A, B, B, C, D. The old points are cleared first, so a
// repeated call does not double them.
int DimWitnessLines::build_points() {
  polyline.pnkt.clear();
  polyline.ip = 1;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    polyline.pnkt.push_back(j == 0 ? lines[0].line.anfg : lines[j - 1].line.ende);
    polyline.pnkt.push_back(lines[j].line.anfg);
    polyline.pnkt.push_back(lines[j].line.ende);
  }
  return 0;
}

// Expects build_points to have run; an empty list takes no row and leaves its place at 0.
int DimWitnessLines::write(DimAusgabe& aus, int platz) {
  if (lines.empty()) return 0;
  polyline.attr = untergeordnet(aus.attr);
  polyline.zusa_ptr.clear();
  aus.kinder[platz] = teil(106, 40, "MSHL    ", [&](int r) {
    row = r;
    return dpe710_ezge_copd(r, 0, polyline, SECT_ZEIL_STRC);
  });
  return 0;
}

// The line gets a row and is marked subordinate, but the pointer teil returns is dropped, since
// free elements have no place among the children. The arc below is treated alike.
int VELM_DIM_LINE::write(const VELM_ATTR& attr) {
  line.attr = untergeordnet(attr);
  line.zusa_ptr.clear();
  teil(110, 0, "LINE    ", [&](int r) { return dpe240_ezge_line(r, 0, line, SECT_ZEIL_STRC); });
  return 0;
}

int VELM_DIM_ARC::write(const VELM_ATTR& attr) {
  arc.attr = untergeordnet(attr);
  arc.zusa_ptr.clear();
  teil(100, 0, "ARC     ", [&](int r) { return dpe280_ezge_krbg(r, 0, arc, SECT_ZEIL_STRC); });
  return 0;
}

int DimRecord::write_subelements(const VELM_ATTR& a) {
  subelements.set_pos(0);
  while (subelements.type_at_pos() >= 0) {
    // The type is asked before take() hands the element over, because the cast below depends on
    // it. The numbers 1 and 2 are those read_tail gave when adding. The element is freed at the
    // end of each round.
    const int type = subelements.type_at_pos();
    std::unique_ptr<EdxTyped> e = subelements.take();
    if (type == 1)
      static_cast<VELM_DIM_LINE*>(e.get())->write(a);
    else if (type == 2)
      static_cast<VELM_DIM_ARC*>(e.get())->write(a);
  }
  return 0;
}

// The order matters: the leader points and the witness points must exist before their write calls.
// Results of the single parts are not passed on; a part that fails simply has 0 in its place, and
// the others are still written.
int DimPairRecord::convert(DimAusgabe& aus) {
  text.write(aus);
  terminators.build_leaders();
  terminators.write(aus);
  witness1.build_points();
  witness2.build_points();
  witness1.write(aus, 3);
  witness2.write(aus, 4);
  return write_subelements(aus.attr);
}

// As for a pair, but with one leader and no witness lines, so only the places 0 and 1 can be
// filled.
int VELM_DIM_RAD::convert(DimAusgabe& aus) {
  text.write(aus);
  terminator.build_leader();
  terminator.write(aus);
  return write_subelements(aus.attr);
}

// ---- the fetchers ----

namespace {

enum class NeuArt { DIST, DIA, RAD, ANG };

// Moves a point to the coordinates of the reference origin and flattens it: (12, 7, 3) with
// reference (10, 5) becomes (2, 2, 0).
void ohne_ref(PUNKT& p, const VEKTOR& ref) {
  p.x -= ref.x;
  p.y -= ref.y;
  p.z = 0.0;
}

// The angle of a direction to the x axis in degrees; folded: pointing left
// gives 0, pointing down 90.
double richtung(const PUNKT& von, const PUNKT& nach, bool falten) {
  // Going from (10, 0) to (0, 0) gives 180 degrees, or 0 when folded. Only the two exact
  // directions, left and down, are folded; 135 degrees stays as it is in both cases.
  double a = VEKTOR(nach.x - von.x, nach.y - von.y, 0.0).angle_x();
  if (falten) {
    if (std::fabs(a - PI) < ALLG_SYST_EPSL)
      a = 0.0;
    else if (std::fabs(a - 1.5 * PI) < ALLG_SYST_EPSL)
      a = PI / 2.0;
  }
  return a * 180.0 / PI;
}

// The measure code of the record's kind word. A word of another kind, or
// none, gives the code of the record's own kind (the kind of its part), so
// that the drawing writer builds the dimension as it builds a "measure"
// record of that kind.
std::uint32_t mass_code(NeuArt art, std::uint32_t kind) {
  // The lowest three bits tell the kind and the higher ones are kept with it. The substitutes pass
  // their own test: 0xB has 3 in these bits, 0x44 has 4.
  const std::uint32_t bits = kind & 7u;
  switch (art) {
    case NeuArt::DIST: return bits == 1 ? kind : 1;
    case NeuArt::DIA: return bits == 2 ? kind : 2;
    case NeuArt::RAD: return bits == 3 ? kind : 0xB;
    case NeuArt::ANG: return bits >= 4 && bits <= 6 ? kind : 0x44;
  }
  return kind;
}

void melde(const char* modul, int nummer, long row) {
  FEHL_MELD_STRC.zahl = static_cast<int>(IGES_ELEM_LIST[row].velm_numm);
  mfa110_meld_warn(modul, nummer, 1);
  FEHL_MELD_STRC.clear();
}

// Runs in three stages: read and check the whole record, fill the dimension and its kind part,
// then write the graphics and link the children. Every early return lies in the first stage, so a
// refused record has neither changed the dimension's data nor written a part.
int neu_holen(NeuArt art, const char* modul, long row, IGES_MASS* mass, DPE_ARBEIT& w) {
  TrcScope trc(modul);
  // The graphics of these records are in the dimension's own coordinates.
  hse505_mass_skala() = MASS_SKALA{};
  std::unique_ptr<DimRecord> rec;
  VELM_DIM_DIST* dist = nullptr;
  VELM_DIM_RAD* rad = nullptr;
  VELM_DIM_ANG* ang = nullptr;
  if (art == NeuArt::RAD)
    rec.reset(rad = new VELM_DIM_RAD);
  else if (art == NeuArt::ANG)
    rec.reset(ang = new VELM_DIM_ANG);
  else
    rec.reset(dist = new VELM_DIM_DIST);
  // The caller's attributes go in first because reading only completes them; a record without a
  // layer name, for example, keeps the one given here.
  rec->attr.copy(&mass->attr);
  const int gelesen = rec->read();
  // Looking for further sub-elements can run into the end of the input, so the stream state is
  // reset on success and on failure alike.
  inp_all.clear();
  if (gelesen != 0) return -1;
  if (rec->text.count() == 0) {
    melde(modul, 7670, row);
    return -1;
  }
  // build_leader needs a first line to start from, so a radius without one is turned away here.
  if (rad && rad->terminator.lines.lines.empty()) {
    melde(modul, 7482, row);
    return -1;
  }
  // A blanked dimension is left out only when IGES_BLAN_ART is 0; this has a result of its own so
  // the caller can tell it from a read error.
  if (IGES_BLAN_ART == 0 && rec->attr.status.blank == 1) return -99;

  mass->attr.copy(&rec->attr);
  mass->code = static_cast<std::int32_t>(mass_code(art, rec->kind));
  const VEKTOR ref = hse101_hole_ref_world();
  double wert = 0.0;
  int type = 216;
  if (dist) {
    // All points are shifted before any is copied into the kind part, so they lie in the same
    // local coordinates as the graphics.
    for (PUNKT* p : {&dist->p1, &dist->p2, &dist->p3, &dist->p4}) ohne_ref(*p, ref);
    wert = abstand(dist->p2, dist->p1);
    if (art == NeuArt::DIST) {
      mass->kind = 216;
      mass->new_part();
      IGES_ABMA* a = mass->abma();
      a->p1 = dist->p2;
      a->p2 = dist->p1;
      a->mp = dist->p4;
      // The two words fix the angle at 0 or 90. Any other word takes the direction from p3 to p4,
      // folded so that a line drawn leftwards still counts as horizontal.
      if (dist->orientation == "pointpointhor") {
        a->aligned = 1;
        a->angle = 0.0;
      } else if (dist->orientation == "pointpointvert") {
        a->aligned = 2;
        a->angle = 90.0;
      } else {
        a->angle = richtung(dist->p3, dist->p4, true);
      }
    } else {
      type = 206;
      mass->kind = 206;
      mass->new_part();
      IGES_DUMA* d = mass->duma();
      d->p1 = dist->p2;
      d->p2 = dist->p1;
      d->mitt = dist->p4;
      // Not folded here, so a leftward diameter line keeps its 180 degrees.
      d->angle = richtung(dist->p3, dist->p4, false);
    }
  } else if (rad) {
    for (PUNKT* p : {&rad->p1, &rad->p2}) ohne_ref(*p, ref);
    wert = abstand(rad->p1, rad->p2);
    type = 222;
    mass->kind = 222;
    mass->new_part();
    mass->rama()->mitt = rad->p1;
    mass->rama()->pick = rad->p2;
  } else {
    for (PUNKT* p : {&ang->p1, &ang->p2, &ang->p3, &ang->p4, &ang->p5}) ohne_ref(*p, ref);
    wert = abstand(ang->p2, ang->p1);
    type = 202;
    mass->kind = 202;
    mass->new_part();
    IGES_WIMA* wi = mass->wima();
    wi->vert = ang->p3;
    wi->ba = ang->p2;
    wi->be = ang->p1;
  }
  IGES_TEXT note;
  note.strings = rec->text.strings;
  mass->texts.set_from_text(wert, &note);
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.iges_type = type;
  z.form = 0;
  z.dirc_entr.set_label("BEMASS  ");

  DimAusgabe aus;
  aus.attr.copy(&rec->attr);
  aus.w = &w;
  rec->convert(aus);
  // convert has filled aus.kinder by now. A radius hands over just its two places, note and
  // leader; the pairs hand over all five.
  return hse520_ezge_mass_sohn(aus.kinder, rad ? 2 : DimAusgabe::PLAETZE, &mass->parts);
}

}  // namespace

int DimDis_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w) {
  return neu_holen(NeuArt::DIST, "DimDis", row, mass, w);
}
int DimDia_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w) {
  return neu_holen(NeuArt::DIA, "DimDia", row, mass, w);
}
int DimRam_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w) {
  return neu_holen(NeuArt::RAD, "DimRam", row, mass, w);
}
int DimAng_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w) {
  return neu_holen(NeuArt::ANG, "DimAng", row, mass, w);
}
