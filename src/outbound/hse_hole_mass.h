// The dimensions of the "measure" and "measure_distance" records of the
// export file: the head read
// by hse500, then the builder of the kind reads the graphic sub-elements
// (texts, witness lines, dimension line, extensions, arrowheads, measure
// box) and, once the whole dimension is read, writes its parts: the
// general note, the leaders, the witness lines (106 form 40) and the
// measure box, and fills the dimension record and row (216 linear, 206
// diameter, 222 radius, 202 angular; label "BEMASS  ").
//
// Nothing of a dimension is written before all its sub-elements were read
// without failure, so a failed dimension leaves no part in the file. No
// rows are taken for the texts of the sub-elements: one row is taken for
// the general note when it is written.
//
// DXF release 12 keeps the dimension line, the witness lines (connected
// lines), circle arrowheads and the measure box; the notes and the leader
// arrowheads have no entity there and are reported once per run (warnings
// 7480, 7481).
#pragma once

#include <cstdint>

#include "igesmodel/igs_strc.h"

struct DPE_ARBEIT;

// The dimension of a row from its record: 0 fetched and its parts written;
// -99 not converted (blanked, arc length below PLUS); -1 or a reader's
// result on failure.
int hse500_hole_mass_datn(long row, long posi, IGES_MASS* mass, DPE_ARBEIT& w);
