/*
 * Writes linear dimensions as QXL statements. ses510_ezge_velm_plus_abma picks one of three
 * readers by the input mode; each finds the two points, settles the kind and the settings, and
 * hands over to a statement writer. The IGES reader can also end in a chain or a diameter
 * dimension. Everything goes through glob_qxl and glob_elem_id, and a writer takes its number
 * before it prints, so all points must exist before a statement is opened. Because points are
 * written early, an error return can leave point statements in the output.
 */
#include "qxl/dimension_linear.h"

#include <cmath>
#include <string>
#include <utility>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/fon_text.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/dimension_note_value.h"
#include "qxl/dimension_placement.h"
#include "qxl/dimension_text_analysis.h"
#include "qxl/dimension_text_piece.h"
#include "qxl/dimension_value_settings.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_stream.h"

namespace {

constexpr double PI = 3.141592653589793;

// Rows count from 1; index 0 stands for no row.
bool row_exists(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// Adds the quotes only. Texts have to be converted before they come here, as the writers do with
// fon150_str_erw.
std::string q(const std::string& t) { return "\"" + t + "\""; }

const char* kind_word(int kind) {
  switch (kind) {
    case LIN_VERT: return "pointpointvert";
    case LIN_HOR: return "pointpointhor";
    // Aligned dimensions and those between measured elements share this word; the selection code
    // at the end of the statement carries the difference in side.
    default: return "plc1plc2";
  }
}

double degrees(double rad) { return rad * 180.0 / 3.14159265; }

// Every point this writer creates: a plain point without row.
long point(const VEKTOR& p, const VEKTOR* ref = nullptr) {
  static const IGES_PNKT no_point;
  return ses1001_create_point(0, &no_point, ref, &p);
}

std::string blank(const IGES_MASS* dim) { return dim->attr.status.blank == 1 ? ",1" : ",0"; }

// The end shared by the linear statements: elements, selection code,
// blank, colour and attributes.
void linear_tail(long row, const IGES_MASS* dim, long first, long second, int selection) {
  // Leaves glob_elem_id and qxl_statement_written alone; the calling writer raises both after the
  // line is complete.
  glob_qxl << ", E" << first << ", E" << second << "," << selection << blank(dim) << ","
           << ses870_hole_farb_text(dim->attr.farb_numm) << "," << ses900_hole_attr_text(row, nullptr) << ")\n";
}

// Kind of a kit-read or DXF-read dimension from its direction: -1 when the
// direction is neither horizontal, vertical nor along its two points.
int kind_of_abma(IGES_ABMA* a, const PUNKT& p1, const PUNKT& p2) {
  const double eps = ALLG_SYST_EPSL;
  // The order of the tests decides. A set aligned flag wins over any angle, and the axis
  // directions win over the points: two points one above the other with an angle of 90 degrees
  // give LIN_VERT, not LIN_ALIGNED.
  if (a->aligned) return LIN_ALIGNED;
  const double w = a->angle;
  if (std::fabs(w - 1.5707963267948966) < eps || std::fabs(w - 4.71238898038469) < eps) return LIN_VERT;
  if (std::fabs(w) < eps || std::fabs(w - PI) < eps || std::fabs(w - 2 * PI) < eps) return LIN_HOR;
  // Points (0,0) and (10,10) give r = 0.7854, so an angle of 45 degrees counts as aligned.
  // Absolute values are compared, so the sign of either angle does not matter.
  const double r = (p2 - p1).angle_x();
  if (std::fabs(std::fabs(r) - std::fabs(w)) < eps || std::fabs(std::fabs(r) - PI - std::fabs(w)) < eps) {
    // The record is changed too, so a later call for the same dimension returns at the first test.
    a->aligned = 1;
    return LIN_ALIGNED;
  }
  return -1;
}

// The points and kind of a kit-read or DXF-read dimension; the two point
// statements are written before the kind is known.
int kit_points(IGES_MASS* dim, const IGES_TRMT* m, PUNKT& p1, PUNKT& p2, PUNKT& mp) {
  IGES_ABMA* a = dim->abma();
  if (!a) return -1;
  p1 = a->p1;
  p2 = a->p2;
  mp = a->mp;
  // The copies are transformed, while the record keeps its own coordinates. Callers must therefore
  // use p1, p2 and mp from here on, not the fields of the record.
  p1.transform(m);
  p2.transform(m);
  mp.transform(m);
  return 0;
}

// Kit path: the texts from the dimension's own text and notes.
int from_kit(long row, IGES_MASS* dim, IGES_TRMT* m) {
  DimensionChildren c;
  ses506_hole_mass_soehne_dwg(dim, m, c, true);
  std::unique_ptr<IGES_TEXT> note = std::move(c.text);
  // Stays 1 when the note is made from the dimension's own text, or when that text is empty. It
  // becomes 0 only for an own text without "<>" other than at its end.
  int platzhalter = 1;
  if (!note) {
    note = std::make_unique<IGES_TEXT>();
    note->add_string(dim->text.empty() ? " " : dim->text.c_str(), nullptr, PUNKT(), 0.0, 0.0, 0.0, 1.0, 0);
  } else if (!dim->text.empty() && !note->strings.empty()) {
    platzhalter = 0;
    std::size_t l = dim->text.size();
    // A trailing "<>" is cut off before the comparison: "12<>" leaves "12" and platzhalter 0,
    // whereas "<>12" keeps all four characters and sets platzhalter back to 1 below.
    if (l >= 2 && dim->text.compare(l - 2, 2, "<>") == 0) l -= 2;
    IGES_STRING& s = note->strings.front();
    // The own text replaces the note's first string only when it is longer, so a fuller note is
    // kept. String and length are set together.
    if (s.char_anzl < static_cast<std::int32_t>(l)) {
      s.string = dim->text.substr(0, l);
      s.char_anzl = static_cast<std::int32_t>(l);
    }
    if (dim->text.substr(0, l).find("<>") != std::string::npos) platzhalter = 1;
  }
  dim->texts.parse_mtext(note.get(), platzhalter);
  if (c.leader1 && c.leader1->attr.farb_numm != 0) dim->terms.set_colour(1, c.leader1->attr.farb_numm);
  if (c.leader2 && c.leader2->attr.farb_numm != 0) dim->terms.set_colour(2, c.leader2->attr.farb_numm);
  PUNKT p1, p2, mp;
  if (kit_points(dim, m, p1, p2, mp) != 0) return -1;
  // Checked before the points are created, so a dimension rejected for the view leaves no point
  // statements behind. The value -99 lets the caller tell this case from the failures that return
  // -1.
  if (ses190_check_mass_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &p1, &p2) == -1) return -99;
  VEKTOR t;
  // Without short2, t stays the zero vector and the text position of the record is not used.
  if (dim->short2) {
    PUNKT tp = dim->texts.text_pnkt;
    tp.transform(m);
    t = tp;
  }
  const long e1 = point(p1);
  const long e2 = point(p2, &p1);
  const int kind = kind_of_abma(dim->abma(), p1, p2);
  if (kind < 0) return -1;
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  VEKTOR mv = mp;
  // Must run before the writer, which prints the point, the text position and the lists of
  // dim->texts.
  ses504_setze_masstlp(mv, t, &dim->texts);
  return static_cast<int>(ses514_schreibe_lindim_dwg(row, dim, kind, settings, mv, t, e1, e2, 0));
}

// DXF path: the texts from the dimension style.
int from_dxf(long row, IGES_MASS* dim, IGES_TRMT* m) {
  const DXF_DIMSTYLE* stil = &DXF_HEADER_STRC.dimstyle;
  // A negative index means the dimension names no table entry, and the header's own variables
  // apply.
  if (dim->style_index >= 0) {
    stil = dim->style_index < static_cast<int>(DXF_DIMSTYLE_ARRAY.size())
               ? &DXF_DIMSTYLE_ARRAY[static_cast<std::size_t>(dim->style_index)]
               : nullptr;
  }
  PUNKT p1, p2, mp;
  if (kit_points(dim, m, p1, p2, mp) != 0) return -1;
  const long e1 = point(p1);
  const long e2 = point(p2, &p1);
  const int kind = kind_of_abma(dim->abma(), p1, p2);
  if (kind < 0) return -1;
  // Stays zero here: unlike the kit path, this one takes no text position from the record.
  VEKTOR t;
  dim->texts.set_from_dxf(dim, stil);
  std::string settings;
  ses562_dxf_setze_masswp(stil, *dim, settings);
  VEKTOR mv = mp;
  ses504_setze_masstlp(mv, t, &dim->texts);
  return static_cast<int>(ses514_schreibe_lindim_dwg(row, dim, kind, settings, mv, t, e1, e2, 0));
}

// Centre and radius of a measured arc (radius 0 for other types).
void measured_arc(const ELEM_SOEHNE& e, const IGES_TRMT* m, VEKTOR& centre, double& radius) {
  centre = VEKTOR();
  radius = 0.0;
  if (!row_exists(e.index) || IGES_ELEM_LIST[e.index].iges_type != 100) return;
  // The record held by the measured element is preferred; the row's own element is used when there
  // is none or it is of another class.
  const auto* k = dynamic_cast<const IGES_KRBG*>(e.recd.get());
  if (!k) k = dynamic_cast<const IGES_KRBG*>(IGES_ELEM_LIST[e.index].elem.get());
  if (!k) return;
  PUNKT c = k->krbg.mitt, a = k->krbg.anfg;
  c.transform(m);
  a.transform(m);
  centre = c;
  // Measured after both points are transformed, so the radius includes the scale of the matrix:
  // radius 5 under a scale of 2 gives 10.
  radius = c.dist(&a);
}

// The one element a measured row created, or 0.
long single_element(const ELEM_SOEHNE& e) {
  if (!row_exists(e.index)) return 0;
  const IGES_LIST& z = IGES_ELEM_LIST[e.index];
  // A row that created several elements gives 0 as well, since a statement can name just one
  // element for each side.
  return z.velm_numm_feld && z.velm_anzl == 1 ? z.velm_numm_feld[0] : 0;
}

// The type in the element list takes precedence; the one stored with the measured element counts
// only without a valid row.
int row_type(const ELEM_SOEHNE& e) { return row_exists(e.index) ? IGES_ELEM_LIST[e.index].iges_type : e.type; }

// A chain member's point from a measured element: a point's element, the
// start of a line, the centre of an arc; -1 for anything else.
long chain_point(const ELEM_SOEHNE& e) {
  // A measured point reuses its existing element, while a line or an arc makes a new point
  // statement. The caller should ask only once it knows that it needs the point.
  const int t = row_type(e);
  if (t == 116) {
    const long n = single_element(e);
    return n > 0 ? n : -1;
  }
  const IGES_RECORD* r = e.recd ? e.recd.get() : row_exists(e.index) ? IGES_ELEM_LIST[e.index].elem.get() : nullptr;
  if (t == 110)
    if (const auto* l = dynamic_cast<const IGES_LINE*>(r)) return point(l->line.anfg);
  if (t == 100)
    if (const auto* k = dynamic_cast<const IGES_KRBG*>(r)) return point(k->krbg.mitt);
  return -1;
}

int from_iges(long row, IGES_MASS* dim, IGES_TRMT* m, const std::string& font, ElemIds* ids) {
  DimensionChildren c;
  ses506_hole_mass_soehne(dim, m, c);
  // Both arrowheads and the text are needed for all the decisions below, so a missing one ends the
  // attempt before anything is written.
  if (!c.leader1 || !c.leader2 || !c.text) return -1;
  DimensionNoteTexts nt;
  if (ses501_hole_masswp(c.text.get(), c.text_row, m, nt) < 0) return -1;
  const Line2D linie(*c.leader1, *c.leader2);
  const double theta = std::atan2(linie.direction.y, linie.direction.x);
  double delta = nt.angle - theta;
  // Brings the difference between text and line direction into the range from -90 to below 90
  // degrees, since a line has no front or back. A text at 170 degrees on a line at 0 gives -10,
  // not 170.
  delta -= std::floor((delta + PI / 2) / PI) * PI;
  const double eps = ALLG_SYST_EPSL;
  int kind = 0;
  // More than 60 degrees means the text stands across the dimension line. It is a chain dimension
  // only if the text is also nearer to one end than to the middle: on a line from 0 to 100 with
  // the text at 5, dm is 45 and dmin is 5.
  if (std::fabs(delta) > 1.0471975511965976) {
    const Vect2D t2{nt.position.x, nt.position.y};
    const Vect2D mitte{(linie.start.x + linie.end.x) / 2, (linie.start.y + linie.end.y) / 2};
    const double dm = (mitte - t2).length(), ds = (linie.start - t2).length(), de = (linie.end - t2).length();
    const double dmin = de > ds ? ds : de;
    if (dm > dmin) kind = LIN_CHAIN;
  }
  long e1 = 0, e2 = 0;
  double r1 = 0.0, r2 = 0.0;
  VEKTOR c1, c2;
  // Two measured elements are used directly only if each is an arc, line or point with a single
  // created element, and at least one is a line. Otherwise the kind falls back to LIN_ALIGNED and
  // is settled again from the arrowheads below.
  if (dim->geom_anzl() == 2 && kind == 0) {
    measured_arc(dim->geom[0], m, c1, r1);
    measured_arc(dim->geom[1], m, c2, r2);
    const int t1 = row_type(dim->geom[0]), t2 = row_type(dim->geom[1]);
    auto measurable = [](int t) { return t == 100 || t == 110 || t == 116; };
    kind = LIN_MEASURED;
    e1 = single_element(dim->geom[0]);
    if (e1 <= 0 || !measurable(t1)) kind = LIN_ALIGNED;
    if (kind == LIN_MEASURED) {
      e2 = single_element(dim->geom[1]);
      if (e2 <= 0 || !measurable(t2)) kind = LIN_ALIGNED;
    }
    if (kind == LIN_MEASURED && t1 != 110 && t2 != 110) kind = LIN_ALIGNED;
    // Two measured points keep their elements, because they can serve as the end points of a point
    // to point dimension. For other types the numbers are dropped so that ses511_suche_bempkt
    // looks for points instead.
    if (kind != LIN_MEASURED && !(t1 == 116 && t2 == 116)) e1 = e2 = 0;
  }
  const PUNKT h1 = c.leader1->pfeil, h2 = c.leader2->pfeil;
  if (kind == 0 || kind == LIN_ALIGNED) {
    // Arrowheads with equal x lie on a vertical dimension line, so the measured distance is
    // vertical; equal y gives a horizontal one. This also overrides the LIN_ALIGNED set above.
    if (std::fabs(h1.x - h2.x) < eps)
      kind = LIN_VERT;
    else if (std::fabs(h1.y - h2.y) < eps)
      kind = LIN_HOR;
    else
      kind = LIN_ALIGNED;
  }
  if (kind == LIN_CHAIN) {
    const double d1 = h1.dist2d(&nt.position), d2 = h2.dist2d(&nt.position);
    // Makes leader 1 the one whose arrowhead is nearer to the text. Rows and witness lines are
    // swapped along with it, as the later calls expect them to belong together.
    if (d2 < d1) {
      std::swap(c.leader1, c.leader2);
      std::swap(c.leader1_row, c.leader2_row);
      std::swap(c.witness1, c.witness2);
    }
    if (dim->geom_anzl() == 2) {
      // The first measured element becomes the second point of the statement and the second one
      // the first. The order follows the dimension record, not the swap above.
      e2 = chain_point(dim->geom[0]);
      e1 = chain_point(dim->geom[1]);
      if (e1 < 0 || e2 < 0) return -1;
    }
  }
  double angle = 0.0;
  if (kind != LIN_MEASURED) {
    if (e1 != 0 && e2 != 0) {
      if (kind == LIN_ALIGNED) {
        long f = 0, s = 0;
        // Called for the angle; the statement still refers to the measured points in e1 and e2. An
        // invalid number in f is passed on to e1 so that the check below catches it.
        ses511_suche_bempkt(LIN_ALIGNED, c.leader1.get(), c.leader2.get(), c.witness1.get(), c.witness2.get(), angle,
                            f, s);
        if (f < 1) e1 = f;
      }
    } else {
      ses511_suche_bempkt(kind, c.leader1.get(), c.leader2.get(), c.witness1.get(), c.witness2.get(), angle, e1, e2);
    }
    if (e1 < 1) return -1;
  }
  const char letter = kind == LIN_CHAIN ? 'c' : 'a';
  std::string settings;
  ses502_setze_masswp(nt.decimals, nt.show_zeros, nt.symbol, c.leader1.get(), c.leader2.get(), c.leader1_row,
                      c.leader2_row, letter, settings);
  DimensionPlacementInput pin;
  pin.leader1 = c.leader1.get();
  pin.leader2 = c.leader2.get();
  pin.text_point = nt.position;
  pin.text_height = nt.height;
  pin.text_angle = nt.angle;
  pin.text_length = nt.length;
  pin.kind = letter;
  DimensionPlacement pl;
  // The order matters: the placement is computed from the raw note, then ses504_hole_masstlp
  // adjusts position and offset in place, and only then may they be written.
  if (ses503_mass_pos_lage(pin, pl) < 0) return -1;
  DimensionStatementTexts t;
  t.value = nt.value;
  t.pre = nt.pre;
  t.post = nt.post;
  t.height = nt.height;
  t.tol = ses504_hole_masstlp(pl.x, pl.y, pl.along, pl.across, "", nt.upper, nt.lower, nt.middle);
  if (kind == LIN_CHAIN) {
    const PUNKT& k1 = c.leader1->pfeil;
    // The chain needs a second point to show its direction, set 6 units from the arrowhead along
    // the dimension line: (10,0) with theta 0 gives (16,0).
    const VEKTOR richtung(k1.x + 6.0 * std::cos(theta), k1.y + 6.0 * std::sin(theta), 0.0);
    const long dp = point(richtung);
    return static_cast<int>(ses512_schreibe_chain(settings, t.pre, 0, t.post, t.height, 0, e2, dp, theta, e1, ids));
  }
  if (kind == LIN_MEASURED) {
    // The radii and centres were filled in above only for arcs, so a measured line or point enters
    // with radius 0.
    const int sel = ses515_findsel_plc1plc2(r1, r2, c1, c2, c.leader1.get(), c.leader2.get());
    return static_cast<int>(
        ses514_schreibe_lindim(row, dim, LIN_MEASURED, settings, t, 0.0, pl.x, pl.y, pl.along, pl.across, e1, e2, sel));
  }
  // A single measured arc with one created element turns the linear dimension into a diameter
  // dimension of that arc.
  if (dim->geom_anzl() == 1 && row_type(dim->geom[0]) == 100 && single_element(dim->geom[0]) > 0)
    return static_cast<int>(ses531_schreibe_diadim(row, dim, settings, font, t, pl.x, pl.y, pl.along, pl.across,
                                                   single_element(dim->geom[0]), nt.angle, ids));
  return static_cast<int>(
      ses514_schreibe_lindim(row, dim, kind, settings, t, angle, pl.x, pl.y, pl.along, pl.across, e1, e2, 0));
}

// Farthest and nearest witness-line point from an arrowhead.
void farthest_point(const IGES_COPD* w, const PUNKT& h, VEKTOR& s, double& max, double& min) {
  s = VEKTOR();
  max = 0.0;
  // Starts at a very large value so that a dimension without a witness line never looks nearer
  // than one with it. The offset s is then zero, and the arrowhead itself serves as the point.
  min = 1.0 / ALLG_SYST_EPSL;
  if (!w) return;
  bool erst = true;
  for (const PUNKT& p : w->pnkt) {
    const VEKTOR d = p - h;
    const double n = d.eucl_norm();
    // The first point is taken even at distance 0, so max and s come from a real point whenever
    // there is one.
    if (erst || n > max) {
      max = n;
      s = d;
      erst = false;
    }
    if (n < min) min = n;
  }
}

}  // namespace

