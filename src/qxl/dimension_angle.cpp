/*
 * Turns an angular dimension into one DTCreateAngularDimension statement on the output stream.
 * ses540 picks the kit, DXF or IGES path; each path brings the geometry into the drawing's frame,
 * settles the elements the statement refers to, gathers settings and texts, and hands over to one
 * of the writers ses541 to ses543. Elements have to exist before the statement starts, because it
 * names them by number. The IGES path can also refer to two measured lines or an arc, for which
 * ses545 and ses546 derive the direction selector and the statement form. A negative result means
 * that the path gave the dimension up.
 */
#include "qxl/dimension_angle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/dimension_inline.h"
#include "qxl/dimension_linear.h"
#include "qxl/dimension_note_value.h"
#include "qxl/dimension_placement.h"
#include "qxl/dimension_value_settings.h"
#include "qxl/ses_baum.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

namespace {

constexpr double kPi = 3.141592653589793;
const char* const kLongMeasure = "\"is_longmeasure\"";
const char* const kShortMeasure = "\"is_shortmeasure\"";

// How the IGES path describes the angle: by a vertex and two arm points, by two measured lines or
// by one measured arc. The mode decides which element numbers have to be filled and which writer
// runs.
enum AngleMode { THREE_POINTS = 1, TWO_LINES = 2, MEASURED_ARC = 3 };

// The position travels in the last argument, and the record argument is an empty one shared by all
// calls. Callers treat a result of 0 or less as failure.
long point(const VEKTOR& p, const VEKTOR* ref = nullptr) {
  static const IGES_PNKT no_point;
  return ses1001_create_point(0, &no_point, ref, &p);
}

// "E<n>=DTCreateAngularDimension("<form>",<settings>
void statement_start(const char* form, const std::string& settings) {
  // The statement takes its number from glob_elem_id at this moment, so the elements it refers to
  // have to be created beforehand.
  glob_qxl << "E" << glob_elem_id << "=DTCreateAngularDimension(\"" << form << "\"," << settings;
}

// The record of a measured element: its own copy, else its row's.
template <class T>
const T* measured_record(const ELEM_SOEHNE& e) {
  // A copy of another record type does not end the search: the cast gives null and the table row
  // is tried next. Null comes back when neither holds a T.
  if (const auto* r = dynamic_cast<const T*>(e.recd.get())) return r;
  if (e.index > 0 && e.index <= IGES_ELEM_ANZ) return dynamic_cast<const T*>(IGES_ELEM_LIST[e.index].elem.get());
  return nullptr;
}

// Kit path: arm points from the dimension's points, the value and the
// leaders; always three points.
int wima_kit(long row, IGES_MASS* dim, const IGES_WIMA& w, const IGES_TRMT* m) {
  DimensionChildren c;
  dim_kit_texts(dim, m, c, true);
  const double eps = ALLG_SYST_EPSL;
  bool by_leaders = true;
  double value = 0.0;
  if (dim->texts.value_text) {
    std::string v = *dim->texts.value_text;
    // strtod needs a decimal point, and the angles below are in radians: "90,5" becomes 90.5 and
    // then about 1.5795. A text without a leading number gives 0.
    std::replace(v.begin(), v.end(), ',', '.');
    value = std::strtod(v.c_str(), nullptr) * kPi / 180;
    by_leaders = false;
  }
  PUNKT v = w.vert, b1 = w.ba, b2 = w.be, mp = w.mp;
  // These are local copies; the record keeps its untransformed coordinates.
  for (PUNKT* p : {&v, &b1, &b2, &mp}) p->transform(m);
  // The view test comes before any point is created, so a dimension refused here leaves no stray
  // points.
  if (ses190_check_mass_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &mp, &v) != 0) return -99;
  const VEKTOR d1 = b1 - v, d2 = b2 - v;
  // The angle is taken in both orders, because the written value may belong to the arms in the
  // opposite order. Exchanging b1 and b2 then makes the statement run the way the value says.
  double a12 = d1.angle(&d2);
  const double a21 = d2.angle(&d1);
  if (!by_leaders) {
    // The value fits the arms as they stand: nothing to exchange, and the leaders are not
    // consulted.
    if (std::fabs(value - a12) <= eps) {
    } else if (std::fabs(value - a21) <= eps) {
      std::swap(b1, b2);
      a12 = a21;
    } else {
      // The value fits neither order, so the arrowheads decide, as they do when there is no value
      // text.
      by_leaders = true;
    }
  }
  // Arrowheads in the frame of the vertex: a leader's head is placed by the
  // collector, a head made of copious data or an insert is placed here,
  // each exactly once.
  auto head = [&](const IGES_MSPF& l, long leader_row) {
    PUNKT h = l.pfeil;
    if (leader_row == 0) h.transform(m);
    return h;
  };
  // Starting from a12 means that without the leader comparison the test below finds no difference,
  // and the arms and the short form stay.
  double l = a12;
  PUNKT h1, h2;
  if (by_leaders && c.leader1 && c.leader2) {
    h1 = head(*c.leader1, c.leader1_row);
    h2 = head(*c.leader2, c.leader2_row);
    const VEKTOR g1 = h1 - v, g2 = h2 - v;
    const double l12 = g1.angle(&g2), l21 = g2.angle(&g1);
    // The reverse order of the arrowheads is preferred when it reproduces the arms' angle, since
    // the two leaders may be stored the other way round than the arms.
    l = std::fabs(a12 - l21) <= eps ? l21 : l12;
  }
  std::string word = kShortMeasure;
  // The arrowheads span another angle than the arms, so they become the arm points of the long
  // form. l can differ from a12 only after the leader comparison, so h1 and h2 are filled here.
  if (std::fabs(a12 - l) > eps) {
    b1 = h1;
    b2 = h2;
    word = kLongMeasure;
  }
  const long ev = point(v);
  const long e1 = point(b1, &v);
  const long e2 = point(b2, &v);
  // The statement lists all three elements, so one missing point is enough to give it up.
  if (ev <= 0 || e1 <= 0 || e2 <= 0) return -1;
  VEKTOR position = mp, offset;
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  ses504_setze_masstlp(position, offset, &dim->texts);
  return static_cast<int>(ses541_schreibe_angdim_3points(row, dim, settings, dim_record_texts(*dim), word,
                                                         position.x, position.y, offset.x, offset.y, ev, e1, e2));
}

