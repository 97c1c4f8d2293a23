/*
 * Turns points, lines, circles and arcs into QXL statements. The curve writers transform copies of
 * the record's points, test them against the view box, have ses1001 create or find the points, and
 * then write the curve over their numbers. Points and curves share one counter, so the number of a
 * curve is read after its points exist. A result of -99 means outside the view, -1 that the
 * element was not written.
 */
#include "qxl/ses_line.h"

#include <cmath>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

// Construction points are written with these default attributes instead of those of the curve they
// serve.
const IGES_PNKT& no_point() {
  static const IGES_PNKT p;
  return p;
}

// Returns -1 so that a writer can warn and leave in one statement.
int warn(long row, int number, const char* module) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa110_meld_warn(module, number, 1);
  return -1;
}

// The element written: its number recorded, counted.
int written(long n, ElemIds* ids) {
  ses1100_store_id(n, ids);
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}

}  // namespace

// z and line-style arguments of a curve: "Z3,{...}".
void ses_curve_arguments(long row, const VELM_ATTR& a) {
  ses220_create_velm_line_ebne(row, a.level);
  glob_qxl << ",";
  ses210_create_velm_line_spec(zti240_hole_velm_line_form(a.line_form), zti340_hole_velm_line_dick(a.line_dick));
}

// ",<blank>,<colour>,<attributes>)" and the line end.
void ses_statement_end(long row, const VELM_ATTR& a) {
  glob_qxl << (a.status.blank == 1 ? ",1," : ",0,") << ses870_hole_farb_text(a.farb_numm) << ","
           << ses900_hole_attr_text(row, nullptr) << ")\n";
}

int ses200_ezge_velm_pnkt(long row, IGES_PNKT* point, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses200");
  mfa130_setz_parm(static_cast<int>(row), 0);
  PUNKT p = point->pnkt;
  p.transform(m);
  // ses1001 raises the counter itself when it makes a point, and returns the old number when one
  // already lies there. That is why written() is not used here.
  const long e = ses1001_create_point(row, point, nullptr, &p);
  if (e < 0) return -1;
  ses1100_store_id(e, ids);
  return 0;
}

int ses240_ezge_velm_line(long row, IGES_LINE* line, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses240");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const VELM_ATTR& a = line->attr;
  // Measured in space before anything is written. A line from (0,0,0) to (0,0,5) passes this test
  // but has no length in the drawing plane, which the second test reports as 641.
  if (line->line.anfg.dist(&line->line.ende) <= ALLG_SYST_EPSL) return warn(row, 640, "ses240");
  ses233_setz_layer_und_tiefe(row, a);
  PUNKT p1 = line->line.anfg, p2 = line->line.ende;
  p1.transform(m);
  p2.transform(m);
  if (p1.dist2d(&p2) <= ALLG_SYST_EPSL) return warn(row, 641, "ses240");
  // The test gets pointers to the copies, so it has to run before the points are created from
  // them.
  if (ses190_check_line_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &p1, &p2) != 0) return -99;
  const long e1 = ses1001_create_point(0, &no_point(), nullptr, &p1);
  if (e1 < 0) return -1;
  // p1 serves as the reference and must already be in the point tree, otherwise ses1001 fails with
  // error 1042.
  const long e2 = ses1001_create_point(0, &no_point(), &p1, &p2);
  if (e2 < 0) return -1;
  // Ends further apart than the tolerance can still be given the same point number.
  if (e1 == e2) return warn(row, 641, "ses240");
  const long n = glob_elem_id;
  glob_qxl << "E" << n << "=DTCreateLine(";
  ses_curve_arguments(row, a);
  glob_qxl << ",E" << e1 << ",E" << e2;
  ses_statement_end(row, a);
  return written(n, ids);
}

