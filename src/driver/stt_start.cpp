// Stand-in for the translation driver until it is built: every direction
// ends with error 920 (direction not handled) and result 3.
#include "driver/stt_start.h"

#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"

int start(const char*, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
          const char*, const char*, const char*, const char*, const char*, const char*, const char*) {
  TrcScope trc("stt000");
  mfa100_meld_fehl("stt000", 920, 8);
  return 3;
}
