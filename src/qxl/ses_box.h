// View boxes: elements of a view with a box are tested against it and
// clipped to it.
#pragma once

#include "igesmodel/igs_strc.h"

// 0 inside or clipped into the box (start and end changed), -1 outside.
int ses190_check_line_in_view(long view_row, const IGES_TRMT* t, PUNKT* start, PUNKT* end);
// 0 when at least one end is inside (the other clipped to the box where the
// arc leaves it), -1 when both are outside.
int ses190_check_krbg_in_view(long view_row, const IGES_TRMT* t, PUNKT* start, const PUNKT* centre, PUNKT* end);
// 0 when the position is inside the box (or there is none), -1 when not.
int ses190_check_text_in_view(long view_row, const IGES_TRMT* t, const PUNKT* position);
// 0 when both points are given and inside (or there is no box), -1 otherwise.
int ses190_check_mass_in_view(long view_row, const IGES_TRMT* t, const PUNKT* first, const PUNKT* second);
// An ellipse or elliptic arc: 0 when at least one end point is inside (or
// there is no box), -1 when both are outside. Nothing is moved: a circle
// cut of its ends would leave the ellipse, and its centre and axis points
// must stay where they are.
int ses190_check_elli_in_view(long view_row, const IGES_TRMT* t, const PUNKT* start, const PUNKT* end);
