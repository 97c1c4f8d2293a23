/*
 * Holds the parameter lines of the run, joins those of one entity to a record text and parses
 * integers, reals, counted strings and points from it. hvd800_hole_parm_sect_satz supplies the
 * text; the caller then passes the position returned by one value parser to the next. After a
 * value the position stands behind the parameter delimiter, or on the record delimiter with
 * HVD_ENDE set. A null position is handed on as null by the value parsers, so a chain of reads can
 * be tested at its end. The delimiters are shared state that hvd003_setz_trenner has to set before
 * a file with other ones is parsed.
 */
#include "igesio/hvd_parm.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"
#include "igesio/igs_layout.h"
#include "igesio/igs_numbers.h"
#include "igesmodel/sta_parm_indx.h"

HVD_PARM_SPEICHER HVD_PARM_ZEILEN;
// Depth shared by the points of a form 1 list: hvd910_hole_pnkt stores it with the first point and
// reuses it while depth_known is set.
double HVD_GEME_TIEF = 0.0;

// Lines lie one behind the other without trailing blanks. Each line keeps only its end, as a
// 16-bit offset from the start of its block, so BLOCK * COLUMNS must not exceed 65535. The mask
// test needs BLOCK to be a power of two.
void HVD_PARM_SPEICHER::anhaengen(const char* satz) {
  if ((line_end_.size() & (BLOCK - 1)) == 0) block_start_.push_back(chars_.size());
  // The field without its trailing blanks, looked at eight columns at a time.
  constexpr std::uint64_t EIGHT_BLANKS = 0x2020202020202020ULL;
  std::size_t length = COLUMNS;
  for (std::uint64_t word; length >= 8; length -= 8) {
    // The copy allows any alignment, and as all eight bytes are equal the byte order does not
    // matter. After this loop at most seven blanks are left for the next one.
    std::memcpy(&word, satz + length - 8, 8);
    if (word != EIGHT_BLANKS) break;
  }
  while (length > 0 && satz[length - 1] == ' ') --length;
  // A blank line adds no characters but still gets its end entry, so line numbers stay in step.
  chars_.insert(chars_.end(), satz, satz + length);
  line_end_.push_back(static_cast<std::uint16_t>(chars_.size() - block_start_.back()));
}

// Lines count from 1 and the number is not checked here; lies_zeile does that. The output is
// filled with blanks to COLUMNS and has no terminator.
void HVD_PARM_SPEICHER::columns(long line, char* out) const {
  const long i = line - 1;
  const std::size_t base = block_start_[static_cast<std::size_t>(i >> BLOCK_BITS)];
  // A line starts where the one before it ends, except the first of a block, whose predecessor is
  // measured from another block start.
  const std::size_t from = (i & (BLOCK - 1)) == 0 ? 0 : line_end_[static_cast<std::size_t>(i - 1)];
  const std::size_t length = line_end_[static_cast<std::size_t>(i)] - from;
  std::memcpy(out, chars_.data() + base + from, length);
  std::memset(out + length, ' ', COLUMNS - length);
}

// Does nothing once lines are held. The reservation assumes full lines, so appending n lines does
// not move the characters.
void HVD_PARM_SPEICHER::reserve_lines(long n) {
  if (n <= 0 || anzahl() > 0) return;
  const auto lines = static_cast<std::size_t>(n);
  chars_.reserve(lines * COLUMNS);
  grs_hinweis(chars_.data(), chars_.capacity());
  line_end_.reserve(lines);
  block_start_.reserve(lines / BLOCK + 1);
}

// Empties the store but keeps its memory for the next fill; reset() gives the memory back as well.
void HVD_PARM_SPEICHER::init() {
  chars_.clear();
  line_end_.clear();
  block_start_.clear();
}

void HVD_PARM_SPEICHER::reset() {
  decltype(chars_)().swap(chars_);
  decltype(line_end_)().swap(line_end_);
  decltype(block_start_)().swap(block_start_);
}

