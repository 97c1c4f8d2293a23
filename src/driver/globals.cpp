/*
 * Defines the one record of run-wide values and binds the legacy names to its members, so a write
 * through either spelling shows in the other. The references are bound once at start-up and never
 * rebound. Resetting therefore works in place, member by member, and the nested records restore
 * themselves through their own reset.
 */
#include "driver/globals.h"

// Initialised before any other static object uses it. Clang 14 cannot
// evaluate the standard library's string constructor at compile time: its
// builds (the fuzz harnesses) initialise the record at start-up instead.
#if defined(__clang__) && __clang_major__ < 15
RunContext RUN;
#else
// constinit makes the build fail if the record ever needs run-time initialisation, which guards
// the start-up order.
constinit RunContext RUN;
#endif

double& ALLG_SYST_EPSL = RUN.allg_syst_epsl;
int& IGES_TEST_ART = RUN.iges_test_art;
int& IGES_MESS_ART = RUN.iges_mess_art;
int& SYST_MODE = RUN.syst_mode;
long& IGES_ERRO_ANZ = RUN.iges_erro_anz;
long& IGES_WARN_ANZ = RUN.iges_warn_anz;
long& IGES_MESS_ANZ = RUN.iges_mess_anz;
int& TOOLKIT_MODE = RUN.toolkit_mode;
int& EDX_INPUT_MODE = RUN.edx_input_mode;
int& EDX_OUTPUT_MODE = RUN.edx_output_mode;
double& IGES_SCAL_FAKT = RUN.iges_scal_fakt;
int& TRCE_EBNE = RUN.trce_ebne;
std::string& LEER_FEHL_MELD = RUN.leer_fehl_meld;
std::string& AUST_DATEI_NAME = RUN.aust_datei_name;
std::string& ZIEL_DATEI_NAME = RUN.ziel_datei_name;
FEHL_MELD& FEHL_MELD_STRC = RUN.fehl_meld;
SECT_MELD& SECT_MELD_STRC = RUN.sect_meld;
EING_PARM& EING_PARM_STRC = RUN.eing_parm;
DTEI_NAME& DTEI_NAME_STRC = RUN.dtei_name;
LAUF_ZEIT& ZEIT_PROTOKOLL = RUN.zeit_protokoll;
LAUF_ZEIT& CAD_ZEIT_PROT = RUN.cad_zeit_prot;
RunChoices& RUN_CHOICES = RUN.choices;

void RunChoices::reset() {
  // Swapping with an empty temporary also releases the string's buffer, which clear() may keep.
  std::string().swap(unknown_language);
  std::string().swap(acad_rejected);
  acad_release = -1;
  // -1 marks "none" because 0 is a real output type (DWG).
  direction_type = -1;
  std::string().swap(config_replaced);
  std::string().swap(config_rejected);
}

void RunContext::reset() {
  // These values repeat the member initialisers in globals.h; change both together, or a second
  // run starts differently from the first.
  allg_syst_epsl = 0.0001;
  iges_test_art = 0;
  iges_mess_art = 4;
  syst_mode = 0;
  iges_erro_anz = iges_warn_anz = iges_mess_anz = 0;
  toolkit_mode = edx_input_mode = edx_output_mode = 0;
  iges_scal_fakt = 1.0;
  trce_ebne = 0;
  std::string().swap(leer_fehl_meld);
  std::string().swap(aust_datei_name);
  std::string().swap(ziel_datei_name);
  fehl_meld.reset();
  sect_meld.reset();
  eing_parm.reset();
  dtei_name.reset();
  zeit_protokoll.reset();
  cad_zeit_prot.reset();
  choices.reset();
}
