// Arc helper of the older Unix build.
#pragma once

#include "igesmodel/geom.h"

// The point halfway along the arc that runs counter-clockwise from `start`
// to `end` around `centre`, in the x-y plane, into `point` (its z is the
// centre's). When the end lies on another radius than the start, `end` is
// moved along its ray onto the start radius. Always 1.
int math_bissectrice_of_arc(const VEKTOR* centre, const VEKTOR* start, VEKTOR* end, VEKTOR* point);
