// Outbound seeding of the entity table: every element header of the export
// file becomes a row, in ascending order of element id, and a pre-pass links
// each complex element to the rows of its members.
#pragma once

#include <memory>
#include <vector>

#include "igesmodel/ldv_table.h"

// One element header of the export file.
struct velm_elem {
  int id = 0;
  int iges_type = 0;
  std::unique_ptr<VELM_SYMB_DATN> symb_datn;  // a copy, or none
};
using velm_elem_list = std::vector<velm_elem>;

// Reads every element header into the list, sorted by id (equal ids in
// reading order); 0, -1 (370), or -2 when the export file or its header
// cannot be read (the reader reports it).
int ldv050_ezge_temp_elem_list(velm_elem_list* list);
int ldv120_hole_anzl_elem(const velm_elem_list* list, int* count);
// Fills rows 1 .. KNOT_ANZL from the list; -1 for an empty list.
int ldv140_ezge_lokl_datn_strc(const velm_elem_list* list);
int ldv150_loes_temp_elem_list(velm_elem_list* list);
// Binary search of a row with the element id between rows low and high.
int ldv160_hole_indx(int id, int low, int high, int* row);
// Links every complex row to the rows of its members; -1 for an empty table.
int ldv965_prep_setz_verw_parm();
