// IGES Global section: the outbound preset of IGES_GLOB_STRC, the writing
// of the G records, and the reading of the section with its defaults and
// repairs.
#pragma once

#include <string>

// Fills IGES_GLOB_STRC with the values of an outbound run.
void stt810_vorb_glob_sect();
// Writes the G records into the Global temp file. 0, or -1 on a write error.
int gte100_ezge_glob_sect();
// A real in "%.12E" form cut to `digits` significant decimals (the next
// digit rounds up only when it is 9), exponent with sign and two digits.
int round(double value, int digits, std::string& text);
// Columns 1-72 of all G records from the current position joined; false
// when a G record is not 81 characters long (the file then stands after
// the records read).
bool hvd920_hole_glob_sect_inhl(std::string& text);
// The parameter delimiter from the first parameter; position after it, or
// null (warning 730).
const char* hvd800_hole_parm_begr(const char* text, char* delimiter);
// Reads the Global section into IGES_GLOB_STRC and sets the delimiters of
// every later parse. 0, or -1 .. -25 (see the parameter of the failure).
int stt830_hole_glob_sect();
