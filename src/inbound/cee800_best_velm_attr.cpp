#include "inbound/cee800_best_velm_attr.h"

#include "driver/trc_hooks.h"
#include "igesmodel/ldv_table.h"

void cee800_best_velm_attr(VELM_ATTR* attr, const DIRC_ENTR* dirc) {
  TrcScope trc("cee800");
  if (!attr || !dirc) return;
  attr->line_form = dirc->line_font;
  attr->level = dirc->level;
  attr->level_aux = 1;
  attr->line_dick = dirc->line_weight;
  attr->farb_numm = dirc->color;
  ldv600_hole_status(attr, dirc);
}
