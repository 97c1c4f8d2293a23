/*
 * Turns radius and diameter dimensions into statements on the glob_qxl stream. The two entry
 * functions choose a reader by input mode; the reader finds the measured arc, collects texts and
 * settings, works out position and offset, and passes them to a statement writer. A radius without
 * a written arc fails, while a diameter without one falls back to a linear dimension between two
 * new points. The writers number their statements from the shared glob_elem_id, so elements that a
 * dimension refers to must be written before its own statement begins.
 */
#include "qxl/dimension_radius.h"

#include <cmath>
#include <string>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/conversion_state.h"
#include "qxl/dimension_inline.h"
#include "qxl/dimension_linear.h"
#include "qxl/dimension_note_value.h"
#include "qxl/dimension_placement.h"
#include "qxl/dimension_value_settings.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_ids.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_stream.h"

namespace {

const char* const kLongRadius = "\"is_longradiusmeasure\"";
const char* const kShortRadius = "\"is_shortradiusmeasure\"";

// Writes one point element at p and returns its element number; callers take 0 or less as failure.
// ref is the other end of the dimension where there is one.
long point(const VEKTOR& p, const VEKTOR* ref = nullptr) {
  static const IGES_PNKT no_point;
  return ses1001_create_point(0, &no_point, ref, &p);
}

// Centre C and pick point K of a kit-read or DXF-read radius, placed; the
// radius and the unit vector from C to K.
struct RadiusGeometry {
  PUNKT c, k;
  double r = 0.0;
  VEKTOR u;
};
// Both points are transformed before they are subtracted, so r and u hold in the transformed
// system and include any scale of the matrix. The record itself stays unchanged because c and k
// are copies.
RadiusGeometry radius_geometry(const IGES_RAMA& a, const IGES_TRMT* m) {
  RadiusGeometry g;
  g.c = a.mitt;
  g.k = a.pick;
  g.c.transform(m);
  g.k.transform(m);
  g.u = (g.k - g.c).norm(&g.r);
  return g;
}

// A pre-text ending in "R" loses it: the statement shows the radius sign.
void drop_radius_letter(IGES_MASS* dim) {
  std::optional<std::string>& pre = dim->texts.pre_text;
  if (pre && !pre->empty() && pre->back() == 'R') pre->pop_back();
}

// Returns -1 when the arc was not written and -99 when the view check turns the dimension down, so
// a caller can tell the two apart. Texts are collected before the view check; nothing goes to the
// statement stream until the last line.
int rama_kit(long row, IGES_MASS* dim, const IGES_RAMA& a, const IGES_TRMT* m) {
  if (dim->geom.empty()) return -1;
  const long arc = dim_measured_element(dim->geom[0], 100);
  if (arc <= 0) return -1;
  DimensionChildren c;
  dim_kit_texts(dim, m, c, false);
  const RadiusGeometry g = radius_geometry(a, m);
  if (ses190_check_mass_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &g.k, &g.c) != 0) return -99;
  const std::string kind = a.short1 ? kShortRadius : kLongRadius;
  VEKTOR position;
  // int1 selects the position: 0 puts it halfway to the pick point (5 from the centre for radius
  // 10), 1 puts it leader_length from the centre, and any other value takes the stored point. That
  // point needs the matrix here, since radius_geometry transforms only centre and pick point.
  if (a.int1 == 0) {
    position = g.c + g.u * (g.r / 2);
  } else if (a.int1 == 1) {
    position = g.c + g.u * a.leader_length;
  } else {
    PUNKT p = a.pnkt3;
    p.transform(m);
    position = p;
  }
  VEKTOR offset;
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  ses504_setze_masstlp(position, offset, &dim->texts);
  drop_radius_letter(dim);
  return static_cast<int>(ses521_schreibe_raddim_dwg(row, dim, settings, position, offset, kind, arc));
}

