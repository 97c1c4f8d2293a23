/*
 * Keeps the shared position record for messages, and rewrites path texts inside the caller's
 * buffer, where they can only shrink; a null text comes back as null.
 */
#include "igesmodel/sta_parm_indx.h"

#include <cstring>

#include "driver/globals.h"

void sta800_strt_parm_indx(int type, int number, char section) {
  SECT_MELD& s = SECT_MELD_STRC;
  s.wert = 0;
  switch (section) {
    case 'D':
      s.sect = "DIRECTORY";
      s.type = type;
      s.poin = number;
      break;
    case 'G':
      s.sect = "GLOBAL";
      s.type = 0;
      s.poin = 1;
      break;
    case 'P':
      s.sect = "PARAMETER";
      s.type = type;
      s.poin = number;
      break;
    default:
      s.sect = "NO";
      s.type = 0;
      s.poin = 0;
      break;
  }
}

void sta820_addi_parm_indx() { SECT_MELD_STRC.wert += 1; }

char* change_dosunix_path(char* t) {
  if (!t) return t;
  for (std::size_t i = 0; t[i]; ++i) {
    if (t[i] == '/') t[i] = '\\';
    // A pair at the very start stays, as in \\srv\dir. The moved length includes the terminating
    // NUL.
    if (t[i] == '\\' && t[i + 1] == '\\' && i != 0) std::memmove(t + i, t + i + 1, std::strlen(t + i + 1) + 1);
  }
  return t;
}

char* unescape_backslash(char* t) {
  if (!t) return t;
  // The index moves on after each removal, so four backslashes become two, not one.
  for (std::size_t i = 0; t[i]; ++i)
    if (t[i] == '\\' && t[i + 1] == '\\') std::memmove(t + i, t + i + 1, std::strlen(t + i + 1) + 1);
  return t;
}
