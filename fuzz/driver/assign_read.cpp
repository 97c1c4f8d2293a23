// Fuzz harness: global.cfg and the assignment tables of a direction (line
// styles, DXF line types, colours, colour table, leaders), the reader
// chosen by the first byte.
#include <cstdint>
#include <string>

#include "driver/globals.h"
#include "driver/zti_assign.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"

namespace {

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Reader = int (*)(const std::string&);
  static const Reader readers[] = {zti100_lese_glob_datei, zti200_lese_line_form, zti201_lese_dxf_ltypes,
                                   zti500_lese_farb_numm,  zti510_lese_farb_def,  zti600_lese_mspf_form};
  IGES_MESS_ART = -1;
  ZTI_TABELLEN.reset();
  const std::string path = fuzzsupport::write_input("table.cfg", data + 1, size - 1);
  readers[data[0] % (sizeof readers / sizeof readers[0])](path);
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("assign_read", init, one)
