// The text of a chain of dimension-text pieces as a value string.
#include "qxl/dimension_text_piece.h"
#include "unixtext/unix_string.h"

String_info::operator String() const { return String(chain_text()); }