namespace {

char g_parm = ',';
char g_satz = ';';

inline bool trenner(char c) { return c == g_parm || c == g_satz; }

// The two delimiters as locals of a parse loop that fills a character
// buffer: a store into the buffer would otherwise make every test reload
// the globals.
struct Trenner {
  char parm = g_parm;
  char satz = g_satz;
  bool operator()(char c) const { return c == parm || c == satz; }
};
inline const char* ueber_blanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// Where a malformed value leaves the parse: after its parameter delimiter,
// so that the next value is read from its own field; at a record delimiter
// the record ends.
const char* weiter_nach(const char* pos, int* flags) {
  const char* p = hvd820_ubsp_zchn(pos);
  if (*p == g_satz) {
    *flags |= HVD_ENDE;
    return p;
  }
  return *p ? p + 1 : p;
}

void warn(const char* module, int number, int destination) { mfa110_meld_warn(module, number, destination); }

// One P line from memory, or from the work file when the lines are not kept.
bool lies_zeile(long line, char* satz) {
  if (line >= 1 && line <= HVD_PARM_ZEILEN.anzahl()) {
    // Only the parameter field is read from a line.
    HVD_PARM_ZEILEN.columns(line, satz);
    satz[HVD_PARM_SPEICHER::COLUMNS] = '\0';
    return true;
  }
  std::FILE* f = DTEI_NAME_STRC.parm.fp;
  if (!f || std::fseek(f, (line - 1) * 81, SEEK_SET) != 0) {
    mfa100_meld_fehl("hvd800-1", 160, 1);
    return false;
  }
  if (std::fread(satz, 1, 81, f) != 81) {
    mfa100_meld_fehl("hvd800-2", 160, 1);
    return false;
  }
  satz[81] = '\0';
  return true;
}

// Lines in memory take precedence over the file. The file position is put back, and an incomplete
// last record is not counted.
long p_zeilen_anzahl() {
  if (HVD_PARM_ZEILEN.anzahl() > 0) return HVD_PARM_ZEILEN.anzahl();
  std::FILE* f = DTEI_NAME_STRC.parm.fp;
  if (!f) return 0;
  long merk = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f) / 81;
  std::fseek(f, merk, SEEK_SET);
  return n;
}

}  // namespace

char hvd001_parm_trenn() { return g_parm; }
char hvd002_satz_trenn() { return g_satz; }
void hvd003_setz_trenner(char parm, char satz) {
  g_parm = parm;
  g_satz = satz;
}

// The text returned starts after the entity type, which is checked against the expected one, and
// holds only columns 1 to 64 of each line. On failure it may hold part of the record.
bool hvd800_hole_parm_sect_satz(int type, long first_line, long line_count, std::string& text) {
  TrcScope trc("hvd800");
  text.clear();
  if (line_count <= 0) {
    warn("hvd800", 740, 1);
    return false;
  }
  const long gesamt = p_zeilen_anzahl();
  // The subtraction avoids an overflow of first_line + line_count. With 10 lines in all and a
  // start at 5, up to 6 lines are accepted.
  if (first_line < 1 || first_line > gesamt || line_count > gesamt - first_line + 1) {
    FEHL_MELD_STRC.zahl = static_cast<int>(first_line);
    mfa100_meld_fehl("hvd800", 7106, 1);
    return false;
  }
  text.reserve(static_cast<std::size_t>(64 * line_count + 1));
  char satz[IGES_SATZ_LAENGE];
  long line = first_line;
  for (long i = 0; i < line_count; ++i, ++line) {
    if (!lies_zeile(line, satz)) return false;
    if (i == 0) {
      std::int32_t t = 0;
      int flags = 0;
      // Ends the type parse at the parameter field, so that the columns behind it are never taken
      // for data.
      satz[64] = '\0';
      const char* next = hvd200_hole_intg(satz, &flags, &t);
      if (t != type || !next) {
        FEHL_MELD_STRC.zahl = type;
        mfa100_meld_fehl("hvd800", 900, 1);
        return false;
      }
      // For "110," the parse stops at offset 4 and the remaining 60 characters are taken. If the
      // type is the whole record, next stands on the record delimiter, which is then kept in the
      // text.
      const std::size_t ab = static_cast<std::size_t>(next - satz);
      const std::size_t n = ab < 64 ? std::min<std::size_t>(60, 64 - ab) : 0;
      text.append(satz + ab, n);
    } else {
      text.append(satz, 64);
    }
  }
  // A record that goes on beyond its declared lines is read to its end.
  while (text.find(g_satz) == std::string::npos && line <= gesamt) {
    if (!lies_zeile(line, satz)) return false;
    // Given once for each line read beyond the declared count.
    warn("hvd800-2", 930, 1);
    text.append(satz, 64);
    ++line;
  }
  return true;
}

