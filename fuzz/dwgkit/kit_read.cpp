// Fuzz harness: the drawing kit's read from memory (ASCII and binary DXF,
// told apart by the contents), then the drawing written again as DXF, as
// the inbound and outbound roads use it.
#include <cstdint>

#include "fuzz_entry.h"
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace {

void init() {
  kit::startUp();
}

int one(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<kit::Database> db;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  if (!kit::readData(in, db) || !db) return 0;
  std::string out;
  kit::writeData(*db, kit::FileType::Dxf, db->release, out);
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("kit_read", init, one)
