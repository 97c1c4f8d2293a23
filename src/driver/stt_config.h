// stt500: the configuration file of a run. Finds and reads it, fills the
// raw values of EING_PARM_STRC, the directories and file names of
// DTEI_NAME_STRC and the per-key switches, loads the message file, names the
// section temp files and the protocol file and checks the output file.
#pragma once

#include <string>

#include "driver/run_records.h"
#include "igesmodel/str_list.h"
#include "driver/stt_switches.h"

// Run number of the protocol file name ("_0.pro" for the first).
extern int PROZ_LAUF_ANZL;
// Font names of the sending system (lines _Tarquel_Font).
extern StrList SPEZ_FONT_LIST;

// What the configuration step needs of the drawing kit: reading the DWG
// parameter file (directory text or null) and the name of the kit's message
// catalogue that was read (empty when none). Empty entries: no kit.
struct KitConfigHooks {
  int (*read_para)(const char* para_dir) = nullptr;
  std::string (*catalogue_name)() = nullptr;
};
extern KitConfigHooks KIT_CONFIG_HOOKS;

// Reads the configuration. 0 success; 13 no protocol name could be found;
// 17 no readable assignment or (inbound) QXL include directory; 36 no
// memory for a value; 203 the output exchange file cannot be written, or
// (1110) is the input or the configuration file; 37 the QXL file is the
// input or the configuration file (1110). A protocol name that is one of
// these files is passed over like one that cannot be written.
// Messages: 115, 120, 156, 157, 158, 370, 870, 880, 1110.
int stt500_hole_config_daten(EING_PARM* parm, DTEI_NAME* names);

// Switch defaults of a run (step 1 of the reader), by the mode word and the
// kit switch.
void stt501_setz_schalter_default();
// The preset of DXF runs without the kit, applied with the defaults, before
// the configuration file's keys: IGES_MASS_ART 1, IGES_VIEW_ART 2,
// IGES_STAT_PROT 1, IGES_UNIT_ART 1 (inch).
void stt510_dxf_vorb_config_daten();
// Evaluates the raw value slots into the switches (step 8).
void stt502_setz_schalter(EING_PARM* parm);