int rama_dxf(long row, IGES_MASS* dim, const IGES_RAMA& a, const IGES_TRMT* m) {
  if (dim->geom.empty()) return -1;
  const long arc = dim_measured_element(dim->geom[0], 100);
  if (arc <= 0) return -1;
  const DXF_DIMSTYLE* style = dim_dxf_style(*dim);
  const RadiusGeometry g = radius_geometry(a, m);
  // A leader longer than the radius puts the position outside the arc, at the leader's end. With
  // radius 10, a leader of 15 gives 15 from the centre, while one of 10 or less gives 5.
  VEKTOR position = a.leader_length - g.r > ALLG_SYST_EPSL ? g.c + g.u * a.leader_length : g.c + g.u * (g.r / 2);
  VEKTOR offset;
  // The texts must be filled from the style first, because the text placement and the removal of
  // the "R" below both work on them.
  dim->texts.set_from_dxf(dim, style);
  std::string settings;
  ses562_dxf_setze_masswp(style, *dim, settings);
  ses504_setze_masstlp(position, offset, &dim->texts);
  drop_radius_letter(dim);
  return static_cast<int>(ses521_schreibe_raddim_dwg(row, dim, settings, position, offset, kLongRadius, arc));
}

// Needs the first leader and the text among the children. Unlike the two readers above it takes
// position, offset and the long or short word from ses503_mass_pos_lage, with the transformed
// centre as the measured point.
int rama_iges(long row, IGES_MASS* dim, const IGES_RAMA& a, const IGES_TRMT* m) {
  DimensionChildren c;
  ses506_hole_mass_soehne(dim, m, c);
  if (!c.leader1 || !c.text) return -1;
  // Only a measured arc written as one element can carry the dimension.
  const long arc = dim->geom.empty() ? 0 : dim_measured_element(dim->geom[0], 100);
  if (arc <= 0) return -1;
  PUNKT centre = a.mitt;
  centre.transform(m);
  DimensionNoteTexts nt;
  if (ses501_hole_masswp(c.text.get(), c.text_row, m, nt) < 0) return -1;
  std::string settings;
  ses502_setze_masswp(nt.decimals, nt.show_zeros, nt.symbol, c.leader1.get(), nullptr, c.leader1_row, 0, 'r',
                      settings);
  DimensionPlacementInput in = dim_placement_input(nt, c.leader1.get(), nullptr, 'r');
  in.measured = &centre;
  in.arc_radius = c.leader1->pfeil.dist(&centre);
  DimensionPlacement pl;
  if (ses503_mass_pos_lage(in, pl) < 0) return -1;
  DimensionStatementTexts t = dim_note_texts(nt, pl.x, pl.y, pl.along, pl.across);
  // Only a pre-text that is exactly "R" is cleared here, whereas drop_radius_letter also shortens
  // longer ones. With decimals at 127 the letter stays.
  if (t.pre == "R" && nt.decimals != 127) t.pre.clear();
  return static_cast<int>(
      ses521_schreibe_raddim(row, dim, settings, t, pl.x, pl.y, pl.along, pl.across, pl.radius_kind, arc));
}

// A kit-read or DXF-read diameter without its arc: an aligned linear
// dimension between point elements at p1 and p2 with the diameter sign.
int diameter_substitute(long row, IGES_MASS* dim, const PUNKT& p1, const PUNKT& p2, const VEKTOR& position,
                        const VEKTOR& offset) {
  const long e1 = point(p1);
  const long e2 = point(p2, &p1);
  if (e1 <= 0 || e2 <= 0) return -1;
  // The symbol has to be set before the settings are made, since they are built from the same
  // dimension record.
  dim->texts.set_symbol("diam");
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  return static_cast<int>(ses514_schreibe_lindim_dwg(row, dim, LIN_ALIGNED, settings, position, offset, e1, e2, 0));
}

