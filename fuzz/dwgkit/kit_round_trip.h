// The drawing kit's read of bytes from memory, then the drawing written
// again as the given file type of its release: the body of the kit's fuzz
// harnesses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace fuzzkit {

inline void init() { kit::startUp(); }

template <kit::FileType type>
int readAndWrite(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<kit::Database> db;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  if (!kit::readData(in, db) || !db) return 0;
  std::string out;
  kit::writeData(*db, type, db->release, out);
  return 0;
}

}  // namespace fuzzkit
