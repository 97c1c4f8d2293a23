// Fuzz harness: the drawing kit's read of DWG bytes from memory (R13 to
// 2018 containers, header, classes, object map and objects), then the
// drawing written again as DWG of its release, as the outbound road does.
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
  kit::writeData(*db, kit::FileType::Dwg, db->release, out);
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("dwg_read", init, one)
