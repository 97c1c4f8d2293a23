// Progress line of the QXL file: the percentage of finished rows, written as
// a statement when it changed and statements were written since the last one.
#pragma once

#include <cstdio>

struct SES_STATUS_LAUF {
  std::FILE* qxl = nullptr;   // the QXL file while it is open
  bool classic = false;       // classic mode writes no progress lines
  int letzt_prozent = -1;     // last percentage written
  long anweisungen = 0;       // statements written since the last progress line
};

extern SES_STATUS_LAUF SES_STATUS;

// 0; writes "show_status_percent (" percent ")" when due.
int ses905_write_status(int percent);
