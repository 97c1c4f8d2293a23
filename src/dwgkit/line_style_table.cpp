#include "dwgkit/line_style_table.h"

#include <algorithm>
#include <strings.h>

int LineStyleTable::add(int number, const char* name, const char* pattern, int count, const double* lengths,
                        double scale) {
  const int i = append();
  LineStyleEntry& e = (*this)[i];
  e.number = number;
  if (name) e.name = name;
  if (pattern) e.pattern = pattern;
  if (count != 0) {
    e.dash_anzl = std::clamp(count, 0, LineStyleEntry::kMaxDashes);
    if (lengths)
      for (int k = 0; k < e.dash_anzl; ++k) e.dash[k] = lengths[k];
  }
  e.scale = scale;
  return i;
}

int LineStyleTable::addDefault() {
  const double dashes[2] = {10.0, 10.0};
  return add(0, "DEFAULT", kDefaultLinePattern, 2, dashes, 0.0);
}

int LineStyleTable::findNumber(int number) {
  for (int i = 0; i < count(); ++i)
    if ((*this)[i].number == number) return i;
  if (number == 0) return addDefault();
  return findNumber(0);
}

int LineStyleTable::findName(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < count(); ++i)
    if (::strcasecmp((*this)[i].name.c_str(), name) == 0) return i;
  return -1;
}

int LineStyleTable::classifyPattern(int i) {
  LineStyleEntry& e = (*this)[i];
  const double d0 = e.dash[0], d1 = e.dash[1], length = e.scale;
  int kind = 1;
  if (e.dash_anzl == 2) {
    if (d1 < d0 && length - d0 < 0.001) kind = 1;
    else if (d0 > 0.0 && d1 > 0.0 && d0 + d1 == length) kind = 1;
    else if (d1 < d0) kind = 2;
    else kind = 5;
  } else if (e.dash_anzl == 4) {
    kind = 3;
  } else if (e.dash_anzl == 6) {
    kind = 4;
  }
  e.kind = e.number = kind;
  return kind;
}
