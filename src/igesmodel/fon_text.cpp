/*
 * Converts text between characters and font codes. fon100_str_pruef sends each byte through
 * fon110_ascii_to_font, which may switch the font, and cuts the result into runs of one font.
 * fon130_text_um goes the other way: it resolves the control sequences of the dialect and sends
 * other bytes through font_to_ascii. Both load the tables of FONT_STATE when first needed; the
 * shared table holds one font at a time, so texts that alternate between such fonts read the files
 * again. fon150_str_erw works without tables and escapes text for a QXL literal.
 */
#include "igesmodel/fon_text.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/fon_tables.h"
#include "driver/stt_switches.h"

namespace {

constexpr int MODE_DXF_DWG = MODE_DXF | MODE_DWG;
constexpr int DIALECT_DRAFTING = 1;
constexpr int DIALECT_DOGS = 2;
constexpr int DIALECT_ANVIL = 9;

bool printable(int c) { return c >= 32 && c <= 126; }

// Position of c in a font table (index i draws code i + 32), or -1. The
// entries no line set are 0, so the byte 0 never matches.
int search(const std::array<int, FONT_TABL_ANZ>& table, int c) {
  if (c == 0) return -1;
  for (int i = 0; i < FONT_TABL_ANZ; ++i)
    if (table[i] == c) return i;
  return -1;
}

// Entry 0 belongs to code 32, so a font file needs a line for that code to count as loaded.
bool loaded(const std::array<int, FONT_TABL_ANZ>& table) { return table[0] != 0; }
// Any file can fill the kit table, so callers also check that FONT_ZCHN_NUMM is 1.
bool kit_loaded() { return ZCHN_FONT_TABL[1] != 0; }
bool holds(int f) { return f != 0 && FONT_ZCHN_NUMM == f; }

// Font f in the per-font table, loading it when another one is held.
bool per_font(int f) { return holds(f) || fon140_readtab(f) == 0; }

// Symbol font table, loaded when empty.
std::array<int, FONT_TABL_ANZ>* symbol_font(int f) {
  // f must be 1001 to 1003, as the pointer is used without a null test.
  auto* table = fon141_symb_tabl(f);
  if (!loaded(*table) && fon140_readtab(f) != 0) return nullptr;
  return table;
}

// Step 3 of the character conversion: the font the character set names.
void by_charset(int& c, int& f) {
  // The flag drops only after a successful read; after a failed one this character becomes a blank
  // and the next one tries again.
  if (ZCHN_TABL_OFFN) {
    if (fon140_readtab(0) != 0) {
      c = ' ';
      return;
    }
    ZCHN_TABL_OFFN = 0;
  }
  // g is the font the character set names for c. Wherever c ends as a blank below, f keeps its old
  // value.
  const int g = ZCHN_FONT_TABL[c & 0xFF];
  if (g == 0) {
    c = ' ';
    return;
  }
  // The search climbs from the named font: 1 goes on to 1001, 1002 and 1003, while 1002 goes on to
  // 1003.
  int stage = g == 1 ? 1 : (g >= 1001 && g <= 1003) ? g : 0;
  if (stage == 1) {
    if (!per_font(1)) {
      if (!printable(c)) c = ' ';
      return;
    }
    int i = search(FONT_ZCHN_TABL, c);
    if (i >= 0) {
      c = i + FONT_CODE_MIN;
      f = 1;
      return;
    }
    // Font 1 is present but has no entry: a printable character passes as its own code, others go
    // on to the symbol fonts.
    if (printable(c)) {
      f = 1;
      return;
    }
    stage = 1001;
  }
  if (stage >= 1001) {
    for (int s = stage; s <= 1003; ++s) {
      auto* table = symbol_font(s);
      if (!table) {
        c = ' ';
        return;
      }
      int i = search(*table, c);
      if (i >= 0) {
        c = i + FONT_CODE_MIN;
        f = s;
        return;
      }
    }
  }
  // Finally the font g itself.
  if (per_font(g)) {
    int i = search(FONT_ZCHN_TABL, c);
    if (i >= 0) {
      c = i + FONT_CODE_MIN;
      f = g;
      return;
    }
  }
  c = ' ';
}

int skip_number(const std::string& t, std::size_t pos, long& value, bool& has) {
  // A decimal number after optional blanks and an optional sign.
  const char* start = t.c_str() + pos;
  char* end = nullptr;
  value = std::strtol(start, &end, 10);
  has = end != start;
  // Without digits strtol leaves end at start; length 0 lets the caller look at the very next
  // byte. For "+12x" the value is 12 and the length 3.
  return has ? static_cast<int>(end - start) : 0;
}

int drafting_letter(int c) {
  switch (c) {
    case 'a': return 224; case 'A': return 192; case 'c': return 231; case 'C': return 199;
    case 'd': return 236; case 'D': return 204; case 'e': return 239; case 'E': return 207;
    case 'f': return 242; case 'F': return 210; case 'g': return 249; case 'G': return 217;
    case 'i': return 229; case 'I': return 197; case 'j': return 225; case 'J': return 193;
    case 'k': return 233; case 'K': return 201; case 'l': return 237; case 'L': return 205;
    case 'm': return 245; case 'M': return 213; case 'n': return 241; case 'N': return 209;
    case 'o': return 234; case 'p': return 238; case 'q': return 228; case 'Q': return 196;
    case 'r': return 246; case 'R': return 214; case 's': return 232; case 'S': return 200;
    case 't': return 252; case 'T': return 220; case 'u': return 229; case 'U': return 197;
    case 'v': return 227; case 'V': return 195; case 'w': return 235; case 'W': return 203;
    case 'x': return 240; case 'X': return 208; case 'y': return 255; case '1': return 223;
    case '2': return 181; case '6': return 167; case '-': return 230; case '#': return 163;
    case '$': return 164; case '^': return 196; case '/': return 202; case '_': return 198;
    case '{': return 212; case '[': return 244; case '}': return 219; case ']': return 251;
    case '|': return 216; case '\\': return 177; case ',': return 231; case '<': return 199;
    case '?': return 191;
    // 0 tells the caller that the byte names no letter.
    default: return 0;
  }
}

unsigned char byte_at(std::string_view t, std::size_t i) {
  // Reading past the end gives 0, so the sequence tests can look ahead without checking lengths.
  return i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
}

}  // namespace

