/*
 * Fills the driver's hook tables with the reader and conversion functions of this side, so it has
 * to run before anything is called through those hooks.
 */
#include "outbound/hse_schritte.h"

#include "driver/stt_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/ldv_table.h"
#include "outbound/dpe_ezge_einfach.h"
#include "outbound/dpe_walk.h"
#include "outbound/edx_tabelle.h"
#include "outbound/hse_reader.h"

void hse002_verbinde_schritte(SttHooks& h) {
  h.edx_fill_table = edx100_fuell_tabelle;
  h.dpe100_ezge_allg_elem = dpe100_ezge_allg_elem;
  h.hse800_hole_zchn_name = hse800_hole_zchn_name;
  h.hse820_hole_ftol_wert = hse820_hole_ftol_wert;
  ZTI_HOOKS.ezge_color_row = dpe315_ezge_color_zeile;
  // An accessor entered earlier stays in force; the fallback answers 0 for a row outside the
  // table.
  if (!ZTI_HOOKS.row_type)
    ZTI_HOOKS.row_type = [](long row) {
      return row >= 1 && row <= IGES_ELEM_ANZ && row < IGES_ELEM_LIST.kapazitaet() ? IGES_ELEM_LIST[row].iges_type : 0;
    };
}
