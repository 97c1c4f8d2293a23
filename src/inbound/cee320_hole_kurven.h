// Conic arcs (104), parametric splines (112) and rational B-splines (126):
// their fetchers, the polyline that stands in for a parametric spline, and
// the create-pass writers of the three types (the conic classified by its
// implicit coefficients).
#pragma once

#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"

int cee320_hole_elbg(FetchArgs& a);
int cee360_hole_spli(FetchArgs& a);
int cee380_hole_bspl(FetchArgs& a);

// The spline as lines, a run of pieces per segment; warning 496 at the end.
// 0, or -1 when a line cannot be written.
int cee780_ezge_spli_line_folg(long row, IGES_SPLI* spline, IGES_TRMT* m, ElemIds* ids);

// Create-pass writers of 104, 112 and 126.
int cee321_create_elbg(CreateArgs& a);
int cee361_create_spli(CreateArgs& a);
int cee381_create_bspl(CreateArgs& a);
