#include "inbound/utbi_liste.h"

std::vector<VELM_UTBI_LIST> UTBI_LISTE;
int UTBI_ANZ = 0;
