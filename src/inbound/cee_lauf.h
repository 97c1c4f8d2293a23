// Run state of the inbound conversion: the level warnings given, what the
// record slots of the entity table could not be parsed into, and the bounds
// of the work (nesting of the structure walks, elements fetched). The current
// view, the group depth and the scale of dissolved instances, which the QXL
// writers read as well, are the conversion state of qxl/conversion_state.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "igesmodel/igs_strc.h"
#include "qxl/conversion_state.h"

struct CEE_LAUF {
  int elem_leist_fehl = 0;       // level warnings 190 given
  std::vector<char> parse_fehl;  // per row: its record could not be parsed
  // Per row: its record was parsed and handed to an entry, the slot left
  // empty; parsing it again repeats none of its messages.
  std::vector<char> handed_over;
  // Total transformations by their chain of matrix rows, shared by the
  // rows of the same chain.
  std::map<std::vector<int>, std::shared_ptr<IGES_TRMT>> shared_trmt;
  std::vector<long> im_aufbau;   // structures whose members are being fetched
  std::vector<long> attr_zeilen;  // notes made for attribute definitions
  int nesting = 0;                   // structure walks running inside each other
  std::int64_t elements = 0;         // elements fetched so far
  std::int64_t element_limit = 0;    // the most the drawing may expand to
};

extern CEE_LAUF CEE_STATE;

inline int& ELEM_LEIST_FEHL = CEE_STATE.elem_leist_fehl;

// Empties the run state (start of a conversion).
void cee001_lauf_init();

// The level warning: 190 to screen and protocol the first time, then to the
// protocol only.
void cee_level_warnung(long row);

// One level of the structure walks for the time of its scope.
class CeeNesting {
 public:
  CeeNesting() { ++CEE_STATE.nesting; }
  ~CeeNesting() { --CEE_STATE.nesting; }
  CeeNesting(const CeeNesting&) = delete;
  CeeNesting& operator=(const CeeNesting&) = delete;
};

// True when a structure met at the current nesting lies deeper than the
// walks follow: warning 1122 at the row, and the row with what it holds
// ends 'e' (it is not converted).
bool cee_too_deep(long row, const char* module);

// Counts one element about to be fetched. False once the drawing has
// expanded beyond its limit or was found too large before (error 1120 the
// first time); every walk then stops.
bool cee_count_element();

// The record of a row's slot for a fetcher. A record the readers or an
// earlier fetch left in the slot is used as it is; otherwise `parse` fills a
// new record of the row's type (0 success) and it is kept in the slot. A
// parse that failed is remembered: every later fetch of the row fails alike
// without parsing again. Null on failure.
IGES_RECORD* cee151_slot_record(long row, int (*parse)(long row, IGES_RECORD* record));

// The slot record of a row, parsed just now, moves into the entry; the row
// is marked handed over. A parser asks cee_parsed_before whether it reads
// the row a second time (then it gives no messages and leaves the message
// context as it was: the first parse reported everything).
void cee_hand_over(long row, ELEM_SOEHNE& entry);
bool cee_parsed_before(long row);
