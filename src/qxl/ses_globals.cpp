// The QXL command writer holds no global trees yet: nothing to create or free.
#include "qxl/ses_globals.h"

void dosinit_globals_ses_allg() {}
void dosfree_globals_ses_allg() {}