void ses511_suche_bempkt(int kind, const IGES_MSPF* leader1, const IGES_MSPF* leader2, const IGES_COPD* witness1,
                         const IGES_COPD* witness2, double& angle, long& first, long& second) {
  TrcScope trc("ses511");
  angle = 0.0;
  const PUNKT h1 = leader1->pfeil;
  // A chain measures both witness lines from the arrowhead of leader 1, while the other kinds use
  // each leader's own.
  const PUNKT hs = kind == LIN_CHAIN ? leader1->pfeil : leader2->pfeil;
  VEKTOR s1, s2;
  double max1 = 0, min1 = 0, max2 = 0, min2 = 0;
  farthest_point(witness1, h1, s1, max1, min1);
  farthest_point(witness2, hs, s2, max2, min2);
  const VEKTOR q1 = h1 + s1, q2 = hs + s2;
  // Both points are written before their order is decided, so the choice below affects only the
  // numbers handed back, not the output order.
  const long n1 = point(q1);
  const long n2 = point(q2);
  // Witness lines of different length on an aligned dimension swap the two points; the angle still
  // runs from the first arrowhead to the second. With farthest distances 12 and 20, n2 comes
  // first; with 12 and 12 the order stays.
  if (kind == LIN_ALIGNED && std::fabs(max1 - max2) >= ALLG_SYST_EPSL) {
    angle = (hs - h1).angle_x();
    first = n2;
    second = n1;
  } else if (kind == LIN_CHAIN && min1 > min2) {
    first = n2;
    second = n1;
  } else {
    angle = (hs - h1).angle_x();
    first = n1;
    second = n2;
  }
}

