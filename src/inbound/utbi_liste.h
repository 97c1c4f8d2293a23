// The subfigure definitions created in a run (reused by name; the
// statistics print them with their use counts).
#pragma once

#include <string>
#include <vector>

#include "igesmodel/igs_strc_base.h"

extern std::vector<VELM_UTBI_LIST> UTBI_LISTE;
extern int UTBI_ANZ;

// Look-ups in the list without walking it: the position of the first entry
// of a read name (-1 when there is none), and whether a written name is
// taken. The index follows the list as entries are appended and starts
// anew when the list was emptied or replaced.
long utbi_suche(const std::string& read_name);
bool utbi_name_vergeben(const std::string& written_name);
