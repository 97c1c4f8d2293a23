// Date and time texts of protocols, IGES sections and DXF headers.
#include <cstdio>

#include "driver/scl.h"

namespace {
// Formats calendar times as local date and time texts. scl800 takes the time from scl802, which
// asks this replaceable clock when one is set and the system clock otherwise, and leaves the
// layout to scl805.
SclClock g_clock = nullptr;
}

void scl801_set_clock(SclClock clock) { g_clock = clock; }

std::time_t scl802_get_time() { return g_clock ? g_clock() : std::time(nullptr); }

std::string scl805_SYS_form_tim_dat(int form, std::time_t t) {
  std::tm tm {};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0: 124 gives the year 2024, and 24 in the short
  // forms.
  int y = tm.tm_year + 1900;
  int yy = y % 100;
  int mo = tm.tm_mon + 1;
  char buf[64];
  switch (form) {
    case 1:
      std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", tm.tm_mday, mo, yy);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "%02d.%02d.%d %02d:%02d:%02d", tm.tm_mday, mo, y, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
      break;
    case 4:
      std::snprintf(buf, sizeof buf, "%d%02d%02d.%02d%02d%02d", y, mo, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
      break;
    case 5:
      std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", tm.tm_mday, mo, y);
      break;
    default:
      std::snprintf(buf, sizeof buf, "%02d%02d%02d.%02d%02d%02d", yy, mo, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
      break;
  }
  return buf;
}

const char* scl800_SYS_get_tim_dat(int form, std::int32_t* seconds, double* fraction) {
  static std::string text;
  if (fraction) *fraction = 0.0;
  std::time_t t = scl802_get_time();
  if (seconds) *seconds = static_cast<std::int32_t>(t);
  // Form 0 leaves after the seconds and the fraction are filled in, and keeps the text of the
  // previous call.
  if (form == 0) return nullptr;
  text = scl805_SYS_form_tim_dat(form, t);
  return text.c_str();
}