// Looks for c in the current font f first. A font table is indexed by code and holds characters,
// so it is searched backwards: character 97 found at index 33 gives code 65. If the search fails,
// mode "block" stays in the font, and any other mode or null lets by_charset choose a new one.
void fon110_ascii_to_font(const char* mode, int& c, int& f) {
  TrcScope trc("fon110");
  c &= 0xFF;
  bool next = false;  // no code found in the current font: go on by mode
  if (f == 1) {
    if (TOOLKIT_MODE) {
      if ((kit_loaded() && FONT_ZCHN_NUMM == 1) || fon140_readtab(1) == 0) {
        // The kit table is indexed by the character itself, so no search is needed.
        c = ZCHN_FONT_TABL[c] & 0xFF;
        return;
      }
      if (printable(c)) return;
      next = true;
    } else if (per_font(1)) {
      int i = search(FONT_ZCHN_TABL, c);
      if (i >= 0) {
        c = i + FONT_CODE_MIN;
        return;
      }
      next = true;
    } else {
      if (printable(c)) return;
      next = true;
    }
  } else if (f >= 1001 && f <= 1003) {
    auto* table = symbol_font(f);
    if (!table) {
      c = ' ';
      return;
    }
    int i = search(*table, c);
    if (i >= 0) {
      c = i + FONT_CODE_MIN;
      return;
    }
    next = true;
  } else if (f == 0) {
    c = ' ';
    return;
  } else {
    if (!per_font(f)) {
      c = ' ';
      return;
    }
    int i = search(FONT_ZCHN_TABL, c);
    if (i >= 0) {
      c = i + FONT_CODE_MIN;
      return;
    }
    next = true;
  }
  if (!next) return;
  if (mode && std::strcmp(mode, "block") == 0) {
    // A block text cannot change its font, so the character becomes a blank; an umlaut in font 1
    // is kept for the caller to handle.
    if (!(f == 1 && is_german_umlaut(c))) c = ' ';
    return;
  }
  by_charset(c, f);
}

