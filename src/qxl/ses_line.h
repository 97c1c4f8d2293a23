// Element writers of points (116) and lines (110), and of circles and
// circular arcs (100, DXF CIRCLE and ARC), after the writer call contract:
// row, record, total transformation (null: identity), the caller's ids.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// 0.
int ses200_ezge_velm_pnkt(long row, IGES_PNKT* point, IGES_TRMT* m, ElemIds* ids);
// 0 written, -1 degenerate (warnings 640, 641), -99 outside the view box.
int ses240_ezge_velm_line(long row, IGES_LINE* line, IGES_TRMT* m, ElemIds* ids);
// 0 written, -1 degenerate (warning 630), -99 outside the view box.
int ses280_ezge_velm_krbg(long row, IGES_KRBG* arc, IGES_TRMT* m, ElemIds* ids);

// The z and line-style arguments of a curve statement: "Z3,{...}".
void ses_curve_arguments(long row, const VELM_ATTR& a);
// The end of a curve statement: ",<blank>,<colour>,<attributes>)" and the line end.
void ses_statement_end(long row, const VELM_ATTR& a);
