// View boxes: elements of a view with a box are tested against it and
// clipped to it.
#pragma once

#include "igesmodel/igs_strc.h"

// 0 inside or clipped into the box (start and end changed), -1 outside.
int ses190_check_line_in_view(long view_row, const IGES_TRMT* t, PUNKT* start, PUNKT* end);
// 0 when at least one end is inside (the other clipped to the box where the
// arc leaves it), -1 when both are outside.
int ses190_check_krbg_in_view(long view_row, const IGES_TRMT* t, PUNKT* start, const PUNKT* centre, PUNKT* end);
