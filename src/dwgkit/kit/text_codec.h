// Text of drawing files to and from the program's single-byte Latin-1:
// UTF-8 of 2007 and later, the drawing code page of older releases, and the
// "\U+xxxx" escapes either may hold.
#pragma once

#include <string>
#include <string_view>

#include "kit/release.h"

namespace kit {

// File text to Latin-1: UTF-8 is decoded when utf8 is set, else the text
// is taken in the ANSI code page 1252; "\U+00xx" escapes become their byte;
// characters beyond Latin-1 stay (or become) "\U+xxxx" escapes so that
// nothing is lost.
std::string decodeText(std::string_view raw, bool utf8);
// Latin-1 to the text of a release: UTF-8 from 2007 on; before, bytes that
// the ANSI code page does not share with Latin-1 (0x80..0x9F) become
// escapes. Line breaks, which no group value may hold, become blanks.
std::string encodeText(std::string_view latin1, Release r);

}  // namespace kit