int ses280_ezge_velm_krbg(long row, IGES_KRBG* arc, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses280");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const VELM_ATTR& a = arc->attr;
  const double eps = ALLG_SYST_EPSL;
  ses233_setz_layer_und_tiefe(row, a);
  const KREISBOGEN& k = arc->krbg;
  // h only has to fall on one side of eps. Normally the gap between start and end tells a circle
  // from an arc. For DXF outside toolkit mode the form of the row decides: non-zero gives 10 eps
  // and so an arc, zero gives a full circle.
  double h;
  if (TOOLKIT_MODE || !(SYST_MODE & MODE_DXF))
    h = k.anfg.dist(&k.ende);
  else
    h = (row > 0 && row <= IGES_ELEM_ANZ && IGES_ELEM_LIST[row].form != 0) ? 10 * std::fabs(eps) : 0.0;
  const bool voll = h <= eps;

  // r13 and r23 are the x and y parts of the turned z axis; when both vanish the circle is still
  // seen as a circle.
  if (m && !m->ident && (std::fabs(m->r13) > eps || std::fabs(m->r23) > eps)) {
    // Seen at an angle: an ellipse through two conjugate semi-diameters.
    PUNKT q(k.mitt.x + (k.anfg.y - k.mitt.y), k.mitt.y - (k.anfg.x - k.mitt.x), k.mitt.z);
    // Q is the start turned a quarter clockwise about the centre: centre (0,0) and start (2,0)
    // give (0,-2). It is formed before the transformation, since a linear map keeps the two radii
    // conjugate but not at right angles.
    PUNKT C = k.mitt, S = k.anfg, Q = q, E = k.ende;
    for (PUNKT* p : {&C, &S, &Q, &E}) p->transform(m);
    // S is an axis point of the ellipse as well as its start: the view box
    // test never moves it.
    if (ses190_check_elli_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &S, &E) != 0) return -99;
    const long ec = ses1001_create_point(0, &no_point(), nullptr, &C);
    const long es = ec < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &S);
    const long eq = es < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &Q);
    if (eq < 0) return -1;
    // A radius seen end-on puts its point on the centre, and then no ellipse is defined.
    if (es == ec || es == eq || eq == ec) return warn(row, 630, "ses280");
    const long n = glob_elem_id;
    glob_qxl << "E" << n << "=DTCreateEllipse(";
    ses_curve_arguments(row, a);
    glob_qxl << ",\"no_axes\",E" << ec << ",E" << es << ",E" << eq;
    ses_statement_end(row, a);
    if (voll) return written(n, ids);
    // The base ellipse keeps n; the counter must move on before the end point takes a number.
    ++glob_elem_id;
    const long ee = ses1001_create_point(0, &no_point(), &C, &E);
    if (ee < 0 || es == ec || es == ee || ee == ec) {
      warn(row, 630, "ses280");
      // The base ellipse is already in the file, so it is hidden when its arc cannot follow.
      glob_qxl << "DTSetInVisible({E" << n << "})\n";
      return -1;
    }
    // Seen from behind, a counterclockwise arc runs clockwise, so its ends change places.
    const bool spiegel = m->r33 < 0;
    const long ea = spiegel ? ee : es, eb = spiegel ? es : ee;
    const long mm = glob_elem_id;
    glob_qxl << "E" << mm << "=DTCreateEllipseArc(";
    ses_curve_arguments(row, a);
    glob_qxl << ",\"no_axes\",E" << ec << ",E" << es << ",E" << eq << ",E" << ea << ",E" << eb;
    ses_statement_end(row, a);
    ses1100_store_id(n, ids);
    return written(mm, ids);
  }

  PUNKT C = k.mitt, S = k.anfg, E = k.ende;
  // The middle is taken on the original arc and transformed with it, so it stays on the right side
  // of the chord even when mirrored.
  PUNKT M = k.bogen_mitte();
  for (PUNKT* p : {&C, &S, &E, &M}) p->transform(m);
  // Captures by reference, so it stores the points as the view box test left them.
  auto keep_arc = [&] {
    if (row > 0 && row <= IGES_ELEM_ANZ && IGES_ELEM_LIST[row].iges_type == 100) {
      KREISBOGEN t;
      t.mitt = C, t.anfg = S, t.ende = E;
      arc->krbg2.cp(&t);
    }
  };
  if (voll) {
    // Measured after the transformation, so that a scale in m counts, and before the view box test
    // gets hold of S.
    const double r = S.dist(&C);
    if (r <= eps) return warn(row, 630, "ses280");
    PUNKT S2 = S;
    if (ses190_check_krbg_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &S, &C, &S2) != 0) return -99;
    keep_arc();
    const long ec = ses1001_create_point(0, &no_point(), nullptr, &C);
    if (ec < 0) return -1;
    glob_qxl << "E" << glob_elem_id << "=DTCreateCircle(";
    ses_curve_arguments(row, a);
    // ses1001 scales its own differences, but the radius is a bare number: 2 inches become 50.8.
    glob_qxl << ",\"no_axes\",E" << ec << "," << glob_unit_faktor * r;
    ses_statement_end(row, a);
    return written(glob_elem_id, ids);
  }
  if (ses190_check_krbg_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &S, &C, &E) != 0) return -99;
  keep_arc();
  long es, ee, e3;
  // The point created first is the reference of the other two. e3 is the centre in this form and a
  // point on the arc in the other.
  if (IGES_KRBG_ART == 1) {
    e3 = ses1001_create_point(0, &no_point(), nullptr, &C);
    es = e3 < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &S);
    ee = es < 0 ? -1 : ses1001_create_point(0, &no_point(), &C, &E);
  } else {
    es = ses1001_create_point(0, &no_point(), nullptr, &S);
    ee = es < 0 ? -1 : ses1001_create_point(0, &no_point(), &S, &E);
    e3 = ee < 0 ? -1 : ses1001_create_point(0, &no_point(), &S, &M);
  }
  if (es < 0 || ee < 0 || e3 < 0) return -1;
  if (es == ee || es == e3 || ee == e3) return warn(row, 630, "ses280");
  const long nr = glob_elem_id;
  if (IGES_KRBG_ART == 1) {
    glob_qxl << "E" << nr << "=DTCreateArcCenter(";
    ses_curve_arguments(row, a);
    glob_qxl << ",\"no_axes\",E" << es << ",E" << e3 << ",E" << ee << "," << glob_unit_faktor * C.dist(&S);
  } else {
    glob_qxl << "E" << nr << "=DTCreateArc(";
    ses_curve_arguments(row, a);
    glob_qxl << ",\"no_axes\",E" << es << ",E" << e3 << ",E" << ee;
  }
  ses_statement_end(row, a);
  return written(nr, ids);
}
