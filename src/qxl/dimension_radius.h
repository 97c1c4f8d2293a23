// Radius and diameter dimensions: one DTCreateRadiusDimension or
// DTCreateDiameterDimension element that refers to the element of the arc
// it measures; a diameter without such an arc becomes an aligned linear
// dimension between two point elements.
#pragma once

#include <string>

#include "igesmodel/geom.h"
#include "qxl/dimension_inline.h"

class IGES_MASS;
class IGES_TRMT;
struct ElemIds;

// Writers of the dimension entry: the element number written (> 0), -99
// outside the current view box, or -1 with nothing written.
long ses520_ezge_velm_plus_rama(long row, IGES_MASS* dim, IGES_TRMT* trmt, ElemIds* ids);
long ses530_ezge_velm_plus_duma(long row, IGES_MASS* dim, IGES_TRMT* trmt, ElemIds* ids);

// Radius statement of an IGES-read dimension; `kind` is the quoted word
// "is_longradiusmeasure" or "is_shortradiusmeasure". The number written.
long ses521_schreibe_raddim(long row, IGES_MASS& dim, const DimInlineTexts& t, const std::string& kind, long arc);
// Radius statement of a kit-read or DXF-read dimension: texts, tolerances
// and terminators from the dimension's records.
long ses521_schreibe_raddim_dwg(long row, IGES_MASS& dim, const std::string& settings, const VEKTOR& position,
                                const VEKTOR& offset, const std::string& kind, long arc);
// The angle element of the dimension line (stored in ids, not counted as a
// statement), then the diameter statement. The number of the latter.
long ses531_schreibe_diadim(long row, IGES_MASS& dim, const DimInlineTexts& t, long arc, double angle,
                            ElemIds* ids);
