/*
 * Hands out the elements held in HSE_QUELLE through two cursors, one over the headers and one over
 * the members of a single element. hse100 rewinds the first and rebuilds the id index, so elemente
 * must be filled before it runs and not be reordered afterwards. hse120 must come before each new
 * member iteration, because hse131 looks at its id only on the first call after it.
 */
#include "outbound/hse_elem_source.h"

HSE_QUELLE_LAUF HSE_QUELLE;

int hse100_init_hole_velm_elem() {
  HSE_QUELLE.naechst = 0;
  HSE_QUELLE.nach_id.clear();
  for (std::size_t i = 0; i < HSE_QUELLE.elemente.size(); ++i)
    HSE_QUELLE.nach_id.emplace(HSE_QUELLE.elemente[i].id, i);
  hse120_init_abhg_elem();
  return 0;
}

int hse110_hole_next_velm_elem(int* id, int* type, VELM_SYMB_DATN* symb) {
  if (HSE_QUELLE.naechst >= HSE_QUELLE.elemente.size()) return -99;
  const HSE_ELEMENT& e = HSE_QUELLE.elemente[HSE_QUELLE.naechst++];
  *id = e.id;
  *type = e.iges_type;
  if (symb && !e.symb_name.empty()) {
    symb->name = e.symb_name;
    symb->name_anzl += 1;
  }
  return 0;
}

int hse120_init_abhg_elem() {
  HSE_QUELLE.abhg_elem = nullptr;
  HSE_QUELLE.abhg_posi = 0;
  HSE_QUELLE.abhg_frisch = true;
  return 0;
}

int hse131_hole_next_abhg_elem(int, int id, int* member) {
  if (HSE_QUELLE.abhg_frisch) {
    HSE_QUELLE.abhg_frisch = false;
    auto it = HSE_QUELLE.nach_id.find(id);
    HSE_QUELLE.abhg_elem = it == HSE_QUELLE.nach_id.end() ? nullptr : &HSE_QUELLE.elemente[it->second];
    HSE_QUELLE.abhg_posi = 0;
  }
  const HSE_ELEMENT* e = HSE_QUELLE.abhg_elem;
  // An id that is not in the index also answers -2.
  if (!e || e->ohne_abhg) return -2;
  if (HSE_QUELLE.abhg_posi >= e->abhg.size()) return 1;
  *member = e->abhg[HSE_QUELLE.abhg_posi++];
  return 0;
}

int hse211_pruef_elem_id(const char*, int) { return -1; }
