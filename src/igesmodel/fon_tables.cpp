/*
 * Holds the font tables and fills them from text files of number pairs. fon140_readtab picks the
 * file by table number and run mode, then stores each usable line in the character set, a symbol
 * font table or the one table shared by the other fonts. FONT_ZCHN_NUMM tells which font that
 * shared table holds.
 */
#include "igesmodel/fon_tables.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"

FONT_LAUF FONT_STATE;

namespace {
constexpr int MODE_DXF_DWG = MODE_DXF | MODE_DWG;

// Two leading integers "%d,%d", blanks allowed before each number.
bool two_numbers(const std::string& line, int& first, int& second) {
  return std::sscanf(line.c_str(), " %d , %d", &first, &second) == 2;
}
}  // namespace

void FONT_LAUF::reset() {
  // Entry 0 being 0 marks a symbol font table as not loaded, so clearing it is enough to have the
  // file read again.
  zchn_font[0] = 0;
  font_1001[0] = 0;
  font_1002[0] = 0;
  font_1003[0] = 0;
  font_zchn[0] = 0;
  font_zchn_numm = 0;
  font_eins_fehl = 0;
  zchn_tabl_offn = 1;
}

void dosinit_globals_font() { FONT_STATE.reset(); }

void dosfree_globals_font() {}

bool is_german_umlaut(int c) {
  // Brings a signed char into range: -28 becomes 228.
  c &= 0xFF;
  return c == 196 || c == 214 || c == 220 || c == 223 || c == 228 || c == 246 || c == 252;
}

std::array<int, FONT_TABL_ANZ>* fon141_symb_tabl(int n) {
  switch (n) {
    case 1001: return &FONT_1001_TABL;
    case 1002: return &FONT_1002_TABL;
    case 1003: return &FONT_1003_TABL;
    default: return nullptr;
  }
}

int fon140_readtab(int n) {
  TrcScope trc("fon140");
  // A missing font 1 is looked for once: texts ask for it character by character.
  if (n == 1 && FONT_EINS_FEHL) return -1;
  const int merk_numm = FONT_ZCHN_NUMM;
  const std::string& dir = DTEI_NAME_STRC.zuor_verz;
  std::string path;
  if (n == 0) {
    path = dir + "charset.cfg";
  } else if (fon141_symb_tabl(n)) {
    path = dir + "font" + std::to_string(n) + ".cfg";
  } else {
    if (n == 1 && (SYST_MODE & MODE_DXF_DWG))
      path = dir + "font.cfg";
    else
      path = dir + "font" + std::to_string(n) + ".cfg";
    FONT_ZCHN_NUMM = n;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (n == 1) {
      FONT_EINS_FEHL = 1;
    } else {
      FEHL_MELD_STRC.text = path;
      mfa110_meld_warn("fon140", 150, 1);
      FEHL_MELD_STRC.clear();
    }
    // Nothing was read, so the shared table still holds the earlier font and its number must come
    // back.
    FONT_ZCHN_NUMM = merk_numm;
    return -1;
  }

  std::array<int, FONT_TABL_ANZ>* font = nullptr;
  if (n != 0) font = fon141_symb_tabl(n) ? fon141_symb_tabl(n) : &FONT_ZCHN_TABL;
  const bool outbound = (SYST_MODE & MODE_OUTBOUND) != 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '/') continue;
    int first = 0, second = 0;
    if (!two_numbers(line, first, second)) continue;
    if (first < 0 || first > 255) continue;
    // The kit table is filled in the direction of the run: from a line "65,97" outbound sets entry
    // 65 to 97, inbound entry 97 to 65. In an ordinary font table the same line sets index 65 - 32
    // = 33 to 97.
    if (TOOLKIT_MODE) {
      if (outbound) {
        ZCHN_FONT_TABL[first] = second;
      } else if (second >= 0 && second <= 255) {
        ZCHN_FONT_TABL[second] = first;
      }
    } else if (n == 0) {
      ZCHN_FONT_TABL[first] = second;
    } else if (first >= FONT_CODE_MIN && first <= FONT_CODE_MAX) {
      (*font)[first - FONT_CODE_MIN] = second;
    }
  }
  return 0;
}
