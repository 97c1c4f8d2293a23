#include "qxl/ses_select.h"

#include "driver/stt_hooks.h"

int ses421_sel_reset() { return 0; }

void ses002_verbinde_schritte(SttHooks& h) { h.ses421_sel_reset = ses421_sel_reset; }
