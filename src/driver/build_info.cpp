/*
 * Holds the product, version and date texts and fills two of them during static initialisation:
 * g_build_identity puts the platform tag into SYST_NAME and the compile date into VERS_DATE, so
 * initialisers in other source files may still meet "(unknown)" and an empty date.
 */
#include "driver/build_info.h"

#include <cstdio>
#include <cstring>

char SYST_NAME[SYST_NAME_LAENGE + 1] = "Data Translator (unknown)                     ";
const char* const PROZ_VERS = "2015.2";
char VERS_DATE[20] = "";

const char* buildtime_from(const char* compile_date, char* buffer, int size) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char name[16] = "";
  int day = 0, year = 0;
  // %d skips blanks, so the padded "Feb  2 2016" gives 02.02.2016; a null date leaves the fields
  // at zero and gives 00.00.00.
  std::sscanf(compile_date ? compile_date : "", "%15s%d%d", name, &day, &year);
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(name, months[i]) == 0) month = i + 1;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%.2d.%.2d.%.2d", day, month, year);
  return buffer;
}

const char* buildtime() {
  static char buffer[20];
  std::memset(buffer, ' ', sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  return buildtime_from(__DATE__, buffer, sizeof buffer);
}

const char* build_target() {
  static char tag[16];
  std::snprintf(tag, sizeof tag, "%s", "(LINUX)");
  return tag;
}

namespace {
// Completes SYST_NAME and VERS_DATE before main runs.
struct BuildIdentity {
  BuildIdentity() {
    char* unknown = std::strstr(SYST_NAME, "(unknown)");
    if (unknown) {
      // Bytes left from the bracket on, NUL included: 47 - 16 = 31.
      std::size_t room = sizeof SYST_NAME - static_cast<std::size_t>(unknown - SYST_NAME);
      std::snprintf(unknown, room, "%s", build_target());
    }
    std::snprintf(VERS_DATE, sizeof VERS_DATE, "%s", buildtime());
  }
};
const BuildIdentity g_build_identity;
}  // namespace
