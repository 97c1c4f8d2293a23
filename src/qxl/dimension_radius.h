// Radius and diameter dimensions: one DTCreateRadiusDimension or
// DTCreateDiameterDimension element that refers to the element of the arc
// it measures; a diameter without such an arc becomes an aligned linear
// dimension between two point elements. The writers themselves are declared
// with the dimension entry (qxl/dimension_writer.h).
#pragma once

#include <string>

#include "qxl/dimension_writer.h"

// Radius statement of an IGES-read dimension; `kind` is the quoted word
// "is_longradiusmeasure" or "is_shortradiusmeasure". The number written.
long ses521_schreibe_raddim(long row, IGES_MASS* dim, const std::string& settings, const DimensionStatementTexts& t,
                            double x, double y, double along, double across, const std::string& kind, long arc);
// Radius statement of a kit-read or DXF-read dimension: texts, tolerances
// and terminators from the dimension's records. The number written.
long ses521_schreibe_raddim_dwg(long row, IGES_MASS* dim, const std::string& settings, const VEKTOR& position,
                                const VEKTOR& offset, const std::string& kind, long arc);
