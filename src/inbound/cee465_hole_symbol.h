// Fetchers of the entities whose meaning lies in their dependents: the
// general label (210: a note with one leader becomes a label symbol), the
// general symbol (228: a note in a symbol font becomes a named form symbol)
// and every entity of a type without a fetcher of its own (a group of its
// dependents). What cannot become a symbol is kept as plain geometry: the
// dependents are created at once and grouped by the writer.
#pragma once

#include "inbound/cee150_hole_sohn_elem.h"

// 0 label symbol; -88 group (its dependents created); -1 memory.
int cee465_hole_gen_labl(FetchArgs& a);
// 0 form symbol (or the nested create pass's result for a group); -1.
int cee650_hole_gen_symb(FetchArgs& a);
// The nested create pass's result; -1 when no dependent was fetched.
int cee499_hole_unknown(FetchArgs& a);

// The form-symbol name of the first character of a note in a symbol font
// (1001 or 1003); null when the font has no symbol for it.
const char* cee651_symbol_name(int font_code, char first);
