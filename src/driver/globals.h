// Run-wide values that every subsystem reads. They live in one run context
// (RUN); the legacy names are references into it, so both spellings reach the
// same single instance. Set by the command line, the configuration reader and
// "global.cfg"; RUN.reset() puts everything back to its start values (used by
// the tests between runs).
#pragma once

#include <string>

#include "driver/run_records.h"

// What a run uses in place of what it was asked for: recorded while the
// command line and the configuration are read, reported once the protocol
// file is open (stt_choices.h).
struct RunChoices {
  // A language whose message file is missing; the default one is used.
  std::string unknown_language;
  // The last "-acad<ver>" word whose version names no release the kit
  // writes, and the release code the last known one set (-1 none).
  std::string acad_rejected;
  int acad_release = -1;
  // The output type the direction option set (-1 none).
  int direction_type = -1;
  // Configuration lines of the kit's output ("DW_ACAD R2000"): one that
  // replaced the command line's release or file type, and one that names
  // no release or type the kit writes.
  std::string config_replaced;
  std::string config_rejected;

  void reset();
};

struct RunContext {
  // Geometric tolerance from "global.cfg" (default 0.0001).
  double allg_syst_epsl = 0.0001;
  // Test (diagnostic print) level, configuration key _TEST.
  int iges_test_art = 0;
  // Message level, configuration key _MESS: 4 norm, 3 meld, 2 warn, 1 err, -1 no.
  int iges_mess_art = 4;
  // Mode word of the run (direction and dialect bits).
  int syst_mode = 0;
  // Counters of reported errors, warnings and notes.
  long iges_erro_anz = 0;
  long iges_warn_anz = 0;
  long iges_mess_anz = 0;
  // Kit directions (-dxfin, -dxfout, -dwgin, -dwgout), -edxin, -edxout.
  int toolkit_mode = 0;
  int edx_input_mode = 0;
  int edx_output_mode = 0;
  // Scale factor of -scale and _SCALE.
  double iges_scal_fakt = 1.0;
  // Current trace level.
  int trce_ebne = 0;
  // Text printed in place of a message that has no text ("global.cfg").
  std::string leer_fehl_meld;
  // The first two file names of the command line: the exchange file and the
  // target-side file (QXL file inbound, export or element file outbound).
  std::string aust_datei_name;
  std::string ziel_datei_name;

  FEHL_MELD fehl_meld;
  SECT_MELD sect_meld;
  EING_PARM eing_parm;
  DTEI_NAME dtei_name;
  LAUF_ZEIT zeit_protokoll;
  LAUF_ZEIT cad_zeit_prot;
  RunChoices choices;

  void reset();
};

extern RunContext RUN;

extern double& ALLG_SYST_EPSL;
extern int& IGES_TEST_ART;
extern int& IGES_MESS_ART;
extern int& SYST_MODE;

extern long& IGES_ERRO_ANZ;
extern long& IGES_WARN_ANZ;
extern long& IGES_MESS_ANZ;

extern int& TOOLKIT_MODE;
extern int& EDX_INPUT_MODE;
extern int& EDX_OUTPUT_MODE;
extern double& IGES_SCAL_FAKT;
extern int& TRCE_EBNE;
extern std::string& LEER_FEHL_MELD;
extern std::string& AUST_DATEI_NAME;
extern std::string& ZIEL_DATEI_NAME;

extern FEHL_MELD& FEHL_MELD_STRC;
extern SECT_MELD& SECT_MELD_STRC;
extern EING_PARM& EING_PARM_STRC;
extern DTEI_NAME& DTEI_NAME_STRC;
extern LAUF_ZEIT& ZEIT_PROTOKOLL;
extern LAUF_ZEIT& CAD_ZEIT_PROT;
extern RunChoices& RUN_CHOICES;

// Mode-word bits of SYST_MODE.
inline constexpr int MODE_INBOUND = 0x1;
inline constexpr int MODE_OUTBOUND = 0x2;
inline constexpr int MODE_G1 = 0x4;
inline constexpr int MODE_B1 = 0x8;
inline constexpr int MODE_PLUS = 0x10;
inline constexpr int MODE_G1B2 = 0x80;
inline constexpr int MODE_STAT = 0x200;
inline constexpr int MODE_DXF = 0x4000;
inline constexpr int MODE_DWG = 0x8000;
