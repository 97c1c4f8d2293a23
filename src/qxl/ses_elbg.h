// Conic arcs (104): ellipses and elliptic arcs as one QXL ellipse
// statement; hyperbolas and parabolas, for which the target system has no
// element, as cubic B-spline segments (12 fitted segments for a hyperbola,
// one exact segment for a parabola).
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

inline constexpr long KEGEL_HYPERBEL = 2;
inline constexpr long KEGEL_PARABEL = 3;

// 0 written; -1 no real ellipse (492) or coinciding arc ends (470);
// -88 degenerate axes (470); -99 outside the view box.
int ses330_ezge_velm_elbg(long row, IGES_ELBG* conic, IGES_TRMT* m, ElemIds* ids);
// kind KEGEL_HYPERBEL or KEGEL_PARABEL. 0 written; -1 an end not on the
// conic (475) or no memory (370); -88 ends on different branches (540) or a
// degenerate shape (470).
int ses340_ezge_velm_hypa(long row, IGES_ELBG* conic, IGES_TRMT* m, long kind, ElemIds* ids);
// The Bezier segments (4 points each, in definition space) of a hyperbola
// or parabola arc; 0, or the writer's result and message.
int ses341_kegel_segmente(long row, const IGES_ELBG& conic, long kind, std::vector<std::vector<PUNKT>>& segmente);
