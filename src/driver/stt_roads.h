// The two roads of a translation and the run values they share with the
// driver.
#pragma once

// 1 when the efficiency is VDAIS: the Start section is checked for its level.
extern int VDAIS_CHECK;
// Level bits found in the file.
extern int EFFK_MODE;
// Progress of reading the exchange file and its size in bytes.
extern long INPUT_FILE_DONE;
extern long INPUT_FILE_SIZE;
// Output tolerance of the export-file side.
extern float VELM_TOLZ;
// Sections of a DXF file read (HEADER counted by the driver).
extern int DXF_SECT_ANZ;

// Outbound road: export file or element file into IGES, DXF release 12, or
// DWG/DXF through the kit. 0, or -1 a temp file not opened (140) or the
// element selection not reset (355); -2 conversion failed (320) or DXF
// opening part not written (340); -3 HEADER or Start section not written
// (340); -4 TABLES not written (340), a section temp file not written
// completely or the join or the kit's save failed (980); -6 entity table not
// allocated (370). A failed road removes its temp files and an exchange
// file the run created.
int stt100_strt_prep_proz();

// Inbound road: IGES, DXF or DWG into a QXL file. 0, or -1 work file (140);
// -2 Directory section (350, 325); -3 Parameter section; -4 work file empty
// (330); -5 conversion (360); -6 entity table, QXL layers or end of output
// (370); -7 QXL file (1030); -8 kit reading, no DXF section (977), the
// drawing too large to convert (1120); -9 Terminate line (350).
int stt200_strt_post_proz();

// Opens a new file for writing that must not exist yet (no link followed).
// Binary or text mode; null when it cannot be created.
#include <cstdio>
std::FILE* stt030_oeffne_neu(const char* name);
