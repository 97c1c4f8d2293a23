// Fuzz harness: a configuration file read as a run reads it (lines, keys,
// directories, switches), for an inbound and an outbound direction chosen
// by the first byte.
#include <cstdint>
#include <filesystem>
#include <string>

#include "driver/globals.h"
#include "driver/run_records.h"
#include "driver/stt_config.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"

namespace {

void init() {
  // Relative names of the configuration (protocol, temp files) land in the
  // scratch directory.
  std::filesystem::current_path(fuzzsupport::scratch());
}

int one(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static DTEI_NAME names;
  static EING_PARM parm;
  names.reset();
  parm.reset();
  names.prog_verz = fuzzsupport::scratch().string() + "/";
  names.prot_prfx = "fuzz_";
  names.prot_extn = ".pro";
  parm.set(EP_LANG, "english");
  SYST_MODE = (data[0] & 1) ? MODE_INBOUND : 0x2;
  TOOLKIT_MODE = 0;
  PROZ_LAUF_ANZL = 0;
  IGES_MESS_ART = -1;
  SPEZ_FONT_LIST.reset();
  names.conf.name = fuzzsupport::write_input("run.config", data + 1, size - 1);
  stt500_hole_config_daten(&parm, &names);
  names.close_all();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("config_read", init, one)
