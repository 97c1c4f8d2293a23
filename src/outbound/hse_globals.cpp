// The export-file reader holds no globals yet: nothing to reset or free.
#include "outbound/hse_globals.h"

void dosinit_globals_hse_allg() {}
void dosfree_globals_hse_allg() {}
