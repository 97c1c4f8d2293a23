#include "igesio/igs_layout.h"

#include <cstdio>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"

SECT_ZEIL SECT_ZEIL_STRC;
int IGES_ZEIL_ENDE = -1;

namespace {

bool g_schreib_fehler = false;

inline int zeichen(std::FILE* f) { return getc_unlocked(f); }
inline bool steuer(int c) { return (c >= 0 && c < 0x20) || c == 0x7f; }

// Steps 1 and 2: the 80 columns. False when not one character was read.
bool lies_spalten(char* buffer, int width, std::FILE* f) {
  int n = 0;
  bool nul = false;
  while (n < width) {
    int c = zeichen(f);
    if (c == EOF) break;
    if (c == 0) {
      nul = true;
      break;
    }
    buffer[n++] = steuer(c) ? ' ' : static_cast<char>(c);
  }
  if (n == 0 && !nul) return false;
  // A record cut short by the end of the file is blank-padded; one cut by
  // a NUL ends there (its length tells the section checks).
  std::memset(buffer + n, ' ', static_cast<std::size_t>(width - n));
  buffer[width] = '\n';
  buffer[width + 1] = '\0';
  if (nul) buffer[n] = '\0';
  return true;
}

void ueberspringe(std::FILE* f, int count) {
  for (int i = 0; i < count; ++i)
    if (zeichen(f) == EOF) return;
}

}  // namespace

char* scl500_STR_get_lin(char* buffer, int length, std::FILE* file) {
  const int width = length - 2;
  if (!file || width <= 0 || !lies_spalten(buffer, width, file)) return nullptr;
  if (IGES_ZEIL_ENDE >= 0) {
    ueberspringe(file, IGES_ZEIL_ENDE);
    return buffer;
  }
  // Learn the line end from the first record.
  int count = 0;
  int c;
  while ((c = zeichen(file)) != EOF && steuer(c)) ++count;
  if (c == EOF) {
    IGES_ZEIL_ENDE = count;
    return buffer;
  }
  std::ungetc(c, file);
  if (count <= 1) {
    IGES_ZEIL_ENDE = count;
    return buffer;
  }
  long p = std::ftell(file);
  char probe[512];
  IGES_ZEIL_ENDE = count;
  if (width + 2 <= static_cast<int>(sizeof probe) && lies_spalten(probe, width, file)) {
    ueberspringe(file, count);
    // The section letter of the next record tells how many of the control
    // characters belonged to it.
    for (int i = 72; count > 0 && i >= 0 && probe[i] != 'G' && probe[i] != 'S'; --i) {
      --count;
      --p;
    }
  }
  IGES_ZEIL_ENDE = count;
  if (p >= 0) std::fseek(file, p, SEEK_SET);
  return buffer;
}

int hvd950_ezge_sect_zeil_strc() {
  TrcScope trc("hvd950");
  SECT_ZEIL_STRC.init();
  std::FILE* f = DTEI_NAME_STRC.iges.fp;
  if (!f) return -1;
  const long merk = std::ftell(f);
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long groesse = std::ftell(f);
  char satz[IGES_SATZ_LAENGE];
  bool gelesen = false;
  long gefunden = -1;
  for (long off = 80; off <= 199; ++off) {
    if (off > groesse) break;  // files shorter than the search window
    if (std::fseek(f, groesse - off, SEEK_SET) != 0) break;
    if (!scl500_STR_get_lin(satz, IGES_SATZ_LAENGE, f)) break;
    gelesen = true;
    if (satz[0] == 'S' && satz[8] == 'G' && satz[16] == 'D' && satz[24] == 'P' && satz[72] == 'T') {
      gefunden = off;
      break;
    }
  }
  if (!gelesen || gefunden < 0) return -1;
  long s = 0, g = 0, d = 0, p = 0, t = 0;
  std::sscanf(satz, "S%ldG%ldD%ldP%ldT%ld", &s, &g, &d, &p, &t);
  auto zahl = [](long v) { return static_cast<std::int32_t>(v < 0 ? 0 : (v > 99999999 ? 99999999 : v)); };
  SECT_ZEIL_STRC.S = zahl(s);
  SECT_ZEIL_STRC.G = zahl(g);
  SECT_ZEIL_STRC.D = zahl(d);
  SECT_ZEIL_STRC.P = zahl(p);
  SECT_ZEIL_STRC.T = zahl(t);
  if (gefunden >= 83) mfa110_meld_warn("hvd950", 350, 2);
  std::fseek(f, merk, SEEK_SET);
  return 0;
}

int gte200_ezge_term_sect() {
  TrcScope trc("gte200");
  char satz[128];
  std::snprintf(satz, sizeof satz, "S%07dG%07dD%07dP%07d%-40sT      1\n", SECT_ZEIL_STRC.S, SECT_ZEIL_STRC.G,
                SECT_ZEIL_STRC.D - 1, SECT_ZEIL_STRC.WP - 1, " ");
  return igs020_schreib(DTEI_NAME_STRC.term.fp, satz, "gte200") ? 0 : -1;
}

void igs010_vorb_sect_zeil() {
  SECT_ZEIL_STRC.init();
  SECT_ZEIL_STRC.G = SECT_ZEIL_STRC.D = SECT_ZEIL_STRC.WP = 1;
  g_schreib_fehler = false;
}

void igs011_ende_sect_zeil() {
  SECT_ZEIL_STRC.P = SECT_ZEIL_STRC.WP - 1;
  SECT_ZEIL_STRC.D -= 1;
}

bool igs020_schreib(std::FILE* file, const char* text, const char* module) {
  if (file && std::fputs(text, file) >= 0) return true;
  if (!g_schreib_fehler) {
    g_schreib_fehler = true;
    mfa100_meld_fehl(module, 7103, 2);
  }
  return false;
}

bool igs021_schreib_fehler() { return g_schreib_fehler; }
void igs022_schreib_zuruecksetzen() { g_schreib_fehler = false; }
