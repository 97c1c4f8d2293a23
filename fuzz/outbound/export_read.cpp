// Fuzz harness: a Brannox export file through the outbound reading steps
// (header, record scan, seeding of the entity table) and the walk of every
// row with its fetchers and the IGES creators, whose directory and parameter
// lines go to work files of the scratch directory; no output file is made.
#include <cstdint>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"
#include "igesmodel/ldv_seed.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_reader.h"
#include "outbound/outbound_walk.h"

namespace {

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  IGES_MESS_ART = -1;  // no console output per message
  SYST_MODE = MODE_OUTBOUND | 0xC;
  IGES_BLAN_ART = 0;
  ZIEL_DATEI_NAME = fuzzsupport::write_input("in.exp", data, size);
  ldv060_vorb_ldst_vars();
  velm_elem_list list;
  if (ldv050_ezge_temp_elem_list(&list) == 0) {
    ldv120_hole_anzl_elem(&list, &KNOT_ANZL);
    if (ldv130_allc_lokl_datn_strc(KNOT_ANZL) == 0 && ldv140_ezge_lokl_datn_strc(&list) == 0) {
      fuzzsupport::walk_rows_into_work_files();
    }
  }
  ldv150_loes_temp_elem_list(&list);
  dosfree_globals_hse_allg();
  ldv135_free_lokl_datn_strc();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("export_read", init, one)
