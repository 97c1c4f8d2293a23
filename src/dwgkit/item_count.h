// Entity counting of the drawing-kit adapter: three counters, all 0 when made.
#pragma once

#include <cstdint>

struct ItemCount {
  std::int32_t gelesen = 0;
  std::int32_t erzeugt = 0;
  std::int32_t fehler = 0;
  ItemCount() = default;
};