// Knows nothing of counted strings and stops at a delimiter inside one as well, so the position
// has to lie outside string text.
const char* hvd820_ubsp_zchn(const char* pos) {
  while (*pos && !trenner(*pos)) ++pos;
  return pos;
}

// Blanks between digits are ignored, so "1 2" is 12. A malformed value gives 0, a warning and the
// position of the next field; null means that the record has ended or the text ran out. At a
// record delimiter with no value before it, value is not touched.
const char* hvd200_hole_intg(const char* pos, int* flags, std::int32_t* value) {
  *flags = 0;
  if (!pos) {
    *flags = HVD_ENDE;
    return nullptr;
  }
  pos = ueber_blanks(pos);
  if (*pos == g_satz) {
    *flags = HVD_ENDE;
    return nullptr;
  }
  if (*pos == '\0') {
    *value = 0;
    *flags = HVD_LEER;
    warn("hvd200", 580, 1);
    return nullptr;
  }
  if (*pos == g_parm) {
    *value = 0;
    *flags = HVD_LEER;
    warn("hvd200", 580, 1);
    return pos + 1;
  }
  // Eleven characters and the terminator: "-2147483648", the longest 32-bit value, just fits.
  char puffer[12];
  int n = 0;
  const char* p = pos;
  const Trenner ist_trenner;
  for (; *p && !ist_trenner(*p); ++p) {
    if (*p == ' ') continue;
    // n counts kept characters, so a sign may follow blanks but not a digit.
    const bool ok = (*p >= '0' && *p <= '9') || (n == 0 && (*p == '+' || *p == '-'));
    if (!ok || n >= 11) {
      *value = 0;
      warn("hvd200", 570, 1);
      return weiter_nach(p, flags);
    }
    puffer[n++] = *p;
  }
  if (*p == '\0') {
    *value = 0;
    warn("hvd200", 930, 1);
    return nullptr;
  }
  puffer[n] = '\0';
  // A sign alone is 0, as it always was.
  const bool nur_vorzeichen = n == 1 && (puffer[0] == '+' || puffer[0] == '-');
  const NumberRead<std::int32_t> v =
      nur_vorzeichen ? NumberRead<std::int32_t>{0, NumberFault::none} : text_to_int<std::int32_t>(puffer, 0);
  // Text that passed the character test can still be out of range: 9999999999 has only ten digits
  // but exceeds 32 bits.
  if (!v.ok()) {
    *value = 0;
    warn("hvd200", 570, 1);
    return weiter_nach(p, flags);
  }
  *value = v.value;
  if (*p == g_satz) {
    *flags |= HVD_ENDE;
    return p;
  }
  return p + 1;
}

// Returns the position behind the H with the count set. Without a usable count it stays 0 and the
// position is that of the next delimiter, so hvd280_hole_strg treats text such as "123," as an
// empty field.
const char* hvd240_hole_char_anzl(const char* pos, long* count) {
  *count = 0;
  pos = ueber_blanks(pos);
  if (*pos == '\0' || trenner(*pos)) return pos;
  const char* p = pos;
  long n = 0;
  int ziffern = 0;
  while (*p >= '0' && *p <= '9') {
    if (++ziffern > 15) return hvd820_ubsp_zchn(p);
    n = n * 10 + (*p - '0');
    ++p;
  }
  if (ziffern > 0 && (*p == 'H' || *p == 'h')) {
    *count = n;
    return p + 1;
  }
  if (ziffern > 0 && *p == '\0') {
    warn("hvd240", 930, 1);
    return nullptr;
  }
  return hvd820_ubsp_zchn(p);
}

