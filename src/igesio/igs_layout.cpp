#include "igesio/igs_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"

SECT_ZEIL SECT_ZEIL_STRC;
int IGES_ZEIL_ENDE = -1;

namespace {

bool g_schreib_fehler = false;
// Columns beyond 80 that are not blank are reported once per file.
bool g_ueberlang_gemeldet = false;
// Bytes of the file the last record took, -1 when not known.
long g_satz_bytes = -1;

inline int zeichen(std::FILE* f) { return getc_unlocked(f); }
inline bool steuer(int c) { return (c >= 0 && c < 0x20) || c == 0x7f; }
inline bool zeilen_ende(int c) { return c == '\n' || c == '\r'; }

// Pads the record to its width and closes it with '\n' and NUL; a record
// cut by a NUL ends there (its length tells the section checks).
void schliesse(char* buffer, int n, int width, bool nul) {
  std::memset(buffer + n, ' ', static_cast<std::size_t>(width - n));
  buffer[width] = '\n';
  buffer[width + 1] = '\0';
  if (nul) buffer[n] = '\0';
}

// Control characters of the first n characters as blanks.
void steuer_als_blanks(char* buffer, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (steuer(static_cast<unsigned char>(buffer[i]))) buffer[i] = ' ';
}

// Records that follow each other without line ends: `width` characters,
// read as one block. A NUL ends the record; what follows it is left for
// the next one.
bool lies_strom(char* buffer, int width, std::FILE* f) {
  const std::size_t n = fread_unlocked(buffer, 1, static_cast<std::size_t>(width), f);
  const char* nul = static_cast<const char*>(std::memchr(buffer, 0, n));
  const std::size_t genutzt = nul ? static_cast<std::size_t>(nul - buffer) : n;
  if (nul) std::fseek(f, static_cast<long>(genutzt + 1) - static_cast<long>(n), SEEK_CUR);
  if (genutzt == 0 && !nul) return false;
  steuer_als_blanks(buffer, genutzt);
  schliesse(buffer, static_cast<int>(genutzt), width, nul != nullptr);
  return true;
}

// Whether any of the first n characters is a control character: eight at
// a time, a byte below 0x20 or equal to 0x7f found by word arithmetic.
bool hat_steuerzeichen(const char* text, std::size_t n) {
  constexpr std::uint64_t eins = 0x0101010101010101ULL;
  constexpr std::uint64_t hoch = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text + i, 8);
    const std::uint64_t del = w ^ (0x7f * eins);
    if ((((w - 0x20 * eins) & ~w) | ((del - eins) & ~del)) & hoch) return true;
  }
  for (; i < n; ++i)
    if (steuer(static_cast<unsigned char>(text[i]))) return true;
  return false;
}

// The common line read as one block: exactly `width` columns without a
// control character among them, followed by a line end of the length the
// first line had (empty lines after it are part of it). Anything else is
// given back to the file (false) for the reading character by character.
bool lies_ganze_zeile(char* buffer, int width, std::FILE* f, long* bytes) {
  const int ende = IGES_ZEIL_ENDE;
  if (ende < 1 || ende > 2) return false;  // the buffer holds width + 2
  const std::size_t soll = static_cast<std::size_t>(width + ende);
  const std::size_t n = fread_unlocked(buffer, 1, soll, f);
  bool ganz = n == soll && !hat_steuerzeichen(buffer, static_cast<std::size_t>(width));
  for (std::size_t i = static_cast<std::size_t>(width); ganz && i < soll; ++i) ganz = zeilen_ende(buffer[i]);
  if (!ganz) {
    if (n > 0) std::fseek(f, -static_cast<long>(n), SEEK_CUR);
    return false;
  }
  *bytes = static_cast<long>(soll);
  int c = zeichen(f);
  for (; zeilen_ende(c); c = zeichen(f)) ++*bytes;
  if (c != EOF) std::ungetc(c, f);
  buffer[width] = '\n';
  buffer[width + 1] = '\0';
  return true;
}

// Reads past the line end (LF, CR LF or CR; empty lines after it are part
// of it) and returns its length.
int ueber_zeilen_ende(int c, std::FILE* f) {
  int count = 0;
  while (zeilen_ende(c)) {
    ++count;
    c = zeichen(f);
  }
  if (c != EOF) std::ungetc(c, f);
  return count;
}

// One record from one line: the line's first `width` columns, blank-padded
// when it is shorter. What stands beyond them up to the line end is skipped;
// `ueberlang` tells whether any of it is not blank. -1 at the end of the
// file (nothing read), otherwise the length of the line end.
int lies_zeile(char* buffer, int width, std::FILE* f, bool* ueberlang) {
  int n = 0;
  bool nul = false;
  int c = zeichen(f);
  if (c == EOF) return -1;
  while (n < width && c != EOF && !zeilen_ende(c)) {
    if (c == 0) {
      nul = true;
      break;
    }
    buffer[n++] = steuer(c) ? ' ' : static_cast<char>(c);
    c = zeichen(f);
  }
  schliesse(buffer, n, width, nul);
  // The rest of the line: beyond the record, or after a NUL.
  if (nul) c = zeichen(f);
  while (c != EOF && !zeilen_ende(c)) {
    if (!nul && !steuer(c) && c != ' ') *ueberlang = true;
    c = zeichen(f);
  }
  return ueber_zeilen_ende(c, f);
}

