// Counting the rows of the entity table into a statistics record.
#include <cstdio>

#include "driver/globals.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_statistik.h"

int sta151_elem_statistik(iges_statistic* st, const char* name_file) {
  // Rows count from 1; the second bound keeps the index inside the table even if the row count is
  // larger.
  for (int r = 1; r <= IGES_ELEM_ANZ && r < IGES_ELEM_LIST.kapazitaet(); ++r) {
    IGES_LIST& z = IGES_ELEM_LIST[r];
    const int status = static_cast<unsigned char>(z.status);
    // Filled in before the insert below, which takes it, and kept in the row, so a nonzero result
    // is not worked out again.
    if (status == 'i' && z.lstf_bits == 0) z.lstf_bits = chk001_in_vdais(r);
    // An unknown status is only reported, and the row still goes into the statistics.
    if (status != 'c' && status != 'd' && status != 'o' && status != 'i' && status != 'e' && IGES_TEST_ART > 4)
      std::printf("sta151 : Element mit unbekanntem Status %d (%c) gefunden - Entity : %d , Form : %d , Index : %d\n",
                  status, status ? status : ' ', z.iges_type, z.form, r);
    sta155_insert_element(st, z.iges_type, z.form, z.lstf_bits, status, z.dirc_entr.status[1], r);
  }
  sta600_hole_iges_namen(st, name_file);
  return 0;
}
