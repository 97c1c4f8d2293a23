// The subfigure definitions created in a run (reused by name; the
// statistics print them with their use counts).
#pragma once

#include <vector>

#include "igesmodel/igs_strc_base.h"

extern std::vector<VELM_UTBI_LIST> UTBI_LISTE;
extern int UTBI_ANZ;