// True when the file has no line end within the next two records and the
// second one holds its section letter: the records follow each other
// without line ends. The file position is kept.
bool ohne_zeilen_enden(int width, std::FILE* f) {
  const long p = std::ftell(f);
  if (p < 0) return false;
  int n = 0;
  int c = 0;
  char buchstabe = ' ';
  while (n < 2 * width && (c = zeichen(f)) != EOF && !zeilen_ende(c)) {
    if (n == width + 72) buchstabe = static_cast<char>(c);
    ++n;
  }
  std::fseek(f, p, SEEK_SET);
  return n == 2 * width && buchstabe != '\0' && std::strchr("SGDPT", buchstabe) != nullptr;
}

// Length of the line that starts at `start` (at most `rest` characters, the
// end of the file): the record and what stands beyond it, not its line end.
// Records without line ends are 80 characters long.
long zeilen_laenge(std::FILE* f, long start, long rest) {
  if (IGES_ZEIL_ENDE == 0 || std::fseek(f, start, SEEK_SET) != 0) return rest < 80 ? rest : 80;
  long n = 0;
  int c;
  while (n < rest && (c = zeichen(f)) != EOF && !zeilen_ende(c)) ++n;
  return n;
}

// A record of any layout, read character by character where it is not
// the common line.
char* lies_satz(char* buffer, int width, std::FILE* file) {
  if (IGES_ZEIL_ENDE == 0) return lies_strom(buffer, width, file) ? buffer : nullptr;
  bool ueberlang = false;
  if (IGES_ZEIL_ENDE > 0) {
    if (lies_zeile(buffer, width, file, &ueberlang) < 0) return nullptr;
  } else {
    // The first record of a file tells whether it has line ends at all.
    g_ueberlang_gemeldet = false;
    if (ohne_zeilen_enden(width, file)) {
      IGES_ZEIL_ENDE = 0;
      return lies_strom(buffer, width, file) ? buffer : nullptr;
    }
    const int ende = lies_zeile(buffer, width, file, &ueberlang);
    if (ende < 0) return nullptr;
    IGES_ZEIL_ENDE = ende > 0 ? ende : 1;
  }
  if (ueberlang && !g_ueberlang_gemeldet) {
    g_ueberlang_gemeldet = true;
    mfa110_meld_warn("scl500", 7108, 2);
  }
  return buffer;
}

}  // namespace

char* scl500_STR_get_lin(char* buffer, int length, std::FILE* file) {
  const int width = length - 2;
  if (!file || width <= 0) return nullptr;
  if (IGES_ZEIL_ENDE > 0 && lies_ganze_zeile(buffer, width, file, &g_satz_bytes)) return buffer;
  const long vorher = std::ftell(file);
  char* satz = lies_satz(buffer, width, file);
  const long nachher = satz && vorher >= 0 ? std::ftell(file) : -1;
  g_satz_bytes = nachher >= 0 ? nachher - vorher : -1;
  return satz;
}

long igs_last_record_bytes() { return g_satz_bytes; }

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
  // Nearest first; a Terminate line with its trailing blanks cut starts
  // less than 80 bytes before the end.
  for (long off = 1; off <= 199; ++off) {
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
  // The counts in columns 2-8, 10-16, 18-24, 26-32 and 74-80.
  const std::string_view zeile(satz, strnlen(satz, 80));
  auto feld = [&](std::size_t spalte) {
    return text_to_int<long>(zeile.substr(std::min(spalte, zeile.size()), 7), 0).value;
  };
  const long s = feld(1), g = feld(9), d = feld(17), p = feld(25), t = feld(73);
  // A section has no more records than the file has room for: a count
  // beyond that is limited to it (warning 7363, once), so that no table is
  // sized by a count the file cannot hold.
  const long platz = groesse / 80 + 1;
  bool gemeldet = false;
  auto zahl = [&](long v) {
    if (v > platz) {
      if (!gemeldet) {
        EINF_MELD einf;
        einf.ints = {static_cast<int>(std::min<long>(v, 99999999)), static_cast<int>(std::min<long>(platz, 99999999))};
        SECT_MELD ohne;
        mfa125_meld_norm("hvd950", 7363, 2, 2, einf, ohne);
        gemeldet = true;
      }
      v = platz;
    }
    return static_cast<std::int32_t>(v < 0 ? 0 : (v > 99999999 ? 99999999 : v));
  };
  SECT_ZEIL_STRC.S = zahl(s);
  SECT_ZEIL_STRC.G = zahl(g);
  SECT_ZEIL_STRC.D = zahl(d);
  SECT_ZEIL_STRC.P = zahl(p);
  SECT_ZEIL_STRC.T = zahl(t);
  if (gefunden - zeilen_laenge(f, groesse - gefunden, gefunden) >= 3) mfa110_meld_warn("hvd950", 350, 2);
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
