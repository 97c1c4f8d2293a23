/*
 * Passes a copy of the font code, since fon130_text_um may change it.
 */
#include "igesmodel/fon_str_um.h"

#include "igesmodel/fon_text.h"

int fon130_str_um(IGES_STRING* str) {
  if (!str) return 0;
  int font = str->font_code;
  str->char_anzl = fon130_text_um(str->string, font);
  return str->char_anzl;
}
