// Fuzz harness: an IGES file through the inbound reading steps (Start,
// Global, Terminate, Directory, Parameter, pointer resolution).
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "driver/globals.h"
#include "driver/scl.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"
#include "igesio/gte_global.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/sse_start.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"

namespace {

void fresh_state() {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const auto& dir = fuzzsupport::scratch();
  dn.strt.name = (dir / "strt.tmp").string();
  dn.glob.name = (dir / "glob.tmp").string();
  dn.dirc.name = (dir / "dirc.tmp").string();
  dn.parm.name = (dir / "parm.tmp").string();
  dn.term.name = (dir / "term.tmp").string();
  IGES_GLOB_STRC.init();
  hvd003_setz_trenner(',', ';');
  SECT_ZEIL_STRC.init();
  ldv060_vorb_ldst_vars();
  pov001_listen_frei();
  HVD_PARM_ZEILEN.reset();
  igs022_schreib_zuruecksetzen();
  vds841_filler_zuruecksetzen();
  IGES_ZEIL_ENDE = -1;
}

void read_steps() {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  if (!dn.iges.open("rb")) return;
  int c;
  while ((c = std::fgetc(dn.iges.fp)) != EOF && c < 0x20) {
  }
  if (c != EOF) std::ungetc(c, dn.iges.fp);
  std::remove(dn.strt.name.c_str());
  if (stt820_hole_strt_sect(0) != 0) return;
  if (stt830_hole_glob_sect() != 0) return;
  std::remove(dn.parm.name.c_str());
  dn.parm.fp = std::fopen(dn.parm.name.c_str(), "wb");
  if (!dn.parm.fp || hvd950_ezge_sect_zeil_strc() != 0) return;
  ldv060_vorb_ldst_vars();
  if (ldv130_allc_lokl_datn_strc(SECT_ZEIL_STRC.D / 2) != 0) return;
  if (stt950_setz_elem_sect('D') != 0) return;
  if (stt950_setz_elem_sect('P') != 0) return;
  dn.parm.close();
  if (!dn.parm.open("rb")) return;
  ldv966_post_setz_verw_parm();
}

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  IGES_MESS_ART = -1;  // no console output per message
  SYST_MODE = MODE_INBOUND;
  fresh_state();
  DTEI_NAME_STRC.iges.name = fuzzsupport::write_input("in.igs", data, size);
  read_steps();
  DTEI_NAME_STRC.close_all();
  ldv135_free_lokl_datn_strc();
  pov001_listen_frei();
  HVD_PARM_ZEILEN.reset();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("iges_read", init, one)
