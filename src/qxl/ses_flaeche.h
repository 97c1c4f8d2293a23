// Planes and hatched areas of the QXL file: a sectioned area or a closed
// planar curve, whose boundary elements were written before it, becomes a
// plane of its boundary contours or a plane of its boundary elements, with
// no hatch, single or cross hatch after the fill pattern.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// The hatch argument of a fill pattern: pattern 1 .. 15 single hatch, 16 .. 18
// cross hatch (with the boundary word), any other no hatch (with `ohne`).
std::string ses401_hatch_text(long pattern, bool boundary, bool ohne);

// members: the element numbers of the boundary elements in son order; the
// contours of contour sons (composite curves, closed planar curves) first.
// 0 written; -1 without members or when joining the contours failed.
int ses400_ezge_velm_plus_flch(long row, IGES_FLAECHE* area, IGES_TRMT* m, const long* members, long member_count,
                               ElemIds* ids);
