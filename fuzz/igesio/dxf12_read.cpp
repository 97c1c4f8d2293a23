// Fuzz harness: a DXF release 12 file read as the inbound road reads it:
// the header, then the tables, blocks and entities sections, then the links
// of the blocks.
#include <cstdint>
#include <cstdio>
#include <string>

#include "driver/globals.h"
#include "driver/stt_roads.h"
#include "fuzz_entry.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/read_steps.h"
#include "igesmodel/ldv_table.h"

namespace {

void reset() {
  dxf000_reset_all();
  dxf800_reset_listen();
  LISTE_DRAW.clear();
  DRAW_ANZ = DRAW_GROESSE = UBBL_ANZL = 0;
}

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  IGES_MESS_ART = -1;  // no console output per message
  SYST_MODE = MODE_INBOUND | MODE_DXF;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::FILE* fp = fmemopen(text.data(), text.size(), "rb");
  if (!fp) return 0;
  reset();
  ldv060_vorb_ldst_vars();
  if (ldv130_allc_lokl_datn_strc(100) == 0) {
    INPUT_FILE_SIZE = static_cast<long>(size);
    dxf_reset_lookahead(fp);
    readsteps::read_dxf_sections(fp);
  }
  std::fclose(fp);
  ldv135_free_lokl_datn_strc();
  reset();
  INPUT_FILE_SIZE = INPUT_FILE_DONE = 0;
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("dxf12_read", init, one)
