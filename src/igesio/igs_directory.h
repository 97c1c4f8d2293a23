// IGES Directory section: entries read into the entity table (two records
// per entity), the Parameter section copied into the work file, and entries
// formatted and written on the outbound road.
#pragma once

#include "igesmodel/igs_strc_base.h"

// Number of subfigure definitions (308) met in the Directory section.
extern int UBBL_ANZL;

// The two formatted records of the entry being written (80 columns, '\n').
extern char DIRC_1_PUFF[82];
extern char DIRC_2_PUFF[82];

// Formats both records of an entry and numbers them from the writer's D
// counter; stores the sequence numbers into the entry. 0, or -1 when a
// value is too wide for its 8-column field (error 7102; nothing numbered).
int vds800_ezge_allg_dirc_sect_satz(DIRC_ENTR* entry, char* satz1, char* satz2);
// Whether every field of an entry fits its column; 0, or -1 (error 7102).
int vds801_pruef_dirc(const DIRC_ENTR* entry);
// Writes both records into the Directory temp file; 0, or -1 (error 7103).
int vds820_spch_datn_satz(const char* satz1, const char* satz2);

// Copies section 'D' (into the entity table) or 'P' (into the work file and
// memory) from the current position of the exchange file. 0; -1 no record;
// -2 a record of another section (908/909 and 321/322); -3 more D records
// than the Terminate record gives.
int stt950_setz_elem_sect(char section);

// The next row from record 1; the current row's record 2. Return 0.
int ldv954_einf_dirc_knot_zeil_eins(const char* satz);
int ldv958_einf_dirc_knot_zeil_zwei(const char* satz);
