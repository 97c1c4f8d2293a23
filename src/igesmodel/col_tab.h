// One colour-table entry: number, red, green, blue (16 bits each) and an
// owned name. Only red, green and blue take part in colour comparisons.
#pragma once

#include <cstdint>
#include <string>

struct COL_TAB {
  std::int16_t numm = 0, red = 0, green = 0, blue = 0;
  std::string name;

  void init();
  void reset() { init(); }
  void copy(const COL_TAB* src) { *this = *src; }
  // "%d %d %d %d %s" (name at most 131 characters); returns 0.
  int read(const char* text);
};
