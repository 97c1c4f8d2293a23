// Fuzz harness: an IGES file through the inbound reading steps (Start,
// Global, Terminate, Directory, Parameter, pointer resolution).
#include <cstdint>

#include "driver/globals.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/read_steps.h"
#include "igesmodel/ldv_table.h"

namespace {

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  IGES_MESS_ART = -1;  // no console output per message
  SYST_MODE = MODE_INBOUND;
  readsteps::fresh_iges_state(fuzzsupport::scratch());
  IGES_ZEIL_ENDE = -1;
  DTEI_NAME_STRC.iges.name = fuzzsupport::write_input("in.igs", data, size);
  if (DTEI_NAME_STRC.iges.open("rb")) readsteps::read_iges_steps();
  DTEI_NAME_STRC.close_all();
  ldv135_free_lokl_datn_strc();
  pov001_listen_frei();
  HVD_PARM_ZEILEN.reset();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("iges_read", init, one)
