// Kit start-up while no drawing kit is linked in: reading and writing through
// the kit cannot start, so every kit direction ends with the kit error.
#include "dwgkit/dwg_kit_init.h"

#include "driver/cmd_line.h"

namespace {
constexpr int kKitUnavailable = -2;

// The kit's start-up values of the output type and release (DWG 2000).
struct KitOutputDefaults {
  KitOutputDefaults() {
    set_dwg_output_type(0);
    set_dwg_output_version(23);
  }
};
const KitOutputDefaults g_kit_output_defaults;
}  // namespace

namespace DwgIn {
int init(const char* programPath) { return programPath ? kKitUnavailable : -1; }
}  // namespace DwgIn

namespace DwgOut {
int init(const char*) { return kKitUnavailable; }
}  // namespace DwgOut
