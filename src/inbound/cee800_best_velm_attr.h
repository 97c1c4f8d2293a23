// Graphic attributes of an entity record from its directory entry, and the
// colour definition a negative colour number points to.
#pragma once

#include "igesmodel/igs_strc_base.h"

class IGES_COLOR;

// Line form, level, line weight, colour and status of the attributes from
// the directory entry; the integer kept with the level becomes 1.
void cee800_best_velm_attr(VELM_ATTR* attr, const DIRC_ENTR* dirc);

// A copy of the colour definition (314) of the row for the colour
// assignment; 0, or -1 when the row holds no colour definition. Test level 5
// prints the colour chosen with its percentages.
int cee314_hole_color_defn(long row, IGES_COLOR* out);
