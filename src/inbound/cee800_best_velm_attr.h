// Graphic attributes of an entity record from its directory entry.
#pragma once

#include "igesmodel/igs_strc_base.h"

// Line form, level, line weight, colour and status of the attributes from
// the directory entry; the integer kept with the level becomes 1.
void cee800_best_velm_attr(VELM_ATTR* attr, const DIRC_ENTR* dirc);
