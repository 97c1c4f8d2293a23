/*
 * Resets a colour entry or fills it from a text line; read resets first, so whatever the line does
 * not supply stays 0 or empty.
 */
#include "igesmodel/col_tab.h"

#include <cstdio>

void COL_TAB::init() {
  numm = red = green = blue = 0;
  name.clear();
}

int COL_TAB::read(const char* text) {
  reset();
  if (!text) return 0;
  int n = 0, r = 0, g = 0, b = 0;
  char word[132] = {};
  const int got = std::sscanf(text, "%d %d %d %d %131s", &n, &r, &g, &b, word);
  if (got >= 1) numm = static_cast<std::int16_t>(n);
  if (got >= 2) red = static_cast<std::int16_t>(r);
  if (got >= 3) green = static_cast<std::int16_t>(g);
  if (got >= 4) blue = static_cast<std::int16_t>(b);
  if (got >= 5) name = word;
  return 0;
}
