#include "driver/stt_hooks.h"

#include "driver/mfa_meld.h"
#include "igesio/dxf_hooks.h"

SttHooks STT_HOOKS;

// Each part of the program that the roads call enters its functions here.
void stt001_verbinde_schritte() { dxf001_verbinde_schritte(); }

void stt002_schritt_fehlt(const char* step) { mfa100_meld_fehl(step, 990, 50); }
