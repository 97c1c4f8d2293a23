// Character-set and font tables: which font holds a character, which
// character an IGES text-font code draws. Read lazily from the assignment
// files of the direction and kept for the run.
#pragma once

#include <array>

inline constexpr int FONT_CODE_MIN = 32;   // first font code with a table entry
inline constexpr int FONT_CODE_MAX = 254;  // last one
inline constexpr int FONT_TABL_ANZ = FONT_CODE_MAX - FONT_CODE_MIN + 1;  // 223

// The run-wide font state. The legacy global names below are references into
// the one instance `FONT_STATE`.
struct FONT_LAUF {
  std::array<int, 256> zchn_font{};             // ZCHN_FONT_TABL
  std::array<int, FONT_TABL_ANZ> font_1001{};   // FONT_1001_TABL
  std::array<int, FONT_TABL_ANZ> font_1002{};   // FONT_1002_TABL
  std::array<int, FONT_TABL_ANZ> font_1003{};   // FONT_1003_TABL
  std::array<int, FONT_TABL_ANZ> font_zchn{};   // FONT_ZCHN_TABL
  int font_zchn_numm = 0;                       // FONT_ZCHN_NUMM
  int zchn_tabl_offn = 1;                       // ZCHN_TABL_OFFN
  int font_eins_fehl = 0;                       // FONT_EINS_FEHL

  void reset();
};

extern FONT_LAUF FONT_STATE;

inline std::array<int, 256>& ZCHN_FONT_TABL = FONT_STATE.zchn_font;
inline std::array<int, FONT_TABL_ANZ>& FONT_1001_TABL = FONT_STATE.font_1001;
inline std::array<int, FONT_TABL_ANZ>& FONT_1002_TABL = FONT_STATE.font_1002;
inline std::array<int, FONT_TABL_ANZ>& FONT_1003_TABL = FONT_STATE.font_1003;
inline std::array<int, FONT_TABL_ANZ>& FONT_ZCHN_TABL = FONT_STATE.font_zchn;
inline int& FONT_ZCHN_NUMM = FONT_STATE.font_zchn_numm;
inline int& ZCHN_TABL_OFFN = FONT_STATE.zchn_tabl_offn;
inline int& FONT_EINS_FEHL = FONT_STATE.font_eins_fehl;

// Start of the program: clears the first entry of every table, no font
// table held, font 1 not yet missing, character set still to be read.
void dosinit_globals_font();
// End of the program: the tables are fixed-size, nothing to free.
void dosfree_globals_font();

// Ä Ö Ü ß ä ö ü in Latin-1.
bool is_german_umlaut(int c);

// Reads table n (0 the character set, 1, 1001-1003 or any other font number)
// from the direction's assignment directory (DTEI_NAME_STRC.zuor_verz). In a
// run through the drawing kit (TOOLKIT_MODE) every file fills the one kit
// table ZCHN_FONT_TABL. 0 read, -1 not opened (warning 150 with the
// path, except for font 1, whose absence is remembered silently).
int fon140_readtab(int n);

// The table of a symbol font 1001-1003, or null.
std::array<int, FONT_TABL_ANZ>* fon141_symb_tabl(int n);
