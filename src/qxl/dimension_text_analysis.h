// Analysis of the texts of dimensions read from the export file, from DXF
// and through the DWG/DXF kit into the dimension text record
// (IGES_MASS_TEXT::set_from_text, parse_mtext, set_from_dxf), and the
// services they use on the dimension's text children.
#pragma once

#include <memory>
#include <string>

class IGES_MASS;
class IGES_TEXT;

// Tolerance texts among the text children (types 212 and 6051) of a DXF
// dimension: fit, symmetric ("@+-..."), upper and lower deviation. -1 when
// nothing was found, else 0.
int ses560_dxf_search_abma(IGES_MASS* dim, std::string& fit, std::string& symmetric, std::string& upper,
                           std::string& lower);

// All strings of the dimension's notes (type 212 children) joined without a
// separator, cut to `capacity` characters; the font name of the last string
// (empty when there is none). Returns the number of strings.
int ses509_check_dxf_mass_text(IGES_MASS* dim, std::string& font, int capacity, std::string& text);

// The dimension's text as one note: a copy of its first note (type 212
// child) with each base point moved by the dimension's offset point when
// its offset flag is set, and every string of a further note appended.
// Null when the dimension has no note.
std::unique_ptr<IGES_TEXT> dimension_note(const IGES_MASS& dim);

// "%+f" of v without trailing zeros (at least two characters kept) and
// without a trailing "."; "0" when |v| is below the run tolerance.
std::string deviation_text(double v);