int duma_kit(long row, IGES_MASS* dim, const IGES_DUMA& d, const IGES_TRMT* m, ElemIds* ids) {
  DimensionChildren c;
  dim_kit_texts(dim, m, c, true);
  PUNKT mitt = d.mitt;
  mitt.transform(m);
  VEKTOR position = mitt, offset;
  ses504_setze_masstlp(position, offset, &dim->texts);
  // The arc is used only when the dimension measures exactly one element. With none, with several,
  // or with an arc that was not written, the two end points carry the dimension instead, and only
  // that route runs the view check.
  const long arc = dim->geom_anzl() == 1 ? dim_measured_element(dim->geom[0], 100) : 0;
  std::string settings;
  if (arc > 0) {
    ses562_setze_masswp_text(*dim, settings);
    return static_cast<int>(ses531_schreibe_diadim(row, dim, settings, "", dim_record_texts(*dim), position.x,
                                                   position.y, offset.x, offset.y, arc, d.angle, ids));
  }
  PUNKT p1 = d.p1, p2 = d.p2;
  p1.transform(m);
  p2.transform(m);
  if (ses190_check_mass_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &p1, &p2) != 0) return -99;
  return diameter_substitute(row, dim, p1, p2, position, offset);
}

int duma_dxf(long row, IGES_MASS* dim, const IGES_DUMA& d, const IGES_TRMT* m, ElemIds* ids) {
  const DXF_DIMSTYLE* style = dim_dxf_style(*dim);
  PUNKT p1 = d.p1, p2 = d.p2;
  p1.transform(m);
  p2.transform(m);
  VEKTOR position = p1, offset;
  dim->texts.set_from_dxf(dim, style);
  ses504_setze_masstlp(position, offset, &dim->texts);
  const long arc = dim->geom_anzl() == 1 ? dim_measured_element(dim->geom[0], 100) : 0;
  std::string settings;
  ses562_setze_masswp_text(*dim, settings);
  if (arc > 0)
    return static_cast<int>(ses531_schreibe_diadim(row, dim, settings, "", dim_record_texts(*dim), position.x,
                                                   position.y, offset.x, offset.y, arc, d.angle, ids));
  // The two points only where the statement uses them: a point element
  // nothing refers to would stand in the drawing on its own.
  return diameter_substitute(row, dim, p1, p2, position, offset);
}

// Both leaders and the text are required. The letter depends on whether measured elements exist,
// not on whether the arc was written, so a dimension placed as 'd' can still end as a linear one.
int duma_iges(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids) {
  DimensionChildren c;
  ses506_hole_mass_soehne(dim, m, c);
  if (!c.leader1 || !c.leader2 || !c.text) return -1;
  const char letter = dim->geom.empty() ? 'a' : 'd';
  const long arc = dim->geom.empty() ? 0 : dim_measured_element(dim->geom[0], 100);
  DimensionNoteTexts nt;
  if (ses501_hole_masswp(c.text.get(), c.text_row, m, nt) < 0) return -1;
  std::string settings;
  ses502_setze_masswp(nt.decimals, nt.show_zeros, nt.symbol, c.leader1.get(), c.leader2.get(), c.leader1_row,
                      c.leader2_row, letter, settings);
  DimensionPlacement pl;
  if (ses503_mass_pos_lage(dim_placement_input(nt, c.leader1.get(), c.leader2.get(), letter), pl) < 0) return -1;
  const DimensionStatementTexts t = dim_note_texts(nt, pl.x, pl.y, pl.along, pl.across);
  if (arc > 0)
    return static_cast<int>(
        ses531_schreibe_diadim(row, dim, settings, "", t, pl.x, pl.y, pl.along, pl.across, arc, nt.angle, ids));
  const PUNKT h1 = c.leader1->pfeil, h2 = c.leader2->pfeil;
  // The arrowheads serve as the measured points. They are created only here, after the diameter
  // route has been ruled out, so that route leaves no loose points behind.
  const long e1 = point(h1);
  const long e2 = point(h2, &h1);
  if (e1 <= 0 || e2 <= 0) return -1;
  return static_cast<int>(
      ses514_schreibe_lindim(row, dim, LIN_ALIGNED, settings, t, 0.0, pl.x, pl.y, pl.along, pl.across, e1, e2, 0));
}

}  // namespace