// DXF path: the arms are used as the record gives them, without a view test or a comparison with
// the leaders, so the word is the short form in every case.
int wima_dxf(long row, IGES_MASS* dim, const IGES_WIMA& w, const IGES_TRMT* m) {
  const DXF_DIMSTYLE* style = dim_dxf_style(*dim);
  PUNKT v = w.vert, b1 = w.ba, b2 = w.be, mp = w.mp;
  for (PUNKT* p : {&v, &b1, &b2, &mp}) p->transform(m);
  const long ev = point(v);
  const long e1 = point(b1, &v);
  const long e2 = point(b2, &v);
  if (ev <= 0 || e1 <= 0 || e2 <= 0) return -1;
  VEKTOR position = mp, offset;
  // Has to come before the settings and dim_record_texts, which both read the dimension that is
  // filled here from its style.
  dim->texts.set_from_dxf(dim, style);
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  ses504_setze_masstlp(position, offset, &dim->texts);
  return static_cast<int>(ses541_schreibe_angdim_3points(row, dim, settings, dim_record_texts(*dim), kShortMeasure,
                                                         position.x, position.y, offset.x, offset.y, ev, e1, e2));
}

// Two positions that the point tree gives one element.
bool same_point(const VEKTOR& a, const VEKTOR& b) {
  const double t = pkt_baum::get_toleranz();
  if (std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t) return true;
  // Points further apart than the tolerance can still share an element of the tree. The test for 0
  // matters: two positions not found both give 0 and would otherwise pass as the same point.
  const long n = ses_find_point(a);
  return n != 0 && n == ses_find_point(b);
}

