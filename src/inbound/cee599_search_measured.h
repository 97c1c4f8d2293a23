// The arc a radius or diameter dimension measures, found by geometry among
// the arcs of the current view when no associativity names it.
#pragma once

#include "igesmodel/igs_strc.h"

// 0 with a one-entry measured list on the dimension (the arc written now
// when it was not yet), the arc writer's result when writing it failed,
// or -1 (another type, no arc found).
int cee599_search_measured_ele(long row, IGES_MASS* dim, IGES_TRMT* outer, IGES_TRMT* m);

// Forgets the candidate arcs gathered for the current view.
void cee598_vergiss_kandidaten();
