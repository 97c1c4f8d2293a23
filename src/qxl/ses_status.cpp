#include "qxl/ses_status.h"

SES_STATUS_LAUF SES_STATUS;

int ses905_write_status(int percent) {
  if (SES_STATUS.classic || percent == SES_STATUS.letzt_prozent) return 0;
  if (SES_STATUS.anweisungen > 0 && SES_STATUS.qxl) {
    std::fprintf(SES_STATUS.qxl, "show_status_percent (%d)\n", percent);
    SES_STATUS.letzt_prozent = percent;
    SES_STATUS.anweisungen = 0;
  }
  return 0;
}
