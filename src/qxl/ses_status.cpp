#include "qxl/ses_status.h"

#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"

int ses905_write_status(int percent) {
  // Rows added while the drawing is converted (dimension parts, block
  // contents) lower the share of finished rows: the display never goes back.
  if (ses_classic() || percent <= last_prozent) return 0;
  if (qxl_statement_written > 0) glob_qxl << "show_status_percent (" << percent << ")\n";
  last_prozent = percent;
  qxl_statement_written = 0;
  return 0;
}
