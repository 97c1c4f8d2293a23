// The driver's tables: direction code to mode word, efficiency text to
// level bits, and the sending systems recognised from the IGES Global
// section.
#pragma once

#include <string>

// Mode word of a direction code (any case); -1 for a code not known.
int stt010_mode_der_richtung(const char* code, int toolkit_mode);

// Level bits of an efficiency text (upper case, empty for none) and what
// it sets besides: *view_art 1 for G1B2 and for PLUS when it is -1,
// *vdais 1 for VDAIS.
int stt011_effk_bits(const std::string& text, int toolkit_mode, int* view_art, int* vdais);

// Dialect of a sending system: 0 when none of the known systems matches,
// else the dialect, with *field the text that matched.
int stt012_erkenne_sender(const std::string& native, const std::string& product, std::string* field);
