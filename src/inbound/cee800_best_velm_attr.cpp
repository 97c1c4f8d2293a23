/*
 * Fills an entity's graphic attributes from its directory entry and hands out copies of colour
 * definitions, marking their rows as done.
 */
#include "inbound/cee800_best_velm_attr.h"

#include <cstdio>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc_ent.h"
#include "igesmodel/ldv_table.h"

void cee800_best_velm_attr(VELM_ATTR* attr, const DIRC_ENTR* dirc) {
  TrcScope trc("cee800");
  if (!attr || !dirc) return;
  attr->line_form = dirc->line_font;
  attr->level = dirc->level;
  attr->level_aux = 1;
  attr->line_dick = dirc->line_weight;
  attr->farb_numm = dirc->color;
  // The status is the one part not copied here; it is left to the helper.
  ldv600_hole_status(attr, dirc);
}

// The row must already hold a colour record, as nothing is read from the file here. On -1 neither
// *out nor the row's status is changed.
int cee314_hole_color_defn(long row, IGES_COLOR* out) {
  TrcScope trc("cee314");
  if (!out || row < 1 || row > IGES_ELEM_ANZ) return -1;
  const IGES_COLOR* c = igs_recd_as<IGES_COLOR>(IGES_ELEM_LIST[row].elem.get());
  if (!c) return -1;
  *out = *c;
  if (IGES_TEST_ART >= 5)
    std::printf("-> cee314 : Ausgewaehlte Farbe %d aus RGB-Werten : %f %f %f\n", out->numm, out->red, out->green,
                out->blue);
  // A colour definition an entity uses counts as done, once.
  if (IGES_ELEM_LIST[row].status != 'd') ldv701_setz_stat_flag(static_cast<int>(row), 'd');
  return 0;
}
