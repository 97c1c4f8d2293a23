#include "driver/stt_hooks.h"

#include "driver/mfa_meld.h"
#include "igesio/dxf_hooks.h"
#include "igesio/igs_hooks.h"
#include "igesmodel/ldv_schritte.h"
#include "inbound/cee100_ezge_allg_elem.h"
#include "qxl/ses_select.h"

SttHooks STT_HOOKS;

// Each part of the program that the roads call enters its functions here,
// once per process: the steps of STT_HOOKS, and what the assignment tables
// (ZTI_HOOKS) and the configuration reader (KIT_CONFIG_HOOKS) ask of the
// entity table, the DXF tables and the drawing kit.
void stt001_verbinde_schritte() {
  static bool done = false;
  if (done) return;
  done = true;
  ldv002_verbinde_schritte(STT_HOOKS);
  ses002_verbinde_schritte(STT_HOOKS);
  cee002_verbinde_schritte(STT_HOOKS);
  igs000_verbinde_schritte(STT_HOOKS);
  dxf001_verbinde_schritte();
}

void stt002_schritt_fehlt(const char* step) { mfa100_meld_fehl(step, 990, 50); }