long ses514_schreibe_lindim(long row, const IGES_MASS* dim, int kind, const std::string& settings,
                            const DimensionStatementTexts& t, double angle, double x, double y, double along,
                            double across, long first, long second, int selection) {
  TrcScope trc("ses514");
  std::string pre = fon150_str_erw(t.pre), post = fon150_str_erw(t.post);
  // A post-text consisting of exactly this code moves to the end of the pre-text: "M" and "@029"
  // become "M@029" and an empty post-text. Longer post-texts stay where they are.
  if (post == "@029") {
    pre += "@029";
    post.clear();
  }
  const long n = glob_elem_id;
  glob_qxl << "E" << n << "=DTCreateLinearDimension(" << q(kind_word(kind)) << "," << settings << ",{"
           << q(fon150_str_erw(t.value)) << "," << q(pre) << "," << q(post) << ",{" << q("") << ",";
  if (t.height > ALLG_SYST_EPSL)
    glob_qxl << t.height * glob_unit_faktor;
  else
    glob_qxl << "3.5";
  glob_qxl << ",0.0,0,1},{" << along << "," << across << "}},{" << q(t.tol.fit) << "," << q(t.tol.symmetric) << ","
           << q(t.tol.lower) << "," << q(t.tol.upper) << "},{" << x << "," << y << "}";
  // Vertical and horizontal dimensions have fixed angles, so the passed angle counts only for the
  // other kinds. At 0.001 radians or less the slot is left blank but its comma remains, which
  // keeps the later arguments in place.
  if (kind == LIN_VERT)
    glob_qxl << ",90.0";
  else if (kind == LIN_HOR)
    glob_qxl << ",0.0";
  else if (angle > 0.001)
    glob_qxl << "," << degrees(angle);
  else
    glob_qxl << ", ";
  glob_qxl << ",{0}";
  linear_tail(row, dim, first, second, selection);
  ++glob_elem_id;
  ++qxl_statement_written;
  return n;
}

