// Messages of the kit adapter: built from catalogue texts (key and built-in
// English default) and values in the catalogue's message stream, then
// flushed with a level.
#pragma once

#include <ostream>

#include "driver/qim_msg.h"

enum DwgMsgLevel : int { kMsgNote = 0, kMsgWarning = 1, kMsgError = 2, kMsgProgram = 3, kMsgFatal = 4, kMsgMore = 5 };

// Appends the catalogue text of the key (else the default) to the message
// being built; further values follow with <<.
inline std::ostream& dwgMsg(const char* key, const char* defaultText) {
  return qimMsgStream() << qimMsgText(key, defaultText);
}

inline void dwgMsgFlush(DwgMsgLevel level) { qimMsgFlush(level); }
