// qimMsg: the keyed message catalogue of the kit adapter's utility library.
// A message is composed in one bounded buffer (qimMsgStream), its texts are
// looked up by key in a catalogue file with a built-in English default, and
// it is ended by one flush with a level: 0 note, 1 warning, 2 application
// error, 3 program error, 4 fatal error, 5 continuation of the previous
// message, 6 raw output (no header, no threshold). The default sink prints
// a level header and the text on the standard error stream.
#pragma once

#include <ostream>

class qimString;

// The sink that receives every flushed message: (level, text).
using qimMsgSinkFn = void (*)(int level, const char* text);

// The message buffer holds 512 bytes including the closing line end and NUL;
// a longer message is cut.
constexpr int kQimMsgBufferSize = 512;

// Loads the catalogue file; 0, or the system error number (then a warning is
// reported and the built-in texts stay in use).
int qimMsgLoadFile(const char* path);
// The catalogue text of the key, else the default; valid until the next load.
const char* qimMsgText(const char* key, const char* default_text);
// The message buffer: texts and numbers are appended by stream output.
std::ostream& qimMsgStream();
void qimMsgFlush(int level);
void qimMsgRewind();
void qimMsgFlushRaw();
const char* qimMsgBufferText();
void qimMsgListAll();
void qimMsgSetLevel(int level);
void qimMsgDefaultSink(int level, const char* text);
// Replaces the sink (null restores the default sink).
void qimMsgSetSink(qimMsgSinkFn sink);
int qimMsgCommand(int count, const char* const* arguments);
// Handler of the parameter-file keyword "qimmsgcmd"; always 1 (handled).
int qimmsgcmd(const char* keyword, int count, const qimString* arguments);
// Drops the catalogue, empties the buffer and restores threshold, levels
// and sink to their start values.
void qimMsgReset();
