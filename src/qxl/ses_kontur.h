// Contours of the QXL file: the curves of a composite curve (written
// before it) joined into one contour, and nested composite curves joined
// with the rest into a contour union. The plane writer uses the same
// statements for the boundaries of planes and hatches.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// members: the element numbers of the row's curves in son order, the
// contours of nested composite curves first. 0 written, -1 not written.
int ses700_ezge_velm_contour(long row, IGES_KONTUR* contour, IGES_TRMT* m, const long* members, long member_count,
                             ElemIds* ids);
// "DTCreateContourOfElements" of the members: 0, -1 without members.
int ses701_ezge_velm_simple_cont(long row, IGES_KONTUR* contour, IGES_TRMT* m, const long* members,
                                 long member_count, ElemIds* ids);
// "DTCreateContourUnion" of the members; one member is recorded as it
// stands (no statement). 0, -1 without members.
int ses705_ezge_velm_union(long row, IGES_KONTUR* contour, IGES_TRMT* m, const long* members, long member_count,
                           ElemIds* ids);
// A composite curve begins: "DTStartContour()" with -edxout; the depth of
// the test prints is raised.
void ses_begn_kontur();
