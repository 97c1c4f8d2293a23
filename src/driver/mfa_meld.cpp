#include "driver/mfa_meld.h"

#include <cstdio>

#include "driver/globals.h"

namespace {
int report(const char* heading, int level, const char* module, int number) {
  if (IGES_MESS_ART >= level)
    std::fprintf(stderr, "\n%s (%d) %s\n", heading, number, module ? module : "");
  FEHL_MELD_STRC.clear();
  return 0;
}
}  // namespace

int mfa100_meld_fehl(const char* module, int number, int) {
  ++IGES_ERRO_ANZ;
  return report("Error", 1, module, number);
}
int mfa110_meld_warn(const char* module, int number, int) {
  ++IGES_WARN_ANZ;
  return report("Warning", 2, module, number);
}
int mfa120_meld_meld(const char* module, int number, int) {
  ++IGES_MESS_ANZ;
  return report("Note", 3, module, number);
}
