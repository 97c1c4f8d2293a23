#include "driver/cmd_line.h"
#include "driver/stt_exit.h"

int main(int argc, char** argv) {
  bool end_at_once = false;
  int code = trelvin_main(argc, argv, end_at_once);
  // After a translation (or a failed kit start) the process ends at once.
  if (end_at_once) stt_end_at_once(code);
  return code;
}
