// Text fetcher: "text" (one line or a block), "d_string_angle",
// "d_string_angle_em" and "variable" records into a general note, one
// string per font run (or per block line), placed one after the other.
// Results: 0; -1 a record that ends early or holds an unreadable value or
// a bad count (warning 1000); -99 an empty text (685 for "text") or a block
// without lines; "textblock" records are reported as not converted (7206).
#pragma once

#include <string>

class IGES_TEXT;
class IGES_STRING;

int hse440_hole_text_datn(long row, long posi, IGES_TEXT* rec);
// One string of a note.
void hse441_fill_txtstruct(IGES_STRING* s, const std::string& text, double height, double width_factor,
                           double box_width, int font, const std::string& font_name, double angle,
                           const std::string& mirror, double x, double y);
