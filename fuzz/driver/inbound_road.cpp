// Fuzz harness: an IGES file (-igesin -plus) or a DXF release 12 file
// (-dxf12in) through the whole inbound road into a QXL file: reading, the
// entity table, the conversion with its subfigures, blocks and groups, and
// the QXL writer. An input of odd length places its subfigures and blocks
// as symbols, one of even length dissolves them.
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/road_run.h"
#include "fuzz_entry.h"
#include "fuzz_support.h"

namespace {

// A DXF file begins with a group code line, "0" before its first SECTION.
bool looks_like_dxf(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && text[start] == '0' && text.substr(0, 200).find("SECTION") != std::string_view::npos;
}

void init() {}

int one(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool dxf = looks_like_dxf(text);
  const bool placed = size % 2 == 1;
  const char* name = dxf ? "in.dxf" : "in.igs";
  fuzzsupport::write_input(name, data, size);
  if (dxf)
    fuzzsupport::run_road({"-dxf12in"}, name, "out.qxl", placed ? "DX_USER neu\n" : "");
  else
    fuzzsupport::run_road({"-igesin", "-plus"}, name, "out.qxl", placed ? "I_USER neu\n" : "");
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("inbound_road", init, one)
