#include "driver/globals.h"

double ALLG_SYST_EPSL = 0.0001;
int IGES_TEST_ART = 0;
int IGES_MESS_ART = 4;
int SYST_MODE = 0;
long IGES_ERRO_ANZ = 0;
long IGES_WARN_ANZ = 0;
long IGES_MESS_ANZ = 0;
FEHL_MELD FEHL_MELD_STRC;
