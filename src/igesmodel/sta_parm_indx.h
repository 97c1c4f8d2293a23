// The parameter index: which section, entity and parameter the reader is
// at, for the location line of the messages (SECT_MELD_STRC).
#pragma once

// Starts counting: 'D' directory entry and 'P' parameters of (type, pointer),
// 'G' the Global section, any other letter leaves the sections ("NO").
void sta800_strt_parm_indx(int type, int number, char section);
// Counts one more field or parameter.
void sta820_addi_parm_indx();

// Path texts, in place: slashes become backslashes and a doubled backslash
// after the first character shrinks to one; and every pair of backslashes
// becomes one.
char* change_dosunix_path(char* text);
char* unescape_backslash(char* text);
