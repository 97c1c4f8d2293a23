// Fuzz harness: the drawing kit's read of DWG bytes from memory (R13 to
// 2018 containers, header, classes, object map and objects), then the
// drawing written again as DWG of its release, as the outbound road does.
#include "fuzz_entry.h"
#include "kit_round_trip.h"

TRELVIN_FUZZ_HARNESS("dwg_read", fuzzkit::init, fuzzkit::readAndWrite<kit::FileType::Dwg>)
