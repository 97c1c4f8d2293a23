#include "driver/stt_hooks.h"

#include "driver/mfa_meld.h"
#include "igesio/igs_hooks.h"

SttHooks STT_HOOKS;

// Each part of the program that the roads call enters its functions here.
void stt001_verbinde_schritte() { igs000_verbinde_schritte(STT_HOOKS); }

void stt002_schritt_fehlt(const char* step) { mfa100_meld_fehl(step, 990, 50); }