const char* hvd280_hole_strg(const char* pos, int* flags, std::string* value) {
  *flags = 0;
  value->clear();
  if (!pos) {
    *flags = HVD_ENDE;
    return nullptr;
  }
  const char* s = ueber_blanks(pos);
  if (*s == '\0') {
    warn("hvd280", 250, 1);
    return nullptr;
  }
  // Unlike the number parsers, this reports a record end before the value as HVD_LEER, not
  // HVD_ENDE.
  if (*s == g_satz) {
    *flags = HVD_LEER;
    return nullptr;
  }
  long count = 0;
  const char* p = hvd240_hole_char_anzl(s, &count);
  if (!p) {
    warn("hvd280", 830, 1);
    return nullptr;
  }
  if (count == 0) {
    *flags = HVD_LEER;
    if (*p == g_satz) {
      *flags |= HVD_ENDE;
      return p;
    }
    return *p ? p + 1 : p;
  }
  const std::size_t rest = std::strlen(p);
  if (static_cast<std::size_t>(count) > rest) {
    // The count runs past the end of the record.
    warn("hvd280", 930, 1);
    return nullptr;
  }
  // The count alone decides where the string ends, so delimiters inside it are plain text:
  // "3HA,B," gives "A,B".
  value->assign(p, static_cast<std::size_t>(count));
  p += count;
  // A single blank counts as an empty field.
  if (*value == " ") {
    value->clear();
    *flags = HVD_LEER;
  }
  const char* q = ueber_blanks(p);
  if (*q && !trenner(*q)) {
    // The count was too short by the characters up to the next delimiter.
    const char* ende = hvd820_ubsp_zchn(q);
    // The repair assumes that blanks inside the string were counted but pushed its end out. In
    // "6HA  BCDEF," the value is "A  BCD" and j = 2 characters are left over; the run of two
    // blanks at index 1 is removed and "EF" appended, giving "ABCDEF", again six long.
    const long j = static_cast<long>(ende - p);
    bool repariert = false;
    if (*ende && j < count) {
      // Searches from the right, starting where the run would end just before the last character;
      // j < count keeps the first start at 0 or above.
      for (long start = count - j - 1; start >= 0; --start) {
        bool lauf = true;
        for (long k = 0; k < j && lauf; ++k) lauf = (*value)[static_cast<std::size_t>(start + k)] == ' ';
        if (lauf) {
          value->erase(static_cast<std::size_t>(start), static_cast<std::size_t>(j));
          value->append(p, static_cast<std::size_t>(j));
          repariert = true;
          break;
        }
      }
    }
    if (!repariert) {
      warn("hvd280", 930, 1);
      return nullptr;
    }
    warn("hvd280", 810, 2);
    q = ende;
  }
  if (*q == g_satz) {
    *flags |= HVD_ENDE;
    return q;
  }
  return *q ? q + 1 : q;
}

