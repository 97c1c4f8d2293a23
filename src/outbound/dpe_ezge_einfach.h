// Creators of single entities: each writes one filled record for a row in
// the run's output format. Results: 0 written; -1 the writer failed; -99
// the output format has no entity for this kind (warning 7203 under the
// creator's module).
#pragma once

#include "igesio/igs_layout.h"
#include "igesmodel/igs_strc.h"

int dpe200_ezge_pnkt(long row, long id, IGES_PNKT& rec, SECT_ZEIL& zeil);
int dpe240_ezge_line(long row, long id, IGES_LINE& rec, SECT_ZEIL& zeil);
int dpe280_ezge_krbg(long row, long id, IGES_KRBG& rec, SECT_ZEIL& zeil);
int dpe314_ezge_color(long row, long id, IGES_COLOR& rec, SECT_ZEIL& zeil);
int dpe320_ezge_elbg(long row, long id, IGES_ELBG& rec, SECT_ZEIL& zeil);
int dpe330_ezge_spli(long row, long id, IGES_SPLI& rec, SECT_ZEIL& zeil);
int dpe360_ezge_trmt(long row, long id, IGES_TRMT& rec, SECT_ZEIL& zeil);
int dpe440_ezge_text(long row, long id, IGES_TEXT& rec, SECT_ZEIL& zeil);
int dpe580_ezge_prop(long row, long id, IGES_PROP& rec, SECT_ZEIL& zeil);
int dpe710_ezge_copd(long row, long id, IGES_COPD& rec, SECT_ZEIL& zeil);

// A conic with its matrix: a new row of type 124 (label "TRFMATRX") written
// from the matrix just before the conic, which points to it. -1 (and
// nothing written) when the table cannot grow; else the conic's result.
int dpe105_ezge_elbg_mit_trmt(long row, long id, IGES_ELBG& rec, IGES_TRMT& trmt, SECT_ZEIL& zeil);

// A colour-definition row (type 314) for a colour of the assignment,
// written at once: the new row, or -1.
long dpe315_ezge_color_zeile(const COL_TAB& colour, int rgb_percent[3], int iges_farb);
