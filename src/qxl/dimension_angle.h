// Angular dimensions: one DTCreateAngularDimension element by three point
// elements (vertex and a point on each arm), by two measured line elements
// with a side selector, or by a measured arc as arc length or angle sector.
// The writer itself is declared with the dimension entry
// (qxl/dimension_writer.h).
#pragma once

#include <string>

#include "qxl/dimension_writer.h"

// Arc forms of the measured-arc statement.
constexpr int kArcLength = 9;
constexpr int kAngleSector = 10;

// Statements; `long_short` is the quoted word "is_longmeasure" or
// "is_shortmeasure". Each returns the element number written.
long ses541_schreibe_angdim_3points(long row, IGES_MASS* dim, const std::string& settings,
                                    const DimensionStatementTexts& t, const std::string& long_short, double x,
                                    double y, double along, double across, long vertex, long arm1, long arm2);
long ses542_schreibe_angdim_2lines(long row, IGES_MASS* dim, const std::string& settings,
                                   const DimensionStatementTexts& t, const std::string& long_short, double x, double y,
                                   double along, double across, long line1, long line2, const std::string& selector);
long ses543_schreibe_angdim_circle(long row, IGES_MASS* dim, int form, const std::string& settings,
                                   const DimensionStatementTexts& t, const std::string& long_short, double x, double y,
                                   double along, double across, long arc);

// Side selector of two measured lines: "{ true " or "{ false " for the first
// arm, "true }" or "false }" for the second, by whether the arm from the
// vertex to its leader's arrowhead runs along its line.
std::string ses545_findsel_angle2lines(const VEKTOR& start1, const VEKTOR& end1, const VEKTOR& start2,
                                       const VEKTOR& end2, const VEKTOR& vertex, const IGES_MSPF& leader1,
                                       const IGES_MSPF& leader2);
// Arc length (9) or angle sector (10) of a dimension of a measured arc: by
// the flag string of a structured note, by a degree sign in the eighth
// string, else by which the value is nearer to. The note's strings may be
// converted in place.
int ses546_wi_oder_bo(const IGES_KRBG& arc, const std::string& value, IGES_TEXT* note, const IGES_TRMT* trmt);
