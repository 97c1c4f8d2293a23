// Texts of the QXL file: the strings of a general note (and the texts the
// DXF and kit readers deliver in the same record) as text elements, text
// blocks, vertical texts and mirrored texts.
#pragma once

#include <string>

#include "igesmodel/igs_strc.h"
#include "igesmodel/str_list.h"
#include "qxl/ses_ids.h"

// Font names the configuration lists for the Tarquel dialect, and those met
// in texts of that dialect that it does not list.
extern StrList& glob_dialect_fonts;
extern StrList glob_unlisted_fonts;

// The alignment word of an alignment code 1 .. 9 ("beginv" for any other).
std::string ses441_hole_text_ausr(int code);

// One statement per string (one block for form 6). 0; -99 nothing written
// (no strings, a string without text, outside the view box); -1 no memory.
// A note of which strings were written before such a string ends with 0.
int ses440_ezge_velm_text(long row, IGES_TEXT* text, IGES_TRMT* m, ElemIds* ids);
