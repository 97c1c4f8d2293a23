// The entity table of an -edxin run: one row per element of the element
// file, with its record filled beforehand, the father-son links of groups
// and segments and the drawing extents from the file's box.
#pragma once

class EdxReader;

// Reads the element file named on the command line into the table: 0; -1
// when the table cannot be allocated (the caller reports it); -2 when the
// file cannot be read or is malformed (reported here).
int edx100_fuell_tabelle();

// The rows from an element file that was parsed: 0, or -1 when the table
// cannot be allocated.
int edx110_zeilen_aus_reader(EdxReader& reader);
