/*
 * Hands three writer functions to the driver's step table; the selection reset has no state to
 * clear.
 */
#include "qxl/ses_select.h"

#include "driver/stt_hooks.h"
#include "qxl/ses_frame.h"

int ses421_sel_reset() { return 0; }

void ses002_verbinde_schritte(SttHooks& h) {
  h.ses421_sel_reset = ses421_sel_reset;
  h.ses721_init_iges_ebne_numm = ses721_init_iges_ebne_numm;
  h.ses999_end_ausg = ses999_end_ausg;
}
