/*
 * Selects the output of a run, where an installed one overrides the mode word, and writes status
 * bytes as digits.
 */
#include "outbound/dpe_ausgabe.h"

#include "driver/globals.h"

namespace {
DPE_AUSGABE* g_installiert = nullptr;
}

DPE_AUSGABE& dpe010_ausgabe() {
  if (g_installiert) return *g_installiert;
  if (SYST_MODE & (0x4000 | 0x8000)) return dpe030_dxf12_ausgabe();
  return dpe020_iges_ausgabe();
}

// Only the pointer is kept, so the output must outlive its installation.
void dpe011_setz_ausgabe(DPE_AUSGABE* ausgabe) { g_installiert = ausgabe; }

void dpe850_ezge_stat_flag(const STATUS* s, char* text) {
  const int wert[4] = {s->blank, s->subordinate, s->use, s->hierarchy};
  constexpr int grenze[4] = {1, 3, 5, 2};
  // Values 1, 3, 0, 2 give "01030002".
  for (int i = 0; i < 4; ++i) {
    text[2 * i] = '0';
    text[2 * i + 1] = static_cast<char>('0' + (wert[i] >= 0 && wert[i] <= grenze[i] ? wert[i] : 0));
  }
}
