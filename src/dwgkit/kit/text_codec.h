// Text of drawing files to and from the kit's internal form.
//
// The internal form is the program's single-byte Latin-1: each byte is the
// Latin-1 character of that code, and a character beyond Latin-1 is held as
// the escape "\U+xxxx" (four hexadecimal digits; a character beyond 0xFFFF
// as the escapes of its UTF-16 surrogate pair). Files of 2007 and later
// store UTF-8 (DXF) or UTF-16 (DWG); older ones store the drawing code page
// and the same escapes for what the code page lacks.
#pragma once

#include <string>
#include <string_view>

#include "kit/release.h"

namespace kit {

// The code pages whose characters the writers know. Any other code page a
// drawing names ($DWGCODEPAGE) is written as ASCII with escapes for the
// rest, which every reader decodes the same whatever the code page.
enum class CodePage { Ansi1252, AsciiOnly };
// The code page of a $DWGCODEPAGE value ("ANSI_1252", any case; empty
// counts as ANSI_1252, the code page the readers take older files in).
CodePage codePageOf(std::string_view dwgCodePage);

// File text to the internal form: UTF-8 is decoded when utf8 is set, else
// the text is taken in the ANSI code page 1252; "\U+00xx" escapes become
// their byte; characters beyond Latin-1 stay (or become) escapes so that
// nothing is lost.
std::string decodeText(std::string_view raw, bool utf8);
// UTF-16 text (DWG of 2007 and later) to the internal form; an unpaired
// surrogate is kept as its escape.
std::string decodeTextUtf16(std::u16string_view raw);

// The internal form to the text of a release. From 2007 on: UTF-8, every
// escape turned back into its character. Before: the character in the
// code page when the code page has it, else its escape. Escapes of control
// characters and unpaired surrogates, a backslash that starts no escape
// and an escape cut short stay as they stand; line breaks, which no group
// value may hold, become blanks.
std::string encodeText(std::string_view text, Release r, CodePage cp = CodePage::Ansi1252);
// The internal form to UTF-16 (DWG of 2007 and later), escapes turned
// back into their characters as for UTF-8; line breaks are kept.
std::u16string encodeTextUtf16(std::string_view text);

}  // namespace kit
