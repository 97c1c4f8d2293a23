// Value settings of a QXL dimension statement: the number of decimals and
// the option words that say how the target system shows the value:
//   { { "digits", n } "word" "word" ... }
// Each builder replaces `out` with the complete list. A "no decimals"
// marker (-1: a word stood at the value position; 127: no value text) is
// written as the default of two digits, never as a digits value.
#pragma once

#include <string>

class IGES_MASS;
class IGES_MSPF;
struct DXF_DIMSTYLE;

// Digits written for a decimals value (the markers give 2).
int ses_value_digits(int decimals);

// IGES dimensions: from the value analysis of the note (decimals, show
// zeros, symbol field) and the two leaders with their table rows (leaders
// may be null). Kind letter: 'r' radius, 'w' angular, 'd'/'a' diameter,
// 'c'/'a' linear.
void ses502_setze_masswp(int decimals, int show_zeros, const std::string& symbol, const IGES_MSPF* leader1,
                         const IGES_MSPF* leader2, long row1, long row2, char kind, std::string& out);
// DXF dimensions: from the dimension style (null: no style values).
void ses562_dxf_setze_masswp(const DXF_DIMSTYLE* style, const IGES_MASS& dim, std::string& out);
// DXF and DWG dimensions: from the dimension's text record.
void ses562_setze_masswp_text(const IGES_MASS& dim, std::string& out);
