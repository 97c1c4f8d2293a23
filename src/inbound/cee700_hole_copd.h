// Copious data (106): a list of points read once into the row's record and
// turned into elements after its form: point sets, polylines (with bulges
// from DXF), section lines gathered into a group, witness lines with their
// gaps invisible, and closed planar curves that become the contour of a
// sectioned area or a plane of their edges.
#pragma once

#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"

// Fetch: 0, or -1 (unreadable data; a point count below 1 or beyond what
// the parameter data can hold: warning 7590).
int cee700_hole_copd(FetchArgs& a);

// The builders: 0 when something was written, else -1 (cee701: see there).
int cee701_ezge_line_srff(long row, IGES_COPD* copd, IGES_TRMT* m, ElemIds* ids);
int cee702_ezge_line_folg(long row, IGES_COPD* copd, IGES_TRMT* m, ElemIds* ids);
int cee703_ezge_pnkt_folg(long row, IGES_COPD* copd, IGES_TRMT* m, ElemIds* ids);
int cee704_ezge_mass_hilf(long row, IGES_COPD* copd, IGES_TRMT* m, ElemIds* ids);
int cee705_ezge_simp_plan(long row, IGES_COPD* copd, IGES_TRMT* m, ElemIds* ids);

// The create step of a copious data row: the builder of its form; forms 31
// to 40 need B1 or PLUS (warning 190, -1); other forms -99.
int cee706_create_copd(CreateArgs& a);
