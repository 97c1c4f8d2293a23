/*
 * Defines the one shared conversion state and restores its start values.
 */
#include "qxl/conversion_state.h"

ConversionState CONVERSION_STATE;

void ConversionState::reset() {
  view_index = 0;
  akt_view = 0;
  number_akt_view = -99;
  akt_view_trmt.reset();
  group_depth = 0;
  ubis_aufl = 0;
  aufl_fakt = 1.0;
}
