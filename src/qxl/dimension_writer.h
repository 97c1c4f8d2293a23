// The one entry through which the create pass writes a dimension record as
// a dimension element of the target system, and the services its writers
// share: the children of the dimension collected into text, leader and
// witness-line records, the font of its text, and the tolerance texts and
// unit scaling of its placement.
#pragma once

#include <memory>
#include <string>

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// The children of one dimension as its writer uses them. Every record is a
// copy owned here, its points already placed by the dimension's
// transformation; the rows are the table rows the records came from (0
// none).
struct DimensionChildren {
  std::unique_ptr<IGES_TEXT> text;
  long text_row = 0;
  std::unique_ptr<IGES_MSPF> leader1, leader2;
  long leader1_row = 0, leader2_row = 0;
  std::unique_ptr<IGES_COPD> witness1, witness2;
};

// Writes the dimension of table row `row` (for an associativity: the row
// of its dimension). context: the transformation around the dimension
// (null none), own: its own (null none). 0 created (the element number
// is in ids, the rows are done), -99 not created (outside the view box,
// skipped by the writer), -1 not created.
int ses505_ezge_velm_plus_mass(long row, IGES_MASS* dim, IGES_TRMT* context, IGES_TRMT* own, ElemIds* ids);

// Children of a dimension read from an IGES file: the last note, the first
// leader and the last further one, the witness lines of three points or
// more (a line parallel to the dimension line is dropped) with witness1
// on the side of leader 1. Children of other types have their entry's row
// cleared, so that they are not marked done.
void ses506_hole_mass_soehne(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& out);

// Children of a dimension read through the DWG/DXF kit: the notes joined
// into one, leaders from leaders, copious data and inserts (only with
// want_leaders), no witness lines. For a radius dimension its lines set
// the far point and the short-radius flag of the kind part. The number of
// line children.
int ses506_hole_mass_soehne_dwg(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& out, bool want_leaders);

// Releases every collected record.
void ses508_free_mass_soehne(DimensionChildren& c);

// The number of strings of all notes of the dimension, and the font name of
// the last one (empty without strings).
int ses533_hole_mass_font(const IGES_MASS* dim, std::string& font);

// Tolerance texts of a statement, escaped for QXL strings.
struct DimensionTolerances {
  std::string fit, symmetric, lower, upper;
};

// The texts of an IGES-read dimension statement (pre- and post-text as the
// note gives them, the tolerances escaped already) and the text height.
struct DimensionStatementTexts {
  std::string value, pre, post;
  DimensionTolerances tol;
  double height = 0.0;
};

// IGES dimensions: the tolerance texts of the statement from a fit, the two
// deviations and a symmetric tolerance (a fit wins over the deviations,
// equal deviations and "+x"/"-x" become one symmetric text); the four
// placement reals are scaled by the unit factor.
DimensionTolerances ses504_hole_masstlp(double& x, double& y, double& along, double& across, const std::string& fit,
                                        const std::string& upper, const std::string& lower,
                                        const std::string& symmetric);

// Kit-read and DXF-read dimensions: the same normalisation on the text
// record; the dimension point and text position are scaled in place.
void ses504_setze_masstlp(VEKTOR& point, VEKTOR& text_position, IGES_MASS_TEXT* texts);

// The kind writers the entry dispatches to, each with the row, the record,
// the combined transformation and the caller's ids; each returns the
// created element number (> 0), -99, or another value not above 0.
int ses510_ezge_velm_plus_abma(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids);  // 216 linear
int ses520_ezge_velm_plus_rama(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids);  // 222 radius
int ses530_ezge_velm_plus_duma(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids);  // 206 diameter
int ses540_ezge_velm_plus_wima(long row, IGES_MASS* dim, IGES_TRMT* m, ElemIds* ids);  // 202 angular

// The diameter statement of an IGES-read dimension that measures one arc
// (also used by the linear writer for a linear dimension of one arc): the
// element number, or a value not above 0 when nothing was written.
long ses531_schreibe_diadim(long row, const IGES_MASS* dim, const std::string& settings, const std::string& font,
                            const DimensionStatementTexts& t, double x, double y, double along, double across,
                            long arc_element, double text_angle, ElemIds* ids);
