// The names of table records (layers, line types, styles, blocks, ...) as
// a release can hold them. Releases before 2000 take at most 31 characters
// of upper case letters, digits, "$", "-" and "_"; later ones any
// character, at most 255.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/release.h"

namespace kit {

// A name as the release holds it. Before 2000: letters in upper case (the
// Latin-1 ones too), any other character that the release does not allow
// as "_" (characters beyond ASCII stay: the national letters of the code
// page, and the escapes of the internal form, each one character); a
// leading "*" of an anonymous or layout block stays. Every release: cut to
// its length, never inside an escape.
std::string nameForRelease(std::string_view name, Release r);

// The names of one table as the release writes them, in the same order:
// each as nameForRelease gives it; a name that had to change and then
// meets another name of the table is made unique with a number ("~1";
// before 2000, whose names take no "~", "_1").
std::vector<std::string> namesForRelease(const std::vector<std::string>& names, Release r);

}  // namespace kit
