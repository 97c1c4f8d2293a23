// Fuzz harness: a DXF release 12 file read as the inbound road reads it:
// the header, then the tables, blocks and entities sections, then the links
// of the blocks.
#include <cstdint>

#include "fuzz_entry.h"
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "driver/stt_roads.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/ldv_table.h"

namespace {

void reset() {
  dxf000_reset_all();
  dxf800_reset_listen();
  LISTE_DRAW.clear();
  DRAW_ANZ = DRAW_GROESSE = UBBL_ANZL = 0;
}

void read_sections(std::FILE* fp) {
  if (stt840_dxf_read_header(fp) != 0) std::rewind(fp);
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0) {
    if (code != 0 || std::strncmp(wert, "SECTION", 7) != 0) continue;
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0 || code != 2) break;
    if (std::strncmp(wert, "TABLES", 6) == 0) {
      stt842_dxf_read_tables(fp);
    } else if (std::strncmp(wert, "BLOCKS", 6) == 0) {
      stt844_dxf_read_blocks(fp);
    } else if (std::strncmp(wert, "ENTITIES", 8) == 0) {
      stt846_dxf_read_entities(fp);
    } else {
      while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0)
        if (code == 0 && std::strncmp(wert, "ENDSEC", 6) == 0) break;
    }
  }
  stt845_dxf_find_blocks();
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
    read_sections(fp);
  }
  std::fclose(fp);
  ldv135_free_lokl_datn_strc();
  reset();
  INPUT_FILE_SIZE = INPUT_FILE_DONE = 0;
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("dxf12_read", init, one)