// The witness-line point farthest from the arrowhead (the arrowhead itself
// without a witness line): where the point search puts an arm point.
VEKTOR far_point(const IGES_COPD* w, const VEKTOR& head) {
  VEKTOR best = head;
  // Starting below zero lets the first point win even at distance 0 from the arrowhead.
  double max = -1.0;
  if (w)
    for (const PUNKT& p : w->pnkt) {
      const double d = (p - head).eucl_norm();
      if (d > max) {
        max = d;
        best = p;
      }
    }
  return best;
}

// A first character of code 30 (the degree sign) is not needed in an
// angular text.
void drop_degree_sign(std::string& text, const char* what) {
  // The cast keeps the comparison independent of the sign of char. Only the first character is
  // looked at; the same code further on in the text stays.
  if (text.empty() || static_cast<unsigned char>(text[0]) != 30) return;
  if (IGES_TEST_ART > 3) std::printf("-> Gradzeichen im %s wird nicht benoetigt, loeschen\n", what);
  text.erase(0, 1);
}

// IGES path. It first classifies the measured geometry, then settles the long or short form,
// checks texts and placement, creates points if the mode needs them, puts the two sides in order
// and writes. The steps build on each other: the side order, for example, has to be final before
// the settings and the line selector are made.
int wima_iges(long row, IGES_MASS* dim, const IGES_WIMA& w, IGES_TRMT* m) {
  DimensionChildren c;
  ses506_hole_mass_soehne(dim, m, c);
  // Both arrowheads and the note are read without further null tests below, so this condition
  // carries the rest of the function.
  if (!c.leader1 || !c.leader2 || !c.text) return -1;
  const double eps = ALLG_SYST_EPSL;
  AngleMode mode = THREE_POINTS;
  long e1 = 0, e2 = 0, l1 = 0, l2 = 0, ea = 0;
  PUNKT s1, t1, s2, t2;  // start and end of line 1 and line 2
  const IGES_KRBG* arc = nullptr;
  // Two measured lines give the line form; any other pair is tried as points. A single element
  // counts when it is an arc. Everything else stays in the three-point form with e1 and e2 at 0,
  // which starts the point search later.
  if (dim->geom_anzl() == 2) {
    const long n1 = dim_measured_element(dim->geom[0], 110), n2 = dim_measured_element(dim->geom[1], 110);
    const IGES_LINE* r1 = measured_record<IGES_LINE>(dim->geom[0]);
    const IGES_LINE* r2 = measured_record<IGES_LINE>(dim->geom[1]);
    if (n1 > 0 && n2 > 0 && r1 && r2) {
      mode = TWO_LINES;
      l1 = n1, l2 = n2;
      s1 = r1->line.anfg, t1 = r1->line.ende, s2 = r2->line.anfg, t2 = r2->line.ende;
      // Lines and arrowheads compared in the drawing's frame: the line that
      // spans the smaller triangle with its arrowhead is line 1.
      for (PUNKT* p : {&s1, &t1, &s2, &t2}) p->transform(m);
      const VEKTOR h1 = c.leader1->pfeil, h2 = c.leader2->pfeil;
      const double c1 = (s1.x - h1.x) * (t1.y - h1.y) - (t1.x - h1.x) * (s1.y - h1.y);
      const double c2 = (s1.x - h2.x) * (t1.y - h2.y) - (t1.x - h2.x) * (s1.y - h2.y);
      if (std::fabs(c1) > std::fabs(c2)) {
        // Number, start and end are exchanged together, since the selector is later computed from
        // the ends and written next to the numbers.
        std::swap(l1, l2);
        std::swap(s1, s2);
        std::swap(t1, t2);
      }
    } else {
      e1 = dim_measured_element(dim->geom[0], 116);
      e2 = dim_measured_element(dim->geom[1], 116);
    }
  } else if (dim->geom_anzl() == 1) {
    ea = dim_measured_element(dim->geom[0], 100);
    arc = measured_record<IGES_KRBG>(dim->geom[0]);
    // The arc form needs the element number for the statement and the record for ses546, so both
    // have to be present.
    if (ea > 0 && arc) mode = MEASURED_ARC;
  }
  PUNKT v = w.vert;
  v.transform(m);
  bool long_measure = false;
  // A witness line with a point on the vertex is dropped and turns the dimension into the long
  // form. This runs before the arm tests and the point search, so that both see the line as absent
  // and far_point falls back to the arrowhead.
  for (std::unique_ptr<IGES_COPD>* wl : {&c.witness1, &c.witness2}) {
    if (!*wl) continue;
    for (const PUNKT& p : (*wl)->pnkt)
      if (std::fabs(p.x - v.x) < eps && std::fabs(p.y - v.y) < eps) {
        // The reset frees the points this loop walks over, so the loop has to be left at once.
        wl->reset();
        long_measure = true;
        break;
      }
  }
  // Everything that can refuse the dimension comes before its first point
  // element, so that a refused dimension leaves nothing in the file.
  DimensionNoteTexts nt;
  if (ses501_hole_masswp(c.text.get(), c.text_row, m, nt) < 0) return -1;
  DimensionPlacementInput in = dim_placement_input(nt, c.leader1.get(), c.leader2.get(), 'w');
  in.measured = &v;
  in.arc_radius = w.rads;
  DimensionPlacement pl;
  if (ses503_mass_pos_lage(in, pl) < 0) return -1;
  long ev = 0;
  if (mode == THREE_POINTS) {
    const VEKTOR h1 = c.leader1->pfeil, h2 = c.leader2->pfeil;
    // One missing arm number is enough to start the search.
    const bool search = e1 == 0 || e2 == 0;
    // Looked up and not created, because the dimension can still be refused at this stage.
    const long found_v = ses_find_point(v);
    // An arm fails when its point and its arrowhead both fall on the vertex.
    auto arm_on_vertex = [&](long given, const IGES_COPD* wl, const VEKTOR& h) {
      // Before a search the arm element is not known yet, so its position is predicted with
      // far_point. With given points the element numbers are compared instead.
      const bool point_on_vertex = search ? same_point(far_point(wl, h), v) : (found_v != 0 && found_v == given);
      return point_on_vertex && same_point(h, v);
    };
    if (arm_on_vertex(e1, c.witness1.get(), h1) || arm_on_vertex(e2, c.witness2.get(), h2)) return -1;
    // Created after the refusal tests, and before the arms are compared with its number below.
    ev = point(v);
    if (ev <= 0) return -1;
    if (search) {
      double angle = 0.0;
      ses511_suche_bempkt(1, c.leader1.get(), c.leader2.get(), c.witness1.get(), c.witness2.get(), angle, e1, e2);
    }
    // An arm that shares the vertex's element would span no angle, so its arrowhead takes its
    // place. The arm test above has already refused the case where the arrowhead lies there too.
    if (e1 == ev) e1 = point(h1, &v);
    if (e2 == ev) e2 = point(h2, &v);
    if (e1 == ev || e2 == ev || e1 <= 0 || e2 <= 0) return -1;
  }
  // An arc has no two sides to exchange, so it keeps the first placement.
  if (mode != MEASURED_ARC) {
    // The copy takes over the vertex and the radius; the leaders alone change places.
    DimensionPlacementInput in2 = in;
    std::swap(in2.leader1, in2.leader2);
    DimensionPlacement pl2;
    if (ses503_mass_pos_lage(in2, pl2) == 0) {
      // Only x and y are taken over. pl.along and pl.across still hold the first result, which the
      // comparison below needs.
      pl.x = pl2.x;
      pl.y = pl2.y;
      // The order with the smaller text shift wins: with (3,4) for the first and (0,2) for the
      // second, 5 > 2 exchanges the sides. If the second placement fails, the first position and
      // order stay.
      if (std::hypot(pl.along, pl.across) > std::hypot(pl2.along, pl2.across)) {
        if (mode == THREE_POINTS) {
          std::swap(e1, e2);
        } else {
          std::swap(l1, l2);
          std::swap(s1, s2);
          std::swap(t1, t2);
        }
        // The leaders follow their arms or lines, together with their rows, because the settings
        // and the selector below read them in this order.
        std::swap(c.leader1, c.leader2);
        std::swap(c.leader1_row, c.leader2_row);
      }
    }
  }
  // Done before dim_note_texts builds the statement's texts from nt. nt.value is not touched here.
  drop_degree_sign(nt.upper, "oberen Abmass");
  drop_degree_sign(nt.lower, "unteren Abmass");
  drop_degree_sign(nt.middle, "Abmasstext");
  drop_degree_sign(nt.post, "Nachtext");
  drop_degree_sign(nt.pre, "Vortext");
  std::string settings;
  ses502_setze_masswp(nt.decimals, nt.show_zeros, nt.symbol, c.leader1.get(), c.leader2.get(), c.leader1_row,
                      c.leader2_row, 'w', settings);
  // Angular statements of IGES-read dimensions carry no text offset.
  double along = 0.0, across = 0.0;
  const DimensionStatementTexts t = dim_note_texts(nt, pl.x, pl.y, along, across);
  const std::string word = long_measure ? kLongMeasure : kShortMeasure;
  switch (mode) {
    case THREE_POINTS:
      return static_cast<int>(
          ses541_schreibe_angdim_3points(row, dim, settings, t, word, pl.x, pl.y, along, across, ev, e1, e2));
    case TWO_LINES: {
      // Computed after the last exchange, so that its two words match the order in which l1 and l2
      // are written.
      const std::string selector = ses545_findsel_angle2lines(s1, t1, s2, t2, v, *c.leader1, *c.leader2);
      return static_cast<int>(
          ses542_schreibe_angdim_2lines(row, dim, settings, t, word, pl.x, pl.y, along, across, l1, l2, selector));
    }
    case MEASURED_ARC: {
      // arc is not null here, since the mode was set only together with a found record.
      const int form = ses546_wi_oder_bo(*arc, nt.value, c.text.get(), m);
      return static_cast<int>(
          ses543_schreibe_angdim_circle(row, dim, form, settings, t, word, pl.x, pl.y, along, across, ea));
    }
  }
  return -1;
}

}  // namespace

