/*
 * Closers run in the order they were registered, before DTEI_NAME_STRC closes its own files;
 * fflush(nullptr) then covers remaining output streams, since std::_Exit need not flush them.
 */
#include "driver/stt_exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/globals.h"

namespace {
std::vector<SttDateiSchliesser>& closers() {
  static std::vector<SttDateiSchliesser> list;
  return list;
}
}  // namespace

void stt_register_file_closer(SttDateiSchliesser closer) {
  if (closer) closers().push_back(closer);
}

void stt_close_all_files() {
  for (SttDateiSchliesser c : closers()) c();
  DTEI_NAME_STRC.close_all();
  std::fflush(nullptr);
}

void stt_end_at_once(int code) {
  stt_close_all_files();
  std::_Exit(code);
}
