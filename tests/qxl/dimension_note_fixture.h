// Notes of dimension tests: strings with text, height and base point; each
// string's box is two units wide per character.
#pragma once

#include <string>
#include <vector>

#include "igesmodel/igs_strc_ent.h"

namespace dimtest {

struct Str {
  std::string text;
  double height;
  double x = 0, y = 0;
};

inline IGES_TEXT note_of(const std::vector<Str>& strings) {
  IGES_TEXT note;
  for (const Str& s : strings) {
    note.add_string(s.text.c_str(), nullptr, PUNKT(s.x, s.y, 0), s.height, 0.0, 0.0, 1.0, 0);
    note.strings.back().rahm_dick = 2.0 * static_cast<double>(s.text.size());
  }
  return note;
}

}  // namespace dimtest