// Entry for angular dimensions. The kit mode is tested first and wins over the DXF flag; a
// dimension without an angular record gives -1.
int ses540_ezge_velm_plus_wima(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* /*ids*/) {
  TrcScope trc("ses540");
  const IGES_WIMA* w = dim ? dim->wima() : nullptr;
  if (!w) return -1;
  if (TOOLKIT_MODE) return wima_kit(row, dim, *w, m);
  if (SYST_MODE & MODE_DXF) return wima_dxf(row, dim, *w, m);
  return wima_iges(row, dim, *w, m);
}

// Writes the vertex first and then the arms in the order the caller settled. The numbers are not
// checked here, so they have to be valid element numbers.
long ses541_schreibe_angdim_3points(long row, IGES_MASS* dim, const std::string& settings,
                                    const DimensionStatementTexts& t, const std::string& long_short, double x,
                                    double y, double along, double across, long vertex, long arm1, long arm2) {
  TrcScope trc("ses541");
  statement_start("angle3points", settings);
  glob_qxl << dim_inline_text_list(t, along, across) << dim_inline_tol_list(t.tol) << dim_position(x, y) << ","
           << long_short << "," << dim->terms.qxl_list() << ",{E" << vertex << ",E" << arm1 << ",E" << arm2
           << "},0";
  return dim_statement_end(row, *dim);
}