long ses514_schreibe_lindim_dwg(long row, IGES_MASS* dim, int kind, const std::string& settings,
                                const VEKTOR& point, const VEKTOR& text_position, long first, long second,
                                int selection) {
  TrcScope trc("ses514");
  const long n = glob_elem_id;
  // Texts, tolerances and terminators come straight from the record, so dim->texts and the
  // terminator colours must be complete before this call.
  glob_qxl << "E" << n << "=DTCreateLinearDimension(" << q(kind_word(kind)) << "," << settings << ", "
           << dim->texts.style_list(glob_unit_faktor, &text_position) << "," << dim->texts.tol_list() << ", {"
           << point.x << "," << point.y << " }";
  const IGES_ABMA* a = dim->abma();
  if (kind == LIN_VERT)
    glob_qxl << ",90.0";
  else if (kind == LIN_HOR)
    glob_qxl << ",0.0";
  else if (a && a->angle > 0.001)
    glob_qxl << ", " << degrees(a->angle);
  else
    glob_qxl << ", ";
  glob_qxl << ", " << dim->terms.qxl_list();
  linear_tail(row, dim, first, second, selection);
  ++glob_elem_id;
  ++qxl_statement_written;
  return n;
}

long ses512_schreibe_chain(const std::string& settings, const std::string& pre, long reserved1,
                           const std::string& post, double height, long reserved2, long second, long direction_point,
                           double angle, long first, ElemIds* ids) {
  TrcScope trc("ses512");
  const long a = glob_elem_id;
  // The angle needs an element of its own, since measure_chain refers to it by number. With 50
  // free, the angle becomes E50 and the chain E51, and 51 is returned.
  glob_qxl << "E" << a << " = angle_absolute ( " << degrees(angle) << " )\n";
  ses1100_store_id(a, ids);
  ++glob_elem_id;
  const long n = glob_elem_id;
  glob_qxl << "E" << n << " = measure_chain ( " << settings << ", " << q(" " + fon150_str_erw(pre)) << ", E"
           << reserved1 << ", " << q(fon150_str_erw(post)) << ", ";
  // Without a usable height the slot stays empty; there is no 3.5 as in the linear statement.
  if (height > ALLG_SYST_EPSL) glob_qxl << height * glob_unit_faktor;
  glob_qxl << ", E" << reserved2 << ", E" << second << ", E" << direction_point << ", E" << a << ", E" << first
           << " )\n";
  ++glob_elem_id;
  ++qxl_statement_written;
  return n;
}

