#include "unixtext/str_um.h"

#include <algorithm>
#include <cstring>

#include "igesmodel/fon_str_um.h"

void str_um(char* text) {
  if (!text) return;
  IGES_STRING tmp;
  tmp.string = text;
  tmp.char_anzl = static_cast<int>(tmp.string.size());
  fon130_str_um(&tmp);
  // The conversion never lengthens a text; the copy stays within it anyway.
  const std::size_t n = std::min(tmp.string.size(), std::strlen(text));
  std::memcpy(text, tmp.string.data(), n);
  text[n] = '\0';
}