// Writes the codes back into text and also collects them in runs, with the font of each run in
// fonts. The text starts in font 1. An empty text still yields one empty run, so the count is at
// least 1.
int fon100_str_pruef(const char* mode, std::string& text, std::vector<std::string>& runs,
                     std::vector<int>& fonts) {
  TrcScope trc("fon100");
  constexpr std::size_t RUN_VOLL = 509;
  const bool two_letters = (SYST_MODE & MODE_DXF_DWG) && !TOOLKIT_MODE;
  int f = 1;
  int count = 0;
  std::string run;
  auto close = [&](int font) {
    runs.push_back(run);
    fonts.push_back(font);
    ++count;
    run.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int came = static_cast<unsigned char>(text[i]);
    const int before = f;
    int c = came;
    fon110_ascii_to_font(mode, c, f);
    text[i] = static_cast<char>(c);
    // The run is closed before c is added, with the font that held until now. The test on i avoids
    // an empty run when the first character changes the font. A run can reach 510 bytes, when a
    // two-letter umlaut is added to 508.
    if ((i > 0 && f != before) || run.size() >= RUN_VOLL) close(before);
    // Two letters replace an umlaut that came through as an umlaut; the choice goes by the
    // original byte. text keeps one byte there, so its length can differ from that of the runs.
    if (two_letters && is_german_umlaut(c) && is_german_umlaut(came)) {
      switch (came) {
        case 196: run += "AE"; break;
        case 214: run += "OE"; break;
        case 220: run += "UE"; break;
        case 223: run += "ss"; break;
        case 228: run += "ae"; break;
        case 246: run += "oe"; break;
        default: run += "ue"; break;
      }
    } else {
      run += static_cast<char>(c);
    }
  }
  // Removes a carriage return from the last run; text keeps it.
  if (!run.empty() && run.back() == '\r') run.pop_back();
  close(f);
  return count;
}

namespace {

// Font code to character (fon120); inlined into the text conversion.
inline void font_to_ascii(int& k, int& f) {
  // Code 65 reads index 33 of the font table. An entry of 0 is handed back as it is, and
  // fon130_text_um takes it as the end of the text.
  k &= 0xFF;
  // Line ends and other control codes, and 255, have no table entry.
  if (k < FONT_CODE_MIN || k > FONT_CODE_MAX) return;
  if (f == 1) {
    if (TOOLKIT_MODE) {
      if ((kit_loaded() && FONT_ZCHN_NUMM == 1) || fon140_readtab(1) == 0) k = ZCHN_FONT_TABL[k] & 0xFF;
      return;
    }
    if (per_font(1)) {
      k = FONT_ZCHN_TABL[k - FONT_CODE_MIN];
      return;
    }
    if (!printable(k)) k = ' ';
    // The missing font is given up for font 1, and since f belongs to the caller, the following
    // characters use font 1 as well.
    f = 1;
    return;
  }
  if (f >= 1001 && f <= 1003) {
    auto* table = symbol_font(f);
    if (table) {
      k = (*table)[k - FONT_CODE_MIN];
    } else {
      k = ' ';
      f = 1;
    }
    return;
  }
  if (per_font(f)) {
    k = FONT_ZCHN_TABL[k - FONT_CODE_MIN];
    return;
  }
  if (!printable(k)) k = ' ';
  f = 1;
}

// Bytes that may start something other than a plain font code in a text of
// the dialect: the umlauts, and the first letters of the control sequences.
// Every other byte goes straight through the font table.
struct SequenceStarts {
  std::array<bool, 256> dogs{};
  std::array<bool, 256> other{};
  SequenceStarts() {
    // Umlauts are listed for both kinds of dialect because they are copied without a table lookup.
    for (int c = 0; c < 256; ++c) dogs[c] = other[c] = is_german_umlaut(c);
    for (unsigned char c : std::string_view("aAoOuU")) dogs[c] = true;
    for (unsigned char c : std::string_view("@^$%")) other[c] = true;
  }
};

const SequenceStarts& sequence_starts() {
  static const SequenceStarts starts;
  return starts;
}

// Plain characters of a QXL string literal: printable ones other than the
// quote, the backslash and the escapes "@" and "$".
struct LiteralPlain {
  std::array<bool, 256> plain{};
  LiteralPlain() {
    for (int c = 32; c < 127; ++c) plain[c] = c != '"' && c != '\\' && c != '@' && c != '$';
  }
};

const LiteralPlain& literal_plain() {
  static const LiteralPlain table;
  return table;
}

}  // namespace