// Sets value to 0 at the start, so each failure leaves 0 there. Blanks inside the number are
// ignored. An invalid character does not stop the scan, which runs on to the delimiter so that the
// next field is found.
const char* hvd330_hole_dopp_spli(const char* pos, int* flags, double* value) {
  *flags = HVD_REAL;
  *value = 0.0;
  if (!pos) {
    *flags |= HVD_ENDE;
    return nullptr;
  }
  pos = ueber_blanks(pos);
  if (*pos == g_satz) {
    *flags |= HVD_ENDE;
    return nullptr;
  }
  if (*pos == '\0') {
    warn("hvd320", 220, 1);
    return nullptr;
  }
  if (*pos == g_parm) {
    *flags |= HVD_LEER;
    warn("hvd320", 220, 1);
    return pos + 1;
  }
  char puffer[68];
  int n = 0, punkte = 0, plus = 0, minus = 0, expo = 0;
  bool nach_expo = false;  // the previous character was the exponent letter
  bool ungueltig = false;
  const char* p = pos;
  const Trenner ist_trenner;
  for (; *p && !ist_trenner(*p); ++p) {
    char c = *p;
    // Digits, most of a real, the short way (once the text is invalid
    // what the buffer holds no longer counts).
    if (c >= '0' && c <= '9' && n < 67) {
      puffer[n++] = c;
      nach_expo = false;
      continue;
    }
    if (c == ' ') continue;
    // The buffer takes 67 characters and the terminator; a longer number is invalid.
    if (n >= 67) ungueltig = true;
    if (ungueltig) continue;
    if (c >= '0' && c <= '9') {
      nach_expo = false;
    } else if (c == '.') {
      if (++punkte > 1 || expo) ungueltig = true;
    } else if (c == '+' || c == '-') {
      // Two signs of a kind are allowed because mantissa and exponent can each have one, as in
      // "-1.5E-3"; the next test limits them to the start and to the place after the exponent
      // letter.
      if (c == '+' ? ++plus > 2 : ++minus > 2) ungueltig = true;
      if (n != 0 && !nach_expo) ungueltig = true;
      nach_expo = false;
    } else if (c == 'E' || c == 'e' || c == 'D') {
      if (++expo > 1) ungueltig = true;
      // The D exponent is noted in the flags, then written as E for the conversion.
      if (c == 'D') *flags |= HVD_DEXP;
      c = 'E';
      nach_expo = true;
      // The exponent needs a digit or sign after any blanks: "1.5E 3" passes, "1.5E," does not.
      const char* q = p + 1;
      while (*q == ' ') ++q;
      if (!((*q >= '0' && *q <= '9') || *q == '+' || *q == '-')) ungueltig = true;
    } else {
      ungueltig = true;
    }
    puffer[n++] = c;
  }
  if (*p == '\0') {
    warn("hvd320", 930, 1);
    return nullptr;
  }
  puffer[n] = '\0';
  double v = 0.0;
  if (!ungueltig && (n == 0 || !igs_real_value(puffer, static_cast<std::size_t>(n), &v) || !std::isfinite(v)))
    ungueltig = true;
  if (ungueltig) {
    *value = 0.0;
    warn("hvd320", 450, 1);
    return weiter_nach(p, flags);
  }
  // Clears values at a limit 1e10 times finer than that of hvd320_hole_dopp, so callers that need
  // small numbers use this function directly.
  if (std::fabs(v) < ALLG_SYST_EPSL / 1e10) v = 0.0;
  *value = v;
  if (*p == g_satz) {
    *flags |= HVD_ENDE;
    return p;
  }
  return p + 1;
}

const char* hvd320_hole_dopp(const char* pos, int* flags, double* value) {
  const char* r = hvd330_hole_dopp_spli(pos, flags, value);
  if (std::fabs(*value) < ALLG_SYST_EPSL) *value = 0.0;
  return r;
}

// The flags are those of the last value read only, as each read sets them anew. A malformed
// coordinate becomes 0 and the read goes on; a lost position comes back as null. An unknown form
// leaves the point untouched.
const char* hvd910_hole_pnkt(bool depth_known, int form, const char* pos, VEKTOR* point, int* flags) {
  double v = 0.0;
  // Each value is counted for the position of messages.
  auto hvd320_hole_dopp = [](const char* p, int* f, double* w) {
    sta820_addi_parm_indx();
    return ::hvd320_hole_dopp(p, f, w);
  };
  switch (form) {
    case 1:
      // In "5.0,1.0,2.0,3.0,4.0;" the first call takes the depth and gives (1, 2, 5); the second,
      // with depth_known set, reads just 3 and 4 and gives (3, 4, 5).
      if (depth_known) {
        point->z = HVD_GEME_TIEF;
      } else {
        pos = hvd320_hole_dopp(pos, flags, &v);
        HVD_GEME_TIEF = v;
        point->z = v;
        if (v != 0.0) warn("hvd910", 940, 1);
      }
      pos = hvd320_hole_dopp(pos, flags, &point->x);
      return hvd320_hole_dopp(pos, flags, &point->y);
    case 2:
    case 3: {
      pos = hvd320_hole_dopp(pos, flags, &point->x);
      pos = hvd320_hole_dopp(pos, flags, &point->y);
      pos = hvd320_hole_dopp(pos, flags, &point->z);
      if (point->z != 0.0) warn("hvd910", 940, 1);
      if (form == 3) {
        // The three further values of form 3 are read to move the position past them; they are not
        // returned, and one that is not zero is reported.
        for (int i = 0; i < 3; ++i) {
          pos = hvd320_hole_dopp(pos, flags, &v);
          if (v != 0.0) warn("hvd910", 940, 1);
        }
      }
      return pos;
    }
    default:
      mfa100_meld_fehl("hvd910", 600, 1);
      return nullptr;
  }
}
