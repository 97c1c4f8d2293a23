// Character conversion of one note string: fon130_text_um applied to an
// IGES_STRING. Kept apart from fon_text.h until the font module takes it in.
#pragma once

#include "igesmodel/igs_strc_ent.h"

// Converts the string's text in place with the string's font code (the
// string's font code itself stays) and stores the new length as its
// character count. Returns the new length; 0 for a null string.
int fon130_str_um(IGES_STRING* str);