// The text conversion calls font_to_ascii directly and so opens no trace scope for each character.
void fon120_font_to_ascii(int& k, int& f) {
  TrcScope trc("fon120");
  font_to_ascii(k, f);
}

// Takes the dialect from the global IGES_SPEZ_ART.
int fon130_text_um(std::string& text, int& f) { return fon130_text_um(text, f, IGES_SPEZ_ART); }

// Values taken from a control sequence are written as they are, without the font table. f is
// carried from byte to byte and may come back as 1 if its table cannot be read.
int fon130_text_um(std::string& t, int& f, int dialect) {
  TrcScope trc("fon130");
  // Every step takes at least one byte and gives at most one: the text is
  // converted in place, written at `o` behind the byte read at `i`.
  const std::array<bool, 256>& starts =
      dialect == DIALECT_DOGS ? sequence_starts().dogs : sequence_starts().other;
  // o stays at or behind i, so looking ahead from i meets bytes that are not yet converted.
  std::size_t o = 0;
  std::size_t i = 0;
  auto out = [&](int c) { t[o++] = static_cast<char>(c); };
  while (i < t.size()) {
    const int c = static_cast<unsigned char>(t[i]);
    if (!starts[c]) {
      int k = c;
      font_to_ascii(k, f);
      if ((k & 0xFF) == 0) break;  // no entry: the text ends here
      out(k);
      ++i;
      continue;
    }
    if (is_german_umlaut(c)) {
      out(c);
      ++i;
      continue;
    }
    if (dialect == DIALECT_ANVIL && c == '@') {
      out(177);
      ++i;
      continue;
    }
    if (dialect == DIALECT_DOGS) {
      // A vowel followed by byte 200 is an umlaut: "a" and 200 become 228. The test for 0 is
      // needed because strchr also finds the terminating zero. A vowel alone falls through to the
      // font table.
      if (c != 0 && byte_at(t, i + 1) == 200 && std::strchr("aAoOuU", c)) {
        static constexpr const char* from = "aAoOuU";
        static constexpr unsigned char to[] = {228, 196, 246, 214, 252, 220};
        out(to[std::strchr(from, c) - from]);
        i += 2;
        continue;
      }
    } else {
      if (dialect == DIALECT_DRAFTING && (c == '@' || c == '^')) {
        long n = 0;
        bool has = false;
        const int len = skip_number(t, i + 1, n, has);
        // "@216x" writes byte 216 and goes on at "x". A number outside 1 to 254 is not written,
        // but its digits are skipped.
        if (has && n >= 1 && n <= 254) {
          out(n);
          i += 1 + len;
          continue;
        }
        if (c == '@') {
          // The letter may follow such a skipped number: "@a" and "@300a" both give 224. If no
          // letter matches, "@" is written and the byte after it is converted in the next round.
          const int letter = drafting_letter(byte_at(t, i + 1 + len));
          if (letter) {
            out(letter);
            i += 2 + len;
          } else {
            out('@');
            i += 1 + len;
          }
          continue;
        }
        if (!has && byte_at(t, i + 1) == 96) {
          out(176);
          i += 2;
          continue;
        }
        out('^');
        i += 1 + len;
        continue;
      }
      // The closing "$" two bytes on is required; otherwise "$" is an ordinary font code.
      if (dialect == DIALECT_DRAFTING && c == '$' && byte_at(t, i + 2) == '$') {
        const int mid = byte_at(t, i + 1);
        if (mid == 'T' || mid == 'H') {
          out(mid == 'T' ? 24 : 216);
          i += 3;
          continue;
        }
        if (mid >= '1' && mid <= '9') {
          out(mid - '0');
          // It can open the next sequence: "$5$T$" gives byte 5 and then 24.
          i += 2;  // the closing "$" stays
          continue;
        }
        out('$');
        i += (mid == '0') ? 2 : 1;
        continue;
      }
      // "%%216" writes byte 216 and "%%d" byte 30. "%%u" writes nothing, which is why 0 and -1 are
      // kept apart in to.
      if (c == '%' && byte_at(t, i + 1) == '%') {
        long n = 0;
        bool has = false;
        const int len = skip_number(t, i + 2, n, has);
        if (has && n >= 1 && n <= 254) {
          out(n);
          i += 2 + len;
          continue;
        }
        const int code = byte_at(t, i + 2 + len);
        int to = -1;
        switch (code) {
          case 'd': case 'D': to = 30; break;
          case 'p': case 'P': to = 31; break;
          case 'c': case 'C': to = 216; break;
          case '#': to = 24; break;
          case '%': to = 37; break;
          case 'u': case 'U': to = 0; break;
          default: break;
        }
        if (to > 0) {
          out(to);
          i += 3 + len;
        } else if (to == 0) {
          i += 3 + len;
        } else {
          // An unknown letter stays in the text: "%%x" becomes "%" and "x" is converted next.
          out('%');
          i += 2 + len;
        }
        continue;
      }
    }
    // The byte could have started a sequence but did not, such as a lone "%", and is a plain font
    // code after all.
    int k = c;
    font_to_ascii(k, f);
    if ((k & 0xFF) == 0) break;  // no entry: the text ends here
    out(k);
    ++i;
  }
  // Cuts off the unconverted rest, also after an early end at a 0 entry.
  t.resize(o);
  return static_cast<int>(t.size());
}

