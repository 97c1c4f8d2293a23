// Fuzz harness: the drawing kit's read from memory (ASCII and binary DXF,
// told apart by the contents), then the drawing written again as DXF, as
// the inbound and outbound roads use it.
#include "fuzz_entry.h"
#include "kit_round_trip.h"

TRELVIN_FUZZ_HARNESS("kit_read", fuzzkit::init, fuzzkit::readAndWrite<kit::FileType::Dxf>)
