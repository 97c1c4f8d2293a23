// The end of the process after a translation: every open file is flushed and
// closed, then the process ends at once with the exit code, without
// destroying the global objects.
#pragma once

// A subsystem that keeps a file of its own (not in DTEI_NAME_STRC) registers
// a function that flushes and closes it.
using SttDateiSchliesser = void (*)();
void stt_register_file_closer(SttDateiSchliesser closer);
// Runs the registered closers and closes the files of DTEI_NAME_STRC.
void stt_close_all_files();
[[noreturn]] void stt_end_at_once(int code);