int ses520_ezge_velm_plus_rama(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* /*ids*/) {
  TrcScope trc("ses520");
  const IGES_RAMA* a = dim ? dim->rama() : nullptr;
  if (!a) return -1;
  // The toolkit test comes first and wins when the DXF bit is set as well.
  if (TOOLKIT_MODE) return rama_kit(row, dim, *a, m);
  if (SYST_MODE & MODE_DXF) return rama_dxf(row, dim, *a, m);
  return rama_iges(row, dim, *a, m);
}

int ses530_ezge_velm_plus_duma(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses530");
  if (!dim) return -1;
  // Only these two modes need the diameter record. The IGES reader works from leaders and text, so
  // a missing record is no error there.
  if (TOOLKIT_MODE || (SYST_MODE & MODE_DXF)) {
    const IGES_DUMA* d = dim->duma();
    if (!d) return -1;
    return TOOLKIT_MODE ? duma_kit(row, dim, *d, m, ids) : duma_dxf(row, dim, *d, m, ids);
  }
  return duma_iges(row, dim, m, ids);
}

long ses521_schreibe_raddim(long row, IGES_MASS* dim, const std::string& settings, const DimensionStatementTexts& t,
                            double x, double y, double along, double across, const std::string& kind, long arc) {
  TrcScope trc("ses521");
  // The statement is left open behind the arc reference; dim_statement_end must follow directly,
  // with no other output in between.
  glob_qxl << "E" << glob_elem_id << " = DTCreateRadiusDimension (" << settings
           << dim_inline_text_list(t, along, across) << dim_inline_tol_list(t.tol) << dim_position(x, y) << ","
           << kind << "," << dim->terms.qxl_list() << ",E" << arc;
  return dim_statement_end(row, *dim);
}

long ses521_schreibe_raddim_dwg(long row, IGES_MASS* dim, const std::string& settings, const VEKTOR& position,
                                const VEKTOR& offset, const std::string& kind, long arc) {
  TrcScope trc("ses521");
  const std::string style = dim->texts.style_list(glob_unit_faktor, &offset);
  const std::string tol = dim->texts.tol_list();
  glob_qxl << "E" << glob_elem_id << " = DTCreateRadiusDimension (" << settings << ", " << style << "," << tol
           << ", {" << position.x << "," << position.y << " }, " << kind << ", " << dim->terms.qxl_list() << ", E"
           << arc;
  return dim_statement_end(row, *dim);
}

// Writes two elements: the text angle, then the diameter that refers to it. If glob_elem_id is 40
// and the angle is half of pi, E40 holds about 90 degrees and E41 is the dimension naming E40. The
// angle is expected in radians.
long ses531_schreibe_diadim(long row, const IGES_MASS* dim, const std::string& settings, const std::string& /*font*/,
                            const DimensionStatementTexts& t, double x, double y, double along, double across,
                            long arc_element, double text_angle, ElemIds* ids) {
  TrcScope trc("ses531");
  const long a = glob_elem_id;
  glob_qxl << "E" << a << "=DTCreateAngleAbsolute ( " << text_angle * 180.0 / 3.14159265 << ", \"\" )\n";
  // The counter must move on before the diameter statement, or both would carry the same number.
  // The angle's number is stored in ids because dim_statement_end is not given it.
  ++glob_elem_id;
  ses1100_store_id(a, ids);
  // dim is const here, so the terminator list is made from a copy of its terminators.
  IGES_MASS_TERM terms;
  terms.copy(&dim->terms);
  glob_qxl << "E" << glob_elem_id << "=DTCreateDiameterDimension ( " << settings
           << dim_inline_text_list(t, along, across) << dim_inline_tol_list(t.tol) << dim_position(x, y) << ",E" << a
           << "," << terms.qxl_list() << ",E" << arc_element;
  return dim_statement_end(row, *dim);
}
