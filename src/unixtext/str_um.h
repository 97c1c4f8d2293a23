// Character conversion of a plain C string (older Unix build).
#pragma once

// Converts `text` in place with the character conversion of a note string
// (fon130_str_um); the text only shrinks. A null text is left alone.
void str_um(char* text);
