/*
 * Fills the driver's step table with the IGES steps, so that the driver reaches them through
 * function pointers. Most entries are the step functions themselves; small lambdas adapt the
 * others where the table wants another signature or access to the shared SECT_ZEIL_STRC and
 * IGES_GLOB_STRC.
 */
#include "igesio/igs_hooks.h"

#include <string>

#include "driver/scl.h"
#include "driver/stt_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/gte_global.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/sse_start.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"

namespace {

void listen_frei() {
  pov001_listen_frei();
  HVD_PARM_ZEILEN.reset();
}

// The colour assignment's view of a colour definition.
int farb_defn(long row, double rgb[3], long* numm) {
  IGES_COLOR c;
  // On failure the caller's colour and number stay untouched.
  if (cee314_hole_color_defn(row, &c) != 0) return -1;
  rgb[0] = c.red;
  rgb[1] = c.green;
  rgb[2] = c.blue;
  *numm = c.numm;
  return 0;
}

}  // namespace

void igs000_verbinde_schritte(SttHooks& h) {
  h.sect_zeil_vorb = [] {
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
    sse001_slots_init();
  };
  // Takes one off the running D number to get the count, so it must run once per output: after
  // three entries D goes from 7 to 6.
  h.sect_zeil_final = igs011_ende_sect_zeil;
  h.sect_zeil_anzahl = [](long lines[4]) {
    const SECT_ZEIL& z = SECT_ZEIL_STRC;
    lines[0] = z.S;
    lines[1] = z.G;
    lines[2] = z.D;
    lines[3] = z.P;
  };
  h.stt810_vorb_glob_sect = [] {
    stt810_vorb_glob_sect();
    return 0;
  };
  // Makes the next record read detect the line end layout anew; otherwise a file would be read
  // with the layout of the one before.
  h.hvd_reset_line_end = [] { IGES_ZEIL_ENDE = -1; };
  h.stt820_hole_strt_sect = stt820_hole_strt_sect;
  h.stt830_hole_glob_sect = stt830_hole_glob_sect;
  h.glob_sender = [](std::string* native, std::string* product) {
    *native = IGES_GLOB_STRC.native_sys_id;
    *product = IGES_GLOB_STRC.send_prod_id;
  };
  h.glob_unit_flag = [](int f) { IGES_GLOB_STRC.unit_flag = f; };
  h.glob_min_reso = [](double v) { IGES_GLOB_STRC.min_resolution = v; };
  h.hvd950_ezge_sect_zeil_strc = [](long* d) {
    const int r = hvd950_ezge_sect_zeil_strc();
    *d = SECT_ZEIL_STRC.D;
    return r;
  };
  // Only the first character counts; a null or empty name means the Directory section.
  h.stt950_setz_elem_sect = [](const char* s) { return stt950_setz_elem_sect(s && *s ? s[0] : 'D'); };
  h.ldv966_post_setz_verw_parm = ldv966_post_setz_verw_parm;
  h.gte100_ezge_glob_sect = gte100_ezge_glob_sect;
  h.sse100_ezge_strt_sect = sse100_ezge_strt_sect;
  h.gte200_ezge_term_sect = gte200_ezge_term_sect;
  // The Directory reading only adds to this counter, so it must be cleared between files.
  h.sbfg_anzl_null = [] { UBBL_ANZL = 0; };
  // A hook that is already set is kept, here and for the two below.
  if (!h.run_listen_frei) h.run_listen_frei = listen_frei;
  // Every record the pointer resolution creates gets its graphic attributes
  // and its total transformation.
  if (!POV_HOOKS.cee800_best_velm_attr) POV_HOOKS.cee800_best_velm_attr = cee800_best_velm_attr;
  if (!POV_HOOKS.cee810_ezge_gsmt_trmt) POV_HOOKS.cee810_ezge_gsmt_trmt = cee810_ezge_gsmt_trmt;

  pov319_zti_hooks_eintragen(farb_defn, [](double* w, long* g) {
    *w = IGES_GLOB_STRC.max_line_width;
    *g = IGES_GLOB_STRC.line_grad;
  });
}
