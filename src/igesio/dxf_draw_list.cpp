/*
 * Defines the drawing list and counters shared by the readers, initially empty.
 */
#include "igesio/dxf_draw_list.h"

std::vector<DRAW_LIST> LISTE_DRAW;
int DRAW_ANZ = 0;
int DRAW_GROESSE = 0;
int UBBL_ANZL = 0;
