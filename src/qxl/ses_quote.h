// The one way a text from the exchange file gets between double quotes in
// the QXL file (names of views, groups, layers, subfigures, fonts, labels,
// symbol fields, units): a double quote and a backslash are escaped, control
// characters, "$" and codes from 127 on become "@" and their code, so that no
// input can end the string or add a statement. Plain names stay as they are.
#pragma once

#include <string>
#include <string_view>

// The escaped text without the quotes.
std::string qxl_text(std::string_view text);
// The escaped text between double quotes.
std::string qxl_quoted(std::string_view text);
