// The statistics report of the protocol file: heading, Global-section
// values, section line counts, element counts by status and level, and the
// table of entity types and forms. Texts are numbered message texts.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "igesmodel/igs_strc.h"
#include "igesmodel/sta_statistik.h"

// The line styles of a kit run, as the kit adapter counts them.
struct KIT_LINIENARTEN {
  std::vector<std::pair<int, std::string>> benutzt;  // use count, name
  std::vector<std::string> weitere;                  // further line-style names
};
extern KIT_LINIENARTEN KIT_LINIEN_STATISTIK;

// A separator line of the character: 62 long in DXF and DWG runs, else 79.
int sta001_prnt_zeil(std::FILE* out, char c);
// The whole report; the Global section only when `mit_glob` is not 0.
int sta510_prnt_statistik(std::FILE* out, iges_statistic* st, int mit_glob);
void sta511_prnt_glob_sect(std::FILE* out, const IGES_GLOB* glob);
void sta512_print_header(std::FILE* out, const iges_statistic* st);
void sta513_print_dateistatistik(std::FILE* out, const iges_statistic* st);
// The levels of an inbound run that the level table moved to another slot
// (IGES level, slot, entities), the slots in use and the entities whose
// level found no free slot. Messages 57 to 61 are its texts.
void sta514_print_ebenen(std::FILE* out);
// Element counts and the type table; standard output without a stream.
int sta515_print_elementstatistik(std::FILE* out, const char* title, const iges_statistic* st);
// The target-side symbols made from subfigures (sorted in place by name).
void sta555_prot_sing_subf(std::FILE* out, std::vector<VELM_UTBI_LIST>& liste, int anzahl);
void sta575_prnt_linienarten(std::FILE* out);

// The name column of the type table: pieces of a long name on lines of their
// own, the rest padded to 25 characters.
std::string sta520_namen_spalte(std::FILE* out, const std::string& name);
