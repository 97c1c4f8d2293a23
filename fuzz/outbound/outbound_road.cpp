// Fuzz harness: a Brannox export file through the whole outbound road into
// an IGES file: the record scan, the entity table and its links, the walk
// with its groups, symbols and subfigures, the sections and their join. An
// input of odd length is written at level PLUS (subfigures and the group
// names), one of even length at G1B1 (groups dissolved into their fathers).
#include <cstdint>

#include "driver/road_run.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"

namespace {

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::write_input("in.exp", data, size);
  if (size % 2 == 1)
    fuzzsupport::run_road({"-igesout", "-plus"}, "out.igs", "in.exp", "");
  else
    fuzzsupport::run_road({"-igesout"}, "out.igs", "in.exp", "");
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("outbound_road", init, one)
