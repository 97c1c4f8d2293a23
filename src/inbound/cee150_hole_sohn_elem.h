// The fetch pass: collects the entities that one create pass writes, either
// the independent entities of the table (no parent) or the members of one
// parent, tests their view membership and allowed types, and reads each into
// a new record through the fetcher of its type (table FETCH_TABELLE).
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"

// What a fetcher gets: the walk's parent and transformations, the row and
// the entry it fills (record, own transformation, element numbers of the
// members a structure fetcher creates).
struct FetchArgs {
  long parent = 0;
  IGES_TRMT* outer = nullptr;
  IGES_TRMT* parent_trmt = nullptr;
  long row = 0;
  ELEM_SOEHNE* entry = nullptr;
};
// 0 / -88 read, -99 ignore, -10 postpone, -1 failed.
using Fetcher = int (*)(FetchArgs& a);

// Gates of the fetch table.
enum class FetchGate {
  none,
  sons_plus,      // the row has sons and PLUS, else error 510, -1
  sons_b1,        // the row has sons and B1 or PLUS, else error 510, -1
  plus_marked,    // PLUS, else level warning, row and descendants 'e', -1
  plus,           // PLUS, else level warning, -1
};

struct FetchRow {
  int type;       // 0: any other type
  int form_lo, form_hi;  // forms served (-1, -1: all)
  FetchGate gate;
  Fetcher fetch;  // null: not built yet (the row's slot record is taken)
  bool keep_88;   // the entry stays on -88 as well as on 0
};

// The row of the fetch table serving (type, form).
const FetchRow* cee152_fetch_zeile(int type, int form);

// The walk. 0 at its end; -1 when the list cannot grow or a plane record
// cannot be made (error 370). allowed / allowed_count: the member types the
// parent allows (count 0: every type).
long cee150_hole_sohn_elem(long parent, IGES_TRMT* outer, IGES_TRMT* parent_trmt, const long* allowed,
                           long allowed_count, std::vector<ELEM_SOEHNE>& list, long& count);
