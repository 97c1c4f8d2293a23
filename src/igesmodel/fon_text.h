// Conversion of texts between target-system characters and IGES text-font
// codes, and escaping of texts for QXL string literals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Character to font code. `mode` is compared with "block" only (the lines
// of a text block); c is a byte value, f the current font (both in and out).
void fon110_ascii_to_font(const char* mode, int& c, int& f);

// Splits a text into runs of one font each; the text's characters are
// replaced by their font codes in place. Returns the number of runs; the
// run texts and their fonts are appended to the two vectors.
int fon100_str_pruef(const char* mode, std::string& text, std::vector<std::string>& runs,
                     std::vector<int>& fonts);

// Font code to character; the font may become 1. Codes below 32 and 255 have
// no table entry and stay as they are.
void fon120_font_to_ascii(int& k, int& f);

// Converts a text of font codes in place, resolving the control sequences of
// the sender dialect; the font may change for the rest of the text. Returns
// the new length (a code whose table entry is 0 ends the text there).
int fon130_text_um(std::string& text, int& f);
int fon130_text_um(std::string& text, int& f, int dialect);
// The same on a NUL-terminated buffer (the text only shrinks).
int fon130_text_um(char* text, int& f);

// The text escaped for a QXL string literal; null gives the empty text.
std::string fon150_str_erw(const char* text);
std::string fon150_str_erw(std::string_view text);
