/*
 * Switches the output to a scaled world and back by reassigning the names C0 and E1; W0 and POS0
 * hold one saved state, so a second switch before the reset would overwrite it.
 */
#include "qxl/ses_world.h"

#include "driver/trc_hooks.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_stream.h"

int ses101_create_new_world(double scale, const VEKTOR* origin) {
  TrcScope trc("ses101");
  glob_qxl << "W0=C0\n"
           << "POS0=E1\n";
  long a = 1;
  if (origin) {
    // Written while C0 still names the old world.
    a = ses1000_create_point(nullptr, origin);
    if (a < 0) return -1;
  }
  glob_qxl << "C0=DTCreateWorldFirstRota(E" << a << ",0.0," << scale << ")\n"
           << "E1=DTCreatePointOrigin(C0,\"\")\n";
  return 0;
}

int ses102_reset_original_world() {
  TrcScope trc("ses102");
  glob_qxl << "C0=DTSetWorld(W0)\n"
           << "E1=POS0\n";
  return 0;
}
