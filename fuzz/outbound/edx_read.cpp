// Fuzz harness: an element file (-edxin) through the reader, with the list
// taken apart entry by entry, then through the table it fills and the walk
// of every row with the IGES creators, whose directory and parameter lines
// go to work files of the scratch directory; no output file is made.
#include <cstdint>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"
#include "igesmodel/ldv_seed.h"
#include "igesmodel/ldv_table.h"
#include "outbound/edx_reader.h"
#include "outbound/edx_tabelle.h"
#include "outbound/hse_reader.h"
#include "outbound/outbound_walk.h"

namespace {

void init() {}

// The reader alone: parse, then hand every element over, as a caller that
// keeps the elements would.
void read_and_take(const std::string& path) {
  EdxReader reader;
  reader.init(path.c_str());
  if (reader.load() != 0 || reader.parse() != 0) return;
  TypedPtrList& list = reader.list();
  list.set_pos(0);
  while (list.type_at_pos() >= 0) {
    std::unique_ptr<EdxTyped> e = list.take();
    if (auto* el = dynamic_cast<EdxElement*>(e.get()))
      for (int c : el->kinder)
        if (c < 0 || c >= list.count()) __builtin_trap();
  }
}

int one(const std::uint8_t* data, std::size_t size) {
  IGES_MESS_ART = -1;  // no console output per message
  SYST_MODE = MODE_OUTBOUND | 0xC;
  IGES_BLAN_ART = 0;
  ZIEL_DATEI_NAME = fuzzsupport::write_input("in.edx", data, size);
  read_and_take(ZIEL_DATEI_NAME);

  EDX_INPUT_MODE = 1;
  ldv060_vorb_ldst_vars();
  if (edx100_fuell_tabelle() == 0) fuzzsupport::walk_rows_into_work_files();
  // Other harnesses of the same process read export files.
  EDX_INPUT_MODE = 0;
  dosfree_globals_hse_allg();
  ldv135_free_lokl_datn_strc();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("edx_read", init, one)
