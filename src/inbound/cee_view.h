// Views of the inbound conversion: view membership of an entity, the name
// and bounds of a view, the view record of a view row and the view's
// transformation inside its drawing.
#pragma once

#include "igesmodel/igs_strc.h"

// 0 when the entity belongs to view number v (-99: no current view), -1
// when not.
int cee190_check_elem_in_view(long row, long v);
// The name of a view: its name property (406 form 15) or "VIEW.<number>",
// stored in the view record; *name gets it unless the record held a name.
long cee191_search_view_name(long view_row, std::string* name);
// The corners of the view box from the view's four clipping planes, stored
// in the view record when all four are usable.
long cee192_search_view_bounds(long view_row);
// The view record of a view row (name and bounds completed) copied into
// dest: 0, or -1 (error 370) without a record.
long cee270_hole_view(long row, IGES_VIEW* dest);
// The view's transformation: its matrix scaled by the view scale and, with
// a drawing row (not negative), moved by the drawing's origin of the view
// at AKT_VIEW. 0 with *out owned by the caller, or -1.
long cee831_ezge_view_trmt(long view_row, long drawing_row, IGES_TRMT** out);