int fon130_text_um(char* text, int& f) {
  if (!text) return 0;
  std::string t(text);
  const int n = fon130_text_um(t, f);
  // Fits the caller's buffer, because the conversion does not lengthen a text.
  std::memcpy(text, t.data(), t.size());
  text[t.size()] = '\0';
  return n;
}

std::string fon150_str_erw(const char* text) {
  if (!text) return {};
  return fon150_str_erw(std::string_view(text));
}

// Copies plain stretches whole and replaces the other bytes one by one.
std::string fon150_str_erw(std::string_view t) {
  TrcScope trc("fon150");
  const std::array<bool, 256>& plain = literal_plain().plain;
  std::string out;
  // In the worst case each byte becomes four characters, so the string need not grow on the way.
  out.reserve(4 * t.size() + 1);
  std::size_t i = 0;
  while (i < t.size()) {
    // A run of plain characters at once.
    std::size_t end = i;
    while (end < t.size() && plain[static_cast<unsigned char>(t[end])]) ++end;
    out.append(t.data() + i, end - i);
    if (end == t.size()) break;
    i = end;
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '@') {
      const bool plus_minus = byte_at(t, i + 1) == '+' && byte_at(t, i + 2) == '-';
      // A lone "@" within the text is doubled, so "a@b" becomes "a@@b". One that belongs to "@@"
      // or starts "@+-" is copied unchanged.
      const bool single = i > 0 && t[i - 1] != '@' && byte_at(t, i + 1) != '@';
      out += (!plus_minus && single) ? "@@" : "@";
    } else {
      // Control characters, those above 126 and "$": "@" and three digits.
      const char code[4] = {'@', static_cast<char>('0' + c / 100), static_cast<char>('0' + c / 10 % 10),
                            static_cast<char>('0' + c % 10)};
      // Leading zeros keep the code at three digits: byte 7 becomes "@007", "$" becomes "@036" and
      // 228 becomes "@228".
      out.append(code, 4);
    }
    ++i;
  }
  return out;
}
