// The text of a chain of dimension-text pieces.
#include <algorithm>
#include <string>

#include "igesmodel/fon_str_um.h"
#include "qxl/dimension_text_piece.h"
#include "unixtext/unix_string.h"

namespace {
// Characters of a piece that take part in the chain text.
constexpr int kPieceChars = 23;
}  // namespace

String_info::operator String() const {
  std::string chain;
  for (const String_info* piece = this; piece; piece = piece->next) {
    const IGES_STRING* s = piece->string;
    if (!s) continue;
    // A temporary view of the first characters, so that the note's string
    // keeps its text and count.
    IGES_STRING view;
    view.font_code = s->font_code;
    const int count = std::min(s->char_anzl, kPieceChars);
    if (count > 0) view.string = s->string.substr(0, static_cast<std::size_t>(count));
    view.char_anzl = count > 0 ? static_cast<int>(view.string.size()) : 0;
    fon130_str_um(&view);
    if (view.string.find_first_not_of(' ') == std::string::npos) continue;
    chain += view.string;
  }
  return String(std::move(chain));
}
