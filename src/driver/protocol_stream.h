// The protocol file's stream. Messages, the header, the copy of the
// configuration and the statistics all write the protocol through one stdio
// stream that keeps nothing itself: its bytes gather in a buffer this module
// holds, written out with write(2) when it is full and when the stream is
// closed. A trap handler writes out what the buffer holds before its own
// report, so that the file keeps the order of the run.
#pragma once

#include <cstdio>

// Opens the named file for writing, created or emptied like fopen "w";
// null (errno set) when it cannot be opened. fclose writes out what is held
// and fails (EOF) when any write of the stream failed (a full disk).
std::FILE* protocol_stream_open(const char* name);

// For a trap handler, with only the calls a signal handler may make: writes
// out what `stream` holds when it is the protocol stream, and gives the
// descriptor the trap report goes to (of another stream: its descriptor,
// its stdio buffer unwritten); -1 for a null stream.
int protocol_stream_write_out_at_trap(std::FILE* stream);
