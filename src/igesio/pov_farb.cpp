// The colour-table side of the pointer resolution: nearest colours of the
// assignment tables for colour definitions.
#include <cstdint>

#include "driver/scl.h"
#include "driver/zti_assign.h"
#include "igesio/pov_resolve.h"

namespace {
// Set before the load attempt, so a table that stays empty is not loaded again for each further
// colour definition.
bool geladen = false;
}  // namespace

// ldv966 calls this before its walk over the rows, which gives an empty table one new load
// attempt.
void pov316_farb_tabelle_vergessen() { geladen = false; }

int pov315_naechste_farbe(const int rgb[3], int* numm, int tab_rgb[3]) {
  if (RGB_TABELLE.empty() && !geladen) {
    geladen = true;
    zti510_hole_farb_def();
  }
  // Still empty after that attempt: -1, with numm and tab_rgb left as the caller set them.
  if (RGB_TABELLE.empty()) return -1;
  COL_TAB c;
  // Components of 0 to 255 fit the 16-bit fields unchanged.
  c.red = static_cast<std::int16_t>(rgb[0]);
  c.green = static_cast<std::int16_t>(rgb[1]);
  c.blue = static_cast<std::int16_t>(rgb[2]);
  const int i = scl314_search_nearest_color(c, static_cast<int>(RGB_TABELLE.size()), RGB_TABELLE.data());
  if (i < 0) return -1;
  const COL_TAB& t = RGB_TABELLE[static_cast<std::size_t>(i)];
  *numm = t.numm;
  tab_rgb[0] = t.red;
  tab_rgb[1] = t.green;
  tab_rgb[2] = t.blue;
  return 0;
}

void pov319_zti_hooks_eintragen(int (*farb_defn)(long row, double rgb[3], long* numm),
                                void (*line_width)(double* max_width, long* gradations)) {
  if (!ZTI_HOOKS.hole_color_defn) ZTI_HOOKS.hole_color_defn = farb_defn;
  if (!ZTI_HOOKS.glob_line_width) ZTI_HOOKS.glob_line_width = line_width;
}