// The selector takes the last place, where the other two forms write 0; it has to follow the order
// of line1 and line2.
long ses542_schreibe_angdim_2lines(long row, IGES_MASS* dim, const std::string& settings,
                                   const DimensionStatementTexts& t, const std::string& long_short, double x, double y,
                                   double along, double across, long line1, long line2, const std::string& selector) {
  TrcScope trc("ses542");
  statement_start("angle2lines", settings);
  glob_qxl << dim_inline_text_list(t, along, across) << dim_inline_tol_list(t.tol) << dim_position(x, y) << ","
           << long_short << "," << dim->terms.qxl_list() << ",{E" << line1 << ",E" << line2 << "}," << selector;
  return dim_statement_end(row, *dim);
}

long ses543_schreibe_angdim_circle(long row, IGES_MASS* dim, int form, const std::string& settings,
                                   const DimensionStatementTexts& t, const std::string& long_short, double x, double y,
                                   double along, double across, long arc) {
  TrcScope trc("ses543");
  // Any form other than kArcLength is written as a sector angle.
  statement_start(form == kArcLength ? "arclength" : "anglesector", settings);
  // This statement's text list carries blanks and a shorter style slot.
  glob_qxl << ", {" << qxl_quoted(t.value) << ", " << qxl_quoted(t.pre) << ", " << qxl_quoted(t.post) << ",{\"\","
           << dim_height_text(t.height) << ",0,1},{" << along << "," << across << "}}" << dim_inline_tol_list(t.tol)
           << "," << dim_position(x, y) << "," << long_short << "," << dim->terms.qxl_list() << ",{E" << arc
           << "},0";
  return dim_statement_end(row, *dim);
}

