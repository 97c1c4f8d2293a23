// What the entity-table seeding asks of the export-file reader: the element
// headers in reading order and the members of each complex element. The
// reader of the export file fills HSE_QUELLE; these functions hand it out.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "igesmodel/igs_strc_base.h"

struct HSE_ELEMENT {
  int id = 0;
  int iges_type = 0;            // 0: a keyword that makes no row
  std::string symb_name;        // "userdef" / "userref": the symbol name
  std::vector<int> abhg;        // member element ids
  bool ohne_abhg = false;       // an element kind that has no members
};

struct HSE_QUELLE_LAUF {
  std::vector<HSE_ELEMENT> elemente;
  std::size_t naechst = 0;                     // next header to hand out
  std::unordered_multimap<int, std::size_t> nach_id;
  const HSE_ELEMENT* abhg_elem = nullptr;      // element of the member iteration
  std::size_t abhg_posi = 0;
  bool abhg_frisch = true;

  void reset() { *this = HSE_QUELLE_LAUF{}; }
};

extern HSE_QUELLE_LAUF HSE_QUELLE;

// Opens the element source and reads its header; 0.
int hse100_init_hole_velm_elem();
// Next element header: 0 with id, type and (for symbols) the name counted in
// the symbol data; -99 when no element follows.
int hse110_hole_next_velm_elem(int* id, int* type, VELM_SYMB_DATN* symb);
// The next member iteration starts with a fresh element.
int hse120_init_abhg_elem();
// Next member of the element with the id: 0 with its id, -2 for a kind
// without members, 1 when there are no more.
int hse131_hole_next_abhg_elem(int row, int id, int* member);
// Whether an element id is of the named kind: always -1 (not of that kind).
int hse211_pruef_elem_id(const char* keyword, int id);
