// The drawing and view lists and the count of subfigure definitions, which
// the DXF reader builds as the IGES pointer resolution does.
#pragma once

#include "igesio/igs_directory.h"  // UBBL_ANZL
#include "igesio/pov_resolve.h"    // DRAW_LIST, VIEW_LIST, LISTE_DRAW, DRAW_ANZ, DRAW_GROESSE
