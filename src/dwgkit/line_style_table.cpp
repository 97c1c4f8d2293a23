/*
 * Keeps line styles in a growable array with two hash indexes, by number and by upper-cased name,
 * that hold array positions. Entries are appended through add, which updates both indexes; a
 * lookup by number may itself append the default entry. Reclassifying an entry changes its number,
 * so the number index is repaired there.
 */
#include "dwgkit/line_style_table.h"

#include <algorithm>

namespace {
std::string upper(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

int LineStyleTable::add(int number, const char* name, const char* pattern, int count, const double* lengths,
                        double scale) {
  const int i = append();
  LineStyleEntry& e = (*this)[i];
  e.number = number;
  if (name) e.name = name;
  if (pattern) e.pattern = pattern;
  // With a count of 0 the dash fields keep what append gave them.
  if (count != 0) {
    e.dash_anzl = std::clamp(count, 0, LineStyleEntry::kMaxDashes);
    if (lengths)
      for (int k = 0; k < e.dash_anzl; ++k) e.dash[k] = lengths[k];
  }
  e.scale = scale;
  // emplace leaves an existing key alone, so the first entry of a number or name stays the one
  // found.
  byNumber_.emplace(number, i);
  byName_.emplace(upper(e.name.c_str()), i);
  return i;
}

int LineStyleTable::addDefault() {
  const double dashes[2] = {10.0, 10.0};
  return add(0, "DEFAULT", kDefaultLinePattern, 2, dashes, 0.0);
}

int LineStyleTable::findNumber(int number) {
  if (auto it = byNumber_.find(number); it != byNumber_.end()) return it->second;
  if (number == 0) return addDefault();
  // Recurses once at most, since number 0 is either found or added.
  return findNumber(0);
}

int LineStyleTable::findName(const char* name) const {
  if (!name) return -1;
  auto it = byName_.find(upper(name));
  return it == byName_.end() ? -1 : it->second;
}

void LineStyleTable::clear() {
  GrowArray<LineStyleEntry>::clear();
  byNumber_.clear();
  byName_.clear();
}

int LineStyleTable::classifyPattern(int i) {
  LineStyleEntry& e = (*this)[i];
  const double d0 = e.dash[0], d1 = e.dash[1], length = e.scale;
  int kind = 1;
  if (e.dash_anzl == 2) {
    // Dashes 10 and 5 with length 15 give kind 1, 10 and -5 give kind 2. The default entry, 10 and
    // 10 with scale 0, gives kind 5.
    if (d1 < d0 && length - d0 < 0.001) kind = 1;
    else if (d0 > 0.0 && d1 > 0.0 && d0 + d1 == length) kind = 1;
    else if (d1 < d0) kind = 2;
    else kind = 5;
  } else if (e.dash_anzl == 4) {
    kind = 3;
  } else if (e.dash_anzl == 6) {
    kind = 4;
  }
  const int old = e.number;
  e.kind = e.number = kind;
  // The number index follows: the old number's first entry may now be a
  // later one, and this entry may come first for its new number.
  if (auto it = byNumber_.find(old); it != byNumber_.end() && it->second == i) {
    byNumber_.erase(it);
    for (int k = i + 1; k < count(); ++k)
      if ((*this)[k].number == old) {
        byNumber_.emplace(old, k);
        break;
      }
  }
  auto [it, added] = byNumber_.emplace(kind, i);
  if (!added && it->second > i) it->second = i;
  return kind;
}