int ses515_findsel_plc1plc2(double radius1, double radius2, const VEKTOR& centre1, const VEKTOR& centre2,
                            const IGES_MSPF* leader1, const IGES_MSPF* leader2) {
  TrcScope trc("ses515");
  const double eps = ALLG_SYST_EPSL;
  // Without an arc there is no side to choose.
  if (radius1 == 0.0 && radius2 == 0.0) return 0;
  if (!leader1 || !leader2) return 0;
  const Vect2D p1{leader1->pfeil.x, leader1->pfeil.y};
  Vect2D p2{leader2->pfeil.x, leader2->pfeil.y};
  // When both arrowheads meet in one point they give no direction, so the last point of leader 1
  // stands in for the second.
  if ((p2 - p1).length() < eps && leader1->anzl() > 0) p2 = {leader1->pnkt.back().x, leader1->pnkt.back().y};
  const double l = (p2 - p1).length();
  if (l < eps) return 0;
  const Vect2D u{(p2.x - p1.x) / l, (p2.y - p1.y) / l};
  const VEKTOR& c = radius1 != 0.0 ? centre1 : centre2;
  const Vect2D cc{c.x, c.y};
  // Signed distances of the two arrowheads from the arc's centre, measured along the dimension
  // line. For heads at 0 and 10, a centre at 4 gives -4 and 6 and returns 2, a centre at -5 gives
  // 5 and 15 and returns 0, and a centre at 0 returns 1. With two arcs, the first one's centre
  // decides.
  const double a = u.dot(p1 - cc), b = u.dot(p2 - cc);
  if (std::fabs(a) < eps || std::fabs(b) < eps) return 1;
  return a * b > 0 ? 0 : 2;
}

int ses510_ezge_velm_plus_abma(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses510");
  if (!dim) return -1;
  std::string font;
  ses533_hole_mass_font(dim, font);
  // The toolkit mode is tested first and so wins over a set DXF bit. A negative result means that
  // no dimension was written; otherwise it is the element number. Only the IGES path makes use of
  // font and ids.
  if (TOOLKIT_MODE) return from_kit(row, dim, m);
  if (SYST_MODE & MODE_DXF) return from_dxf(row, dim, m);
  return from_iges(row, dim, m, font, ids);
}
