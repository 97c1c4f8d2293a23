// The inbound reading steps as the roads run them, without a test
// framework: shared by the reader tests and the fuzz harnesses.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "driver/globals.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesio/gte_global.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/sse_start.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"

namespace readsteps {

// A fresh IGES reader state whose section work files lie in dir.
inline void fresh_iges_state(const std::filesystem::path& dir) {
  DTEI_NAME& dn = DTEI_NAME_STRC;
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
}

// The IGES file open as the exchange file through Start, Global,
// Terminate, Directory, Parameter and the pointer resolution: 0, or the
// number of the step that failed (1 .. 5).
inline int read_iges_steps() {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  int c;
  while ((c = std::fgetc(dn.iges.fp)) != EOF && c < 0x20) {
  }
  if (c != EOF) std::ungetc(c, dn.iges.fp);
  std::filesystem::remove(dn.strt.name);
  if (stt820_hole_strt_sect(0) != 0) return 1;
  if (stt830_hole_glob_sect() != 0) return 2;
  std::filesystem::remove(dn.parm.name);
  dn.parm.fp = std::fopen(dn.parm.name.c_str(), "wb");
  if (!dn.parm.fp || hvd950_ezge_sect_zeil_strc() != 0) return 3;
  ldv060_vorb_ldst_vars();
  if (ldv130_allc_lokl_datn_strc(SECT_ZEIL_STRC.D / 2) != 0) return 4;
  if (stt950_setz_elem_sect('D') != 0) return 4;
  if (stt950_setz_elem_sect('P') != 0) return 5;
  dn.parm.close();
  dn.parm.open("rb");
  ldv966_post_setz_verw_parm();
  return 0;
}

// A whole DXF file as the inbound road reads it: the header, then the
// other sections, then the links of the blocks. The number of sections read.
inline int read_dxf_sections(std::FILE* fp) {
  int sections = 0;
  if (stt840_dxf_read_header(fp) == 0)
    ++sections;
  else
    std::rewind(fp);
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0) {
    if (code == 0 && std::strncmp(wert, "EOF", 3) == 0) break;  // what follows is no drawing
    if (code != 0 || std::strncmp(wert, "SECTION", 7) != 0) continue;
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0 || code != 2) break;
    if (std::strncmp(wert, "TABLES", 6) == 0) {
      sections += stt842_dxf_read_tables(fp) == 0;
    } else if (std::strncmp(wert, "BLOCKS", 6) == 0) {
      sections += stt844_dxf_read_blocks(fp) == 0;
    } else if (std::strncmp(wert, "ENTITIES", 8) == 0) {
      sections += stt846_dxf_read_entities(fp) == 0;
    } else {
      while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0)
        if (code == 0 && std::strncmp(wert, "ENDSEC", 6) == 0) break;
    }
  }
  stt845_dxf_find_blocks();
  return sections;
}

}  // namespace readsteps