// Tells for each line whether its arrowhead, seen from the vertex, lies towards the line's end or
// its start. With the vertex at (0,0), a line from (0,0) to (10,0) and an arrowhead at (-5,2), the
// scalar product is -50 and the word is false. A product of 0 counts as true.
std::string ses545_findsel_angle2lines(const VEKTOR& start1, const VEKTOR& end1, const VEKTOR& start2,
                                       const VEKTOR& end2, const VEKTOR& vertex, const IGES_MSPF& leader1,
                                       const IGES_MSPF& leader2) {
  TrcScope trc("ses545");
  const VEKTOR arm1 = VEKTOR(leader1.pfeil) - vertex, arm2 = VEKTOR(leader2.pfeil) - vertex;
  const VEKTOR dir1 = end1 - start1, dir2 = end2 - start2;
  std::string out = arm1.skal_prod(&dir1) >= 0 ? "{ true " : "{ false ";
  out += arm2.skal_prod(&dir2) >= 0 ? "true }" : "false }";
  return out;
}

// Decides between arc length and sector angle. Marks in the note are tried first; if they settle
// nothing, or there is no note, the written value is compared with the arc itself.
int ses546_wi_oder_bo(const IGES_KRBG& arc, const std::string& value, IGES_TEXT* note, const IGES_TRMT* trmt) {
  TrcScope trc("ses546");
  if (note) {
    const int flag = TXTP_INDX;
    // TXTP_INDX counts the note's strings from 1; 0 or less switches this test off.
    if (flag >= 1 && note->anzl() >= flag) {
      IGES_STRING& s = note->strings[static_cast<std::size_t>(flag - 1)];
      if (s.char_anzl == 26) {
        fon130_str_um(&s);
        // Characters 15 and 16 of the converted string carry the mark: "BO" for an arc length, two
        // blanks for a sector. Any other pair falls through to the next test.
        const std::string from15 = s.string.size() > 14 ? s.string.substr(14, 2) : std::string();
        if (from15 == "BO") return kArcLength;
        if (from15 == "  ") return kAngleSector;
      }
    }
    if (note->anzl() == 8) {
      IGES_STRING& s = note->strings[7];
      // The conversion works on the note's own string, so the caller has to have taken its texts
      // from the note before.
      fon130_str_um(&s);
      if (!s.string.empty() && static_cast<unsigned char>(s.string[0]) == 30) return kAngleSector;
    }
  }
  // The arc is measured after the transformation, so that a scale in it counts for the radius.
  PUNKT c = arc.krbg.mitt, s = arc.krbg.anfg, e = arc.krbg.ende;
  for (PUNKT* p : {&c, &s, &e}) p->transform(trmt);
  const double sx = s.x - c.x, sy = s.y - c.y, ex = e.x - c.x, ey = e.y - c.y;
  const double a = std::atan2(sx * ey - ex * sy, sx * ex + sy * ey);
  const double r = std::hypot(sx, sy);
  const double v = std::strtod(value.c_str(), nullptr);
  const double d_angle = std::fabs(v - a * 180.0 / kPi);
  const double d_length = std::fabs(v - r * a);
  // The nearer measure wins, and a tie gives the sector. A quarter circle of radius 10 has 90
  // degrees and a length of about 15.708: the value 90 is 0 from the angle and 74.29 from the
  // length, so it is a sector; 15.71 is an arc length.
  return d_length < d_angle ? kArcLength : kAngleSector;
}
