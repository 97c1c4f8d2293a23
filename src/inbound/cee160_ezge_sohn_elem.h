// The create pass: turns the entries of a children list into QXL statements
// through the writer of each type (table CREATE_TABELLE), after the status
// gates and with the element's total transformation, keeps the element
// numbers on the rows and hands them to the caller, and sets every row's
// final status.
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// What a writer row gets: the walk's parent and transformations, the entry,
// the element matrix M (outer ∘ parent ∘ own as far as the row's gates
// applied them; an identity-flagged M stands for none) and the output buffer.
struct CreateArgs {
  long parent = 0;
  IGES_TRMT* outer = nullptr;
  IGES_TRMT* parent_trmt = nullptr;
  long row = 0;
  ELEM_SOEHNE* entry = nullptr;
  IGES_TRMT* m = nullptr;
  ElemIds* out = nullptr;
};
// Writer results: 0 written, -88 done as a part, -99 not written, -1 failed.
using Creator = int (*)(CreateArgs& a);

// Gates of the create table, applied in this order.
enum CreateGate : unsigned {
  G_B1PLUS = 1u << 0,     // level B1 or PLUS, else -99
  G_TEXT = 1u << 1,       // notes not switched off (_TEXT 3), else -99
  G_SONS_PLUS = 1u << 2,  // the row has sons and PLUS, else error 510 and -99
  G_USE = 1u << 3,        // use flag not 0 needs B1 or PLUS, else -99
  G_BLANK = 1u << 4,      // blanked entities only with _BLAN, else -99
  G_PARENT = 1u << 5,     // physically dependent: M = parent ∘ M
  G_OUTER = 1u << 6,      // M = outer ∘ M
  G_SONS_B1 = 1u << 7,    // the row has sons and B1 or PLUS, else error 510 and -99
};

struct CreateRow {
  int type;              // 0: any other type
  int form_lo, form_hi;  // forms served (-1, -1: all)
  unsigned gates;
  Creator create;        // null: not built yet (warning 791, result -1)
};

const CreateRow* cee162_create_zeile(int type, int form);
// Puts a writer into the row of (type, form) (the first row naming the type
// and serving the form); returns the writer it replaces.
Creator cee163_tausche_writer(int type, int form, Creator neu);

// 0; -1 when the output buffer cannot be made (error 370). release_written:
// the caller is done with the list once it is written, so each entry's
// transformation, record and numbers are released as soon as the entry is
// through.
long cee160_ezge_sohn_elem(long parent, IGES_TRMT* outer, IGES_TRMT* parent_trmt, std::vector<ELEM_SOEHNE>& list,
                           long count, ElemIds* out, bool release_written = false);
