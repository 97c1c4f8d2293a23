/*
 * Holds the run-wide state of the QXL writer, sets it to its starting values and releases its
 * trees at the end.
 */
#include "qxl/ses_globals.h"

#include "driver/stt_switches.h"
#include "qxl/ses_stream.h"

SES_LAUF SES_STATE;
LAYER_LIST glob_layer_list;

bool ses_classic() { return IGES_BRX_VERSION == 1; }

void dosinit_globals_ses_allg() {
  SES_STATE.elem_id = 1;
  SES_STATE.len_id = 1;
  SES_STATE.pkt = std::make_unique<pkt_baum>();
  SES_STATE.origin.reset();
  SES_STATE.z.reset();
  SES_STATE.len.reset();
  SES_STATE.unit_faktor = 1.0;
  SES_STATE.statements = 0;
  SES_STATE.active_layer = 0;
  SES_STATE.last_prozent = -1;
  SES_STATE.write_failed = false;
}

// Counters, unit factor and flags keep their values here; dosinit_globals_ses_allg resets them.
void dosfree_globals_ses_allg() {
  glob_qxl.close();
  SES_STATE.pkt.reset();
  SES_STATE.z.reset();
  SES_STATE.len.reset();
  SES_STATE.origin.reset();
}
