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

// The common start of a parse: the row's total transformation into its
// slot, the attributes from the directory entry, the message position.
void cee201_fetch_start(long row, IGES_RECORD* rec);
// The steps of every fetch of a plain entity: the slot record (parsed by
// `parse` when the readers left the slot empty) into the entry, the row's
// transformation copied. 0 or -1.
int cee202_fetch_common(const char* trace, FetchArgs& a, int (*parse)(long, IGES_RECORD*));
