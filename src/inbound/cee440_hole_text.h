// Fetcher of general notes (212): the strings of a note with their box
// sizes, font code, angles, flags and start points, read once into the
// row's record.
#pragma once

#include "inbound/cee150_hole_sohn_elem.h"

// 0 read, -1 not readable (the parser or this fetcher reported why).
int cee440_hole_text(FetchArgs& a);
// The fetch-pass row of notes: cee440_hole_text, and a note whose first
// string holds, counted at every position, exactly four of the markers
// "CO=", "NR=", "FLG=" and "TEXT=" is dropped (-99).
int cee441_hole_notiz(FetchArgs& a);
