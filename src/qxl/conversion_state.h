// The state of the inbound conversion that the QXL writers read: the view
// being converted with its transformation, the group depth of the test
// prints and the scale of the subfigure instances being dissolved. The
// conversion sets it and empties it with the rest of its run state
// (inbound/cee_lauf.h).
#pragma once

#include <memory>

#include "igesmodel/igs_strc.h"

struct ConversionState {
  long view_index = 0;                       // row of the current view, 0 none
  int akt_view = 0;                          // position of the view in its drawing
  long number_akt_view = -99;                // view number, -99 none
  std::unique_ptr<IGES_TRMT> akt_view_trmt;  // none outside views
  int group_depth = 0;                       // nesting depth (test prints)
  int ubis_aufl = 0;                         // nesting depth of dissolved instances
  double aufl_fakt = 1.0;                    // product of their scale factors

  // Back to the start values.
  void reset();
};

extern ConversionState CONVERSION_STATE;

inline long& VIEW_INDEX = CONVERSION_STATE.view_index;
inline int& AKT_VIEW = CONVERSION_STATE.akt_view;
inline long& NUMBER_AKT_VIEW = CONVERSION_STATE.number_akt_view;
inline std::unique_ptr<IGES_TRMT>& AKT_VIEW_TRMT = CONVERSION_STATE.akt_view_trmt;
inline int& GROUP_DEPTH = CONVERSION_STATE.group_depth;
inline int& UBIS_AUFL = CONVERSION_STATE.ubis_aufl;
inline double& AUFL_FAKT = CONVERSION_STATE.aufl_fakt;
