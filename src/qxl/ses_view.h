// The closing of a view: its border lines (with _VIEW 2) and the group of
// its elements named after the view.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// -88 done, -1 the group failed.
int ses270_ezge_view(long row, IGES_VIEW* view, IGES_TRMT* t, const long* members, long member_count, ElemIds* ids);
