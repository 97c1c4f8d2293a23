#include <cstdio>
#include <cstdlib>

#include "driver/cmd_line.h"
#include "driver/globals.h"

int main(int argc, char** argv) {
  bool end_at_once = false;
  int code = trelvin_main(argc, argv, end_at_once);
  if (end_at_once) {
    // After a translation the process ends at once, without destroying the
    // global objects; every file is flushed and closed first.
    DTEI_NAME_STRC.close_all();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
