#include "igesmodel/ldv_schritte.h"

#include <cstdint>

#include "driver/globals.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "igesmodel/ldv_seed.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "igesmodel/sta_report.h"
#include "igesmodel/sta_statistik.h"

namespace {

void statistik_start() {
  sta154_free_statistik(&STATISTIK);
  sta100_init_statistik(&STATISTIK);
}

// End of the run: mode words and section line counts into the record, the
// table counted when nothing was counted yet (or in kit runs), the report
// into the protocol file and, when asked, once more without the Global
// section to standard output.
void statistik_drucken(int auch_stdout, const long zeilen[4]) {
  STATISTIK.syst_mode = SYST_MODE;
  STATISTIK.effk_mode = EFFK_MODE;
  STATISTIK.strt_zeil = static_cast<std::int32_t>(zeilen[0]);
  STATISTIK.glob_zeil = static_cast<std::int32_t>(zeilen[1]);
  STATISTIK.dirc_zeil = static_cast<std::int32_t>(zeilen[2]);
  STATISTIK.parm_zeil = static_cast<std::int32_t>(zeilen[3]);
  if (STATISTIK.elem_anzl == 0 || TOOLKIT_MODE) sta151_elem_statistik(&STATISTIK, DTEI_NAME_STRC.enty.name.c_str());
  if (DTEI_NAME_STRC.prot.fp) sta510_prnt_statistik(DTEI_NAME_STRC.prot.fp, &STATISTIK, 1);
  if (auch_stdout) sta510_prnt_statistik(stdout, &STATISTIK, 0);
}

// The export file's elements become the rows of the table.
int export_datei_zeilen() {
  velm_elem_list liste;
  if (int r = ldv050_ezge_temp_elem_list(&liste); r != 0) return r;
  ldv120_hole_anzl_elem(&liste, &KNOT_ANZL);
  if (ldv130_allc_lokl_datn_strc(KNOT_ANZL) != 0) return -1;
  ldv140_ezge_lokl_datn_strc(&liste);
  ldv150_loes_temp_elem_list(&liste);
  return 0;
}

}  // namespace

void ldv002_verbinde_schritte(SttHooks& h) {
  h.sta100_init_statistik = statistik_start;
  h.sta_prnt_statistik = statistik_drucken;
  h.sta154_free_statistik = [] { sta154_free_statistik(&STATISTIK); };
  h.sta800_strt_parm_indx = [](const char* section) { sta800_strt_parm_indx(0, 0, section ? section[0] : 'X'); };
  h.sta_done_counts = [](long* done, long* total) {
    *done = IGES_DONE_ANZ;
    *total = IGES_GESA_ANZ;
  };
  h.ldv060_vorb_ldst_vars = [] { ldv060_vorb_ldst_vars(); };
  h.ldv130_allc_lokl_datn_strc = [](long capacity) {
    return capacity < 0 || capacity > (1L << 30) ? -1 : ldv130_allc_lokl_datn_strc(static_cast<int>(capacity));
  };
  h.ldv135_free_lokl_datn_strc = ldv135_free_lokl_datn_strc;
  h.ldv_alle_ignorieren = [] {
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) ldv701_setz_stat_flag(r, 'i');
  };
  h.zu_gross = [] { return LDV_STATE.zu_gross; };
  h.hse_fill_table = export_datei_zeilen;
}
