// Radius, diameter and angular dimensions are not written as dimension
// elements yet: their writers answer -1, and the create pass writes such a
// dimension as the group of its plain elements.
#include "qxl/dimension_writer.h"

int ses520_ezge_velm_plus_rama(long, IGES_MASS*, IGES_TRMT*, ElemIds*) { return -1; }
int ses530_ezge_velm_plus_duma(long, IGES_MASS*, IGES_TRMT*, ElemIds*) { return -1; }
int ses540_ezge_velm_plus_wima(long, IGES_MASS*, IGES_TRMT*, ElemIds*) { return -1; }
long ses531_schreibe_diadim(long, const IGES_MASS*, const std::string&, const std::string&,
                            const DimensionStatementTexts&, double, double, double, double, long, double, ElemIds*) {
  return -1;
}
