/*
 * Supplies fallback values which a strong definition replaces at link time.
 */
#include "igesmodel/switches_pending.h"

__attribute__((weak)) int IGES_UBIS_ART = 0;
__attribute__((weak)) int IGES_SPEZ_ART = 99;
