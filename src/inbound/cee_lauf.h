// Run state of the inbound conversion: the level warnings given and what the
// record slots of the entity table could not be parsed into. The current
// view, the group depth and the scale of dissolved instances, which the QXL
// writers read as well, are the conversion state of qxl/conversion_state.h.
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"
#include "qxl/conversion_state.h"

struct CEE_LAUF {
  int elem_leist_fehl = 0;       // level warnings 190 given
  std::vector<char> parse_fehl;  // per row: its record could not be parsed
  std::vector<long> im_aufbau;   // structures whose members are being fetched
  std::vector<long> attr_zeilen;  // notes made for attribute definitions
};

extern CEE_LAUF CEE_STATE;

inline int& ELEM_LEIST_FEHL = CEE_STATE.elem_leist_fehl;

// Empties the run state (start of a conversion).
void cee001_lauf_init();

// The level warning: 190 to screen and protocol the first time, then to the
// protocol only.
void cee_level_warnung(long row);

// The record of a row's slot for a fetcher. A record the readers or an
// earlier fetch left in the slot is used as it is; otherwise `parse` fills a
// new record of the row's type (0 success) and it is kept in the slot. A
// parse that failed is remembered: every later fetch of the row fails alike
// without parsing again. Null on failure.
IGES_RECORD* cee151_slot_record(long row, int (*parse)(long row, IGES_RECORD* record));
