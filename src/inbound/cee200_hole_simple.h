// Fetchers of the simplest entities: points (116), lines (110), circular
// arcs (100), flashes (125) and planes (108). Each fills the entry's record
// from the row's record slot (parsed from the parameter data once, when the
// readers left the slot empty) and hands out a copy of the row's total
// transformation.
#pragma once

#include "inbound/cee150_hole_sohn_elem.h"

int cee200_hole_pnkt(FetchArgs& a);
int cee240_hole_line(FetchArgs& a);
int cee280_hole_krbg(FetchArgs& a);
int cee220_hole_flash(FetchArgs& a);
int cee110_hole_plane(FetchArgs& a);
