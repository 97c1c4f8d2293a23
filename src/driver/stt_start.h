// The translation driver: one run from the direction code to the run result.
#pragma once

// Runs one translation. The direction code is "IPST"/"IGESI", "IPRE"/"IGESO",
// "DXFI", "DXFO", "DWGI" or "DWGO" (any case). Every text may be null; a text
// that is given and not empty replaces the input-parameter slot it feeds.
// Returns the run result: 0 success, a positive result is the exit code as it
// stands, a negative result r becomes the exit code 10 - r. A protocol file
// that could not be written completely (1111) makes a successful run 13.
// Whatever way the run ends, its temp files are removed, and so is an
// exchange file it created but did not complete.
int start(const char* richtung,  // direction code
          const char* stufe,     // efficiency text
          const char* firma,     // company
          const char* aspr,      // contact person
          const char* tel,       // telephone
          const char* adrs,      // address
          const char* datei,     // exchange-file name
          const char* proj,      // project
          const char* prok,      // project id
          const char* vari,      // variant
          const char* vert,      // confidentiality
          const char* gdat,      // validity date
          const char* auth,      // author
          const char* efa,       // receiver company
          const char* ena);      // receiver name
