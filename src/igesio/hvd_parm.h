// Parameter data of an IGES file: the record of one entity assembled from
// the P lines, and the lenient value parsers (integers, Hollerith strings,
// reals with 'D' exponents, points of copious data). Every parser takes a
// parse position and returns the position of the next value, or null, and
// reports through the flag byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/grosse_seiten.h"
#include "igesmodel/geom.h"

// The flag byte of the parsers.
inline constexpr int HVD_ENDE = 8;  // the record delimiter was reached (or no position)
inline constexpr int HVD_LEER = 4;  // empty field, the value is the default
inline constexpr int HVD_REAL = 2;  // set by every real parse
inline constexpr int HVD_DEXP = 1;  // the real had a 'D' exponent

// The two delimiters of every parse (from the Global section).
char hvd001_parm_trenn();
char hvd002_satz_trenn();
void hvd003_setz_trenner(char parm, char satz);

// The P lines of the file read, kept in memory in file order beside the work
// file, so that a record is assembled without a seek. Only the parameter
// field (columns 1 to 64) is ever read back; it is kept without its trailing
// blanks, which are put back when a line is read.
struct HVD_PARM_SPEICHER {
  static constexpr int COLUMNS = 64;
  long anzahl() const { return static_cast<long>(line_end_.size()); }
  // One more line (at least its first 64 characters) at the end.
  void anhaengen(const char* satz);
  // The 64 columns of line `line` (from 1) into `out`.
  void columns(long line, char* out) const;
  // Room for n lines, taken while the store is empty.
  void reserve_lines(long n);
  void init();
  void reset();

 private:
  // Lines in blocks of BLOCK: the characters of each block start at its
  // entry in `block_start_`; each line's end is counted from there.
  static constexpr int BLOCK_BITS = 9;
  static constexpr long BLOCK = 1L << BLOCK_BITS;
  static_assert(BLOCK * COLUMNS <= 65535, "line ends within a block fit 16 bits");
  std::vector<char> chars_;  // copied in whole runs (marked for huge pages)
  std::vector<std::uint16_t, GrsAllocator<std::uint16_t>> line_end_;
  std::vector<std::size_t> block_start_;
};
extern HVD_PARM_SPEICHER HVD_PARM_ZEILEN;

// Common depth of the copious-data point list being read.
extern double HVD_GEME_TIEF;

// The record of one entity (without the entity type) into `text`; true on
// success. Warning 740 for a line count below 1, error 900 for another
// entity type, error 160 when a line cannot be read, error 7106 for lines
// outside the Parameter section, warning 930 per line read beyond the
// declared count.
bool hvd800_hole_parm_sect_satz(int type, long first_line, long line_count, std::string& text);

// Integer: 580 empty field, 570 malformed, 930 no delimiter.
const char* hvd200_hole_intg(const char* pos, int* flags, std::int32_t* value);
// Hollerith count: position after the 'H', or null (930).
const char* hvd240_hole_char_anzl(const char* pos, long* count);
// String: 250 end of text, 830 bad count, 810 repaired count, 930 count off.
const char* hvd280_hole_strg(const char* pos, int* flags, std::string* value);
// Reals: 220 empty field or end, 450 malformed, 930 no delimiter.
// hvd330 zeroes values below ALLG_SYST_EPSL / 1e10, hvd320 below ALLG_SYST_EPSL.
const char* hvd330_hole_dopp_spli(const char* pos, int* flags, double* value);
const char* hvd320_hole_dopp(const char* pos, int* flags, double* value);
// Position of the next parameter delimiter, record delimiter or end of text.
const char* hvd820_ubsp_zchn(const char* pos);
// One point of a copious-data list (form 1 pairs with a common depth, 2
// triples, 3 triples with vectors): 940 for a depth or z not 0, 600 for
// another form.
const char* hvd910_hole_pnkt(bool depth_known, int form, const char* pos, VEKTOR* point, int* flags);
