// A text of the dimension record as a QXL string literal: between double
// quotes, escaped by the QXL string rules (fon150_str_erw), so that no text
// of the input can end the string or add a statement. Absent: "".
#pragma once

#include <optional>
#include <string>

#include "igesmodel/fon_text.h"

inline std::string qxl_quoted(const std::string& text) { return '"' + fon150_str_erw(text) + '"'; }
inline std::string qxl_quoted(const std::optional<std::string>& text) {
  return text ? qxl_quoted(*text) : std::string("\"\"");
}
