// The outbound walk of the filled entity table for the outbound harnesses:
// every row with its fetchers and the IGES creators, whose directory and
// parameter lines go to work files of the scratch directory.
#pragma once

#include "driver/globals.h"
#include "fuzz_support.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "outbound/dpe_walk.h"

namespace fuzzsupport {

inline void walk_rows_into_work_files() {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  dn.dirc.name = (scratch() / "d.tmp").string();
  dn.parm.name = (scratch() / "p.tmp").string();
  if (dn.dirc.open("w+") && dn.parm.open("w+")) {
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
    dpe100_ezge_allg_elem();
  }
  dn.close_all();
}

}  // namespace fuzzsupport
