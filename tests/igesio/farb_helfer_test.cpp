// The colour table for the resolution tests (kept in a file of its own: the
// assignment tables' header and the entity records' headers both name a
// colour entry COL_TAB).
#include <cstdint>

#include "driver/zti_assign.h"

void igestest_farb_tabelle(int numm, int r, int g, int b) {
  RGB_TABELLE.clear();
  if (numm < 0) return;
  COL_TAB c;
  c.numm = static_cast<std::int16_t>(numm);
  c.rot = static_cast<std::int16_t>(r);
  c.gruen = static_cast<std::int16_t>(g);
  c.blau = static_cast<std::int16_t>(b);
  RGB_TABELLE.push_back(c);
}
