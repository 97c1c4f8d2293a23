// Run-wide values that every subsystem reads. They are set by the
// command line, the configuration reader and "global.cfg"; the legacy names
// stay valid everywhere.
#pragma once

#include <string>

// Geometric tolerance from "global.cfg" (default 0.0001).
extern double ALLG_SYST_EPSL;
// Test (diagnostic print) level, configuration key _TEST.
extern int IGES_TEST_ART;
// Message level, configuration key _MESS: 4 norm, 3 meld, 2 warn, 1 err, -1 no.
extern int IGES_MESS_ART;
// Mode word of the run (direction and dialect bits).
extern int SYST_MODE;

// Counters of reported errors, warnings and notes.
extern long IGES_ERRO_ANZ;
extern long IGES_WARN_ANZ;
extern long IGES_MESS_ANZ;

// The integer and the text that the next message inserts.
struct FEHL_MELD {
  int zahl = 0;
  std::string text;
  void clear() {
    zahl = 0;
    text.clear();
  }
};
extern FEHL_MELD FEHL_MELD_STRC;
