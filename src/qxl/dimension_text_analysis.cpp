/*
 * Splits the texts of a dimension note into value, pre-text, post-text, symbol, fit and
 * deviations, and stores them in an IGES_MASS_TEXT record. Export-file texts are sorted by string
 * height and first character. DXF and DWG texts are first stripped of their MTEXT codes by a
 * scanner and then cut at letters, blanks and percent signs. For those, set_from_dxf leads: it
 * picks the text to parse, then takes tolerances from the dimension style or, failing that, from
 * the child notes. Parts are added string by string, so the order of the strings matters.
 */
#include "qxl/dimension_text_analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/igs_strc_ent.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"

namespace {

// These codes lie partly above 127, so text bytes must be compared as unsigned char; a plain char
// may be negative and would never match.
constexpr unsigned char kDiameter1 = 155;
constexpr unsigned char kDiameter2 = 158;
constexpr unsigned char kSquare = 24;
constexpr unsigned char kAlmost = 25;
constexpr unsigned char kPlusMinus = 241;    // export-file texts
constexpr unsigned char kMtextPlusMinus = 177;  // MTEXT (code page 1252)

// Gives 0 behind the end, and 0 is neither letter, digit nor percent sign. The scanners can
// therefore look several characters ahead without a length check.
unsigned char byte(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }
bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
// Signs are left out on purpose of the test: "12,5" passes throughout, while "+0.1" does not and
// so is not taken for a plain value.
bool is_number_char(unsigned char c) { return is_digit(c) || c == '.' || c == ','; }

std::string without_leading_blanks(const std::string& s) {
  const size_t from = s.find_first_not_of(' ');
  return from == std::string::npos ? std::string() : s.substr(from);
}

bool starts_plus_minus_code(std::string_view s) {
  return s.size() >= 3 && s[0] == '%' && s[1] == '%' && (s[2] == 'p' || s[2] == 'P');
}

// Characters behind the last "." or "," (0 without one).
int decimals_behind_last_separator(const std::string& v) {
  const size_t sep = v.find_last_of(".,");
  return sep == std::string::npos ? 0 : static_cast<int>(v.size() - sep - 1);
}

// A deviation read from a text; "," stands for ".".
double read_number(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return std::strtod(text.c_str(), nullptr);
}

// Sorts the numbers of tolerance strings into an upper and a lower value.
struct DeviationSort {
  bool has_upper = false, has_lower = false;
  double upper = 0.0, lower = 0.0;

  // Positive values go up and others go down, since both sides start at 0. An earlier value alone
  // on its side moves over instead of being lost: 0.1 then 0.2 ends with upper 0.2 and lower 0.1.
  // A plain "0" beside "+0.1" becomes the lower value.
  void add(double v) {
    if (v > upper) {
      if (has_upper && !has_lower) lower = upper, has_lower = true;
      upper = v, has_upper = true;
    } else {
      if (has_lower && !has_upper) upper = lower, has_upper = true;
      lower = v, has_lower = true;
    }
  }
  // Reads a tolerance string: a number of (almost) zero from a text that
  // begins with a letter is no deviation.
  void add_text(const std::string& text) {
    const double v = read_number(text);
    if (std::fabs(v) < ALLG_SYST_EPSL && is_letter(byte(text, 0))) return;
    add(v);
  }
};

// A valid table row takes precedence over the child's own record, and its type replaces the
// child's type even when the note then comes from the record. The result is null for children that
// are no notes, and the pointer is only borrowed.
const IGES_TEXT* child_note(const ELEM_SOEHNE& child, int& type) {
  type = child.type;
  if (ldv010_zeile_gueltig(child.index)) {
    const IGES_LIST& row = IGES_ELEM_LIST[child.index];
    type = row.iges_type;
    if (const auto* note = dynamic_cast<const IGES_TEXT*>(row.elem.get())) return note;
  }
  return dynamic_cast<const IGES_TEXT*>(child.recd.get());
}

}  // namespace

// 0.1 is printed as "+0.100000" and cut to "+0.1"; 10 becomes "+10." and then "+10". The decimal
// point stops the loop from eating zeros of the whole number. Values within the tolerance become
// "0" without a sign.
std::string deviation_text(double v) {
  if (std::fabs(v) < ALLG_SYST_EPSL) return "0";
  char num[64];
  std::snprintf(num, sizeof num, "%+f", v);
  std::string t = num;
  while (t.size() > 2 && t.back() == '0') t.pop_back();
  if (t.size() > 2 && t.back() == '.') t.pop_back();
  return t;
}

// ---- export-file texts ----

int IGES_MASS_TEXT::set_from_text(double value, IGES_TEXT* note) {
  TrcScope trc("ses560");
  if (!note || note->strings.empty()) return -1;
  {
    // The middle of the first string's box: its base point is the box's
    // lower left corner.
    const IGES_STRING& first = note->strings.front();
    // Half the box is turned by the string's angle and added to the base. A box 20 by 4 at the
    // origin has its middle at (10,2); turned by 90 degrees it is at (-2,10).
    VEKTOR half(first.rahm_dick / 2.0, first.rahm_hoeh / 2.0, 0.0);
    const double c = std::cos(first.roti_wnkl), s = std::sin(first.roti_wnkl);
    text_posi = VEKTOR(first.base.x + c * half.x - s * half.y, first.base.y + s * half.x + c * half.y,
                       first.base.z);
  }

  int candidate = -1;
  double greatest = 0.0, smallest = 9999.9;
  for (scan_posi = 0; scan_posi < note->anzl(); ++scan_posi) {
    IGES_STRING& str = note->strings[static_cast<size_t>(scan_posi)];
    bool numeric = true;
    for (char ch : str.string)
      if (!is_number_char(static_cast<unsigned char>(ch)) && ch != ' ') numeric = false;
    // A string of digits, separators and blanks becomes the candidate whatever its height. Another
    // string takes over only when it is taller than all before it, or when there is no candidate
    // yet.
    if (numeric) {
      candidate = scan_posi;
    } else {
      for (char& ch : str.string) {
        const auto c = static_cast<unsigned char>(ch);
        const char* word = c == kDiameter1 || c == kDiameter2 ? "diam"
                           : c == kSquare                    ? "square"
                           : c == kAlmost                    ? "almost"
                                                             : nullptr;
        // The symbol is kept as a word in the record and blanked in the note itself, so it does
        // not show up again in the value text or in the second pass.
        if (word) set_symbol(word), ch = ' ';
      }
    }
    if (str.rahm_hoeh > greatest || candidate < 0) greatest = str.rahm_hoeh, candidate = scan_posi;
    if (str.rahm_hoeh < smallest) smallest = str.rahm_hoeh;
  }
  if (candidate < 0) return -1;

  const IGES_STRING& value_string = note->strings[static_cast<size_t>(candidate)];
  set_value_text(value_string.string.c_str(), value_string.rahm_hoeh);
  mess_wert = value;
  decimals = decimals_behind_last_separator(*value_text);

  bool found = false;
  int letter_texts = 0;
  DeviationSort dev;
  for (scan_posi = 0; scan_posi < note->anzl(); ++scan_posi) {
    const IGES_STRING& str = note->strings[static_cast<size_t>(scan_posi)];
    const double h = str.rahm_hoeh;
    work = without_leading_blanks(str.string);
    const unsigned char first = byte(work, 0);
    if (note->anzl() > 1 && h <= greatest && is_letter(first)) {
      if (letter_texts == 0) {
        if (work == "R") {
          add_pretext("R");
          continue;
        }
        // The first text with a leading letter is held as a fit. If a second one follows and there
        // is no symbol, the two turn out to be a stacked pair: "H7" then "g6" become upper and
        // lower text. A lone "R" is a pre-text and is not counted.
        set_fit_text(work.c_str(), h);
        found = true;
      } else if (letter_texts == 1) {
        if (sym_text) {
          add_posttext(work.c_str(), 0);
        } else {
          if (fit_text) {
            const std::string moved = *fit_text;
            fit_text.reset();
            set_upper_text(moved.c_str(), fit_height);
          }
          set_lower_text(work.c_str(), h);
        }
        found = true;
      }
      ++letter_texts;
      continue;
    }
    // Deviations are recognised by being at most 0.9 of the greatest height, 3.15 beside 3.5. A
    // "%%p" text is accepted at full height too, while the value string itself is normally passed
    // over here.
    const bool small = h <= 0.9 * greatest;
    if (!small && !(h <= greatest && starts_plus_minus_code(work))) continue;
    if (starts_plus_minus_code(work)) {
      set_plusminus_text(work.c_str() + 3, h);
      found = true;
    } else if (first == kPlusMinus) {
      set_plusminus_text(work.c_str() + 1, h);
      found = true;
    } else {
      dev.add_text(work);
    }
  }
  // Numeric deviations are set only after all strings are read, since a later number can still
  // move an earlier one to the other side.
  if (dev.has_upper) {
    set_upper_text(deviation_text(dev.upper).c_str(), smallest);
    found = true;
  }
  if (dev.has_lower) {
    set_lower_text(deviation_text(dev.lower).c_str(), smallest);
    found = true;
  }
  return found ? 0 : -1;
}

// ---- MTEXT of DXF and DWG dimensions ----

namespace {

// Scans one MTEXT string into the plain text `work`, the stacked or
// symmetric deviations and the font settings. Every index is checked
// against the end of the text: a code cut at the end ends the scan.
struct MtextScan {
  IGES_MASS_TEXT& rec;
  std::string_view s;
  std::string& work;
  std::string upper, lower;

  // Index behind the next ';' at or after i (the end when there is none).
  size_t behind_semicolon(size_t i) const {
    const size_t semi = s.find(';', i);
    return semi == std::string_view::npos ? s.size() : semi + 1;
  }
  std::string up_to_semicolon(size_t i) const {
    if (i >= s.size()) return {};
    const size_t semi = s.find(';', i);
    return std::string(s.substr(i, semi == std::string_view::npos ? std::string_view::npos : semi - i));
  }
  static int letters(const std::string& t) {
    int n = 0;
    for (char c : t) n += is_letter(static_cast<unsigned char>(c)) ? 1 : 0;
    return n;
  }

  // Symmetric deviation: "+" and "-" followed by the characters from
  // `from` up to the next letter. Returns where the scan goes on.
  size_t symmetric(size_t from) {
    // Everything up to the next letter belongs to the deviation: "25" followed by the sign and
    // "0.1" leaves "25" in work, "+0.1" above and "-0.1" below.
    size_t end = from;
    while (end < s.size() && !is_letter(byte(s, end))) ++end;
    const std::string digits(s.substr(from, end - from));
    if (digits.empty()) return end;  // cut at the end of the text: no deviation
    upper = "+" + digits;
    lower = "-" + digits;
    return end;
  }

  // A stacked text: "^" stacks the upper and the lower deviation; "/" and
  // "#" stack a fraction, which stays in the text as "a/b" (behind a
  // blank when it follows a digit, as in 4'-0 1/4").
  size_t stacked(size_t i) {  // i at the character behind "S"
    const size_t end = behind_semicolon(i);
    const std::string body = up_to_semicolon(i);
    const size_t sep = body.find_first_of("^/#");
    if (sep != std::string::npos && body[sep] != '^') {
      if (!work.empty() && is_digit(static_cast<unsigned char>(work.back()))) work += ' ';
      work += body.substr(0, sep) + "/" + body.substr(sep + 1);
      return end;
    }
    // "+0.1^-0.2" gives an upper and a lower deviation, and "H7^g6" works the same way. A half
    // with two or more letters is a word, so it goes to the pre-text or post-text. Without a
    // separator the whole body is the upper half.
    const size_t caret = sep;
    std::string up = body.substr(0, caret);
    std::string low = caret == std::string::npos ? std::string() : body.substr(caret + 1);
    if (letters(up) > 1)
      rec.add_pretext(up.c_str());
    else
      upper = up;
    if (letters(low) >= 2)
      rec.add_posttext(low.c_str(), 0);
    else
      lower = low;
    return end;
  }

  size_t unicode(size_t i) {  // i at the backslash of "\U"
    // The start is limited to the text length because substr throws beyond it. A code other than
    // the three below is skipped without adding anything.
    const std::string_view code = s.substr(std::min(i + 2, s.size()), 5);
    if (code == "+00B0")
      work += "%%d";
    else if (code == "+00B1")
      work += "%%p";
    else if (code == "+2205")
      work += "%%c";
    return std::min(i + 7, s.size());
  }

  // A code starting at i (a backslash, or the plus-minus character).
  size_t code(size_t i) {
    if (byte(s, i) == kMtextPlusMinus) return symmetric(i + 1);
    if (i + 1 >= s.size()) return s.size();  // a lone backslash at the end
    const char letter = s[i + 1];
    switch (letter) {
      case '#': return symmetric(i + 1);
      case 'A': {
        const unsigned char n = byte(s, i + 2);
        // The alignment code with its digit and semicolon is four characters long, as in "\A1;".
        return n == '0' || n == '1' || n == '2' ? std::min(i + 4, s.size()) : i + 2;
      }
      case 'C':
      case 'H':
      case 'T':
      case 'W':
      case '`': return behind_semicolon(i + 2);
      case 'F': rec.set_font_file(up_to_semicolon(i + 2).c_str()); return behind_semicolon(i + 2);
      case 'f': {
        std::string name = up_to_semicolon(i + 2);
        name = name.substr(0, name.find('|'));
        rec.set_font(name.c_str());
        return behind_semicolon(i + 2);
      }
      case 'L':
      case 'O':
      case 'l':
      case 'o': return i + 2;
      case 'S': return stacked(i + 2);
      case 'U': return unicode(i);
      // This is how an escaped brace survives: "\{" puts "{" into the text, while run drops a bare
      // brace as grouping.
      default:  // the backslash is dropped, the character kept
        work += letter;
        return i + 2;
    }
  }

  void run() {
    size_t i = 0;
    while (i < s.size()) {
      const unsigned char c = byte(s, i);
      if (c == '\\' || c == kMtextPlusMinus) {
        i = code(i);
      } else {
        if (c != '{' && c != '}') work += static_cast<char>(c);
        ++i;
      }
    }
  }
};

bool letter_blank_or_percent(unsigned char c) { return is_letter(c) || c == ' ' || c == '%'; }
bool pretext_char(unsigned char c) { return letter_blank_or_percent(c) || c == '_' || c == '='; }

// A character code "%%nnn" (exactly three digits) at i.
bool percent_code(std::string_view w, size_t i) {
  return byte(w, i) == '%' && byte(w, i + 1) == '%' && is_digit(byte(w, i + 2)) && is_digit(byte(w, i + 3)) &&
         is_digit(byte(w, i + 4));
}

size_t find_letter_blank_or_percent(const std::string& w, size_t from) {
  for (size_t i = from; i < w.size(); ++i)
    if (letter_blank_or_percent(byte(w, i))) return i;
  return std::string::npos;
}

}  // namespace

// Strings are handled one by one, and position and angle are those of the last one. Trace for
// "%%c25 H7": pre-text "%%c", value "25" and, behind the blank, fit "H7". The result is the value
// length of the last string, 0 when it has none, or -1 without a note.
int IGES_MASS_TEXT::parse_mtext(IGES_TEXT* note, int placeholder_seen) {
  TrcScope trc("ses560");
  if (!note) return -1;
  int value_length = 0;
  for (IGES_STRING& str : note->strings) {
    text_posi = str.base;
    angle = str.roti_wnkl;
    work.clear();
    MtextScan scan{*this, str.string, work, {}, {}};
    scan.run();
    const double h = str.char_brei;
    set_upper_text(scan.upper.c_str(), h);
    set_lower_text(scan.lower.c_str(), h);

    const std::string w = work;
    const size_t n = w.size();
    size_t value_from = 0, value_to = n;
    bool value_empty = false;
    size_t start = 0;
    const size_t angle_brackets = w.find("<>");
    if (angle_brackets != std::string::npos && angle_brackets > 0) {
      add_pretext(w.substr(0, angle_brackets).c_str());
      // The search starts at the placeholder, so letters in front of it are not taken for the end
      // of the value. In "R<> mm" the pre-text is "R", the value text "<>" and the post-text "mm".
      start = value_from = angle_brackets;
    }
    size_t e = find_letter_blank_or_percent(w, start);
    if (e == 0) {
      // A "%%nnn" code stays whole in the pre-text: its digits are no value.
      size_t j = 0;
      while (j < n && (percent_code(w, j) || pretext_char(byte(w, j)))) j += percent_code(w, j) ? 5 : 1;
      if (j < n) {
        add_pretext(w.substr(0, j).c_str());
        value_from = j;
        e = find_letter_blank_or_percent(w, j);
      } else {
        add_pretext(w.c_str());
        value_empty = true;
        e = std::string::npos;
      }
    }
    if (!value_empty && e != std::string::npos && e > 0) {
      value_to = e;
      size_t k = 0;
      while (e + k < n && w[e + k] == ' ') ++k;
      const std::string tail = w.substr(e + k);
      // A letter with one other character, such as "H7", is a fit. A "%%p" tail is split behind
      // its number, and the rest goes to the post-text. Other tails are post-text, with the count
      // of skipped blanks passed along.
      if (tail.size() == 2 && is_letter(byte(tail, 0)) && !is_letter(byte(tail, 1))) {
        set_fit_text(tail.c_str(), h);
      } else if (starts_plus_minus_code(tail)) {
        size_t t = 3;
        while (t < tail.size() && is_number_char(byte(tail, t))) ++t;
        set_plusminus_text(tail.substr(0, t).c_str(), h);
        add_posttext(tail.substr(t).c_str(), 0);
      } else {
        add_posttext(tail.c_str(), static_cast<int>(k));
      }
    }
    value_length = 0;
    if (!value_empty) {
      const std::string value = w.substr(value_from, value_to > value_from ? value_to - value_from : 0);
      bool word = false;
      // A slash marks a fraction such as "3/4", which is kept as text and not as a value.
      // placeholder_seen decides on which side of the value it goes.
      for (char c : value) word = word || is_letter(static_cast<unsigned char>(c)) || c == '/';
      if (word) {
        if (placeholder_seen)
          add_posttext(value.c_str(), 0);
        else
          add_pretext(value.c_str());
        decimals = -1;
      } else if (!value.empty()) {
        set_value_text(value.c_str(), h);
        value_length = static_cast<int>(value_text->size());
      }
    }
  }

  if (!value_text && pre_text) {
    // With no value found, digits at the end of the pre-text are taken as the value, leaving at
    // least one character. For "%%12925" the cut first falls behind "%%", then moves to 5 so that
    // the code stays whole and "25" is the value.
    size_t cut = pre_text->size();
    while (cut > 1 && is_number_char(byte(*pre_text, cut - 1))) --cut;
    // The digits of a "%%nnn" code are not cut off it.
    for (size_t p = cut >= 4 ? cut - 4 : 0; p + 2 <= cut; ++p)
      if (percent_code(*pre_text, p) && p + 5 > cut) cut = std::min(p + 5, pre_text->size());
    if (cut < pre_text->size()) {
      const std::string number = pre_text->substr(cut);
      pre_text->erase(cut);
      value_text = number;
    } else if (!placeholder_seen) {
      decimals = -1;
    }
  }
  // A value text overrides the -1 that a word or fraction set earlier.
  if (value_text) decimals = decimals_behind_last_separator(*value_text);
  set_colour(note->attr.farb_numm);
  return value_length;
}

// ---- DXF and DWG dimensions ----

std::unique_ptr<IGES_TEXT> dimension_note(const IGES_MASS& dim) {
  std::unique_ptr<IGES_TEXT> out;
  for (const ELEM_SOEHNE& child : dim.parts) {
    int type = 0;
    const IGES_TEXT* note = child_note(child, type);
    if (!note || type != 212) continue;
    if (!out) {
      out = std::make_unique<IGES_TEXT>();
      out->copy(note);
      if (dim.offs_flag)
        for (IGES_STRING& s : out->strings) s.base = PUNKT(s.base + dim.offs_pnkt);
      continue;
    }
    for (const IGES_STRING& s : note->strings) {
      out->add_string(s.string.c_str(), nullptr, s.base, s.rahm_hoeh, s.roti_wnkl, s.slant, s.spacing, s.flag);
      IGES_STRING& added = out->strings.back();
      // Box width and character size are not part of the add_string call and must be copied
      // afterwards; parse_mtext reads char_brei as the text height.
      added.rahm_dick = s.rahm_dick;
      added.char_brei = s.char_brei;
    }
  }
  return out;
}

// The count covers all strings even if the joined text was cut to the capacity; a negative
// capacity means no limit. The font is that of the last string.
int ses509_check_dxf_mass_text(IGES_MASS* dim, std::string& font, int capacity, std::string& text) {
  TrcScope trc("ses509");
  text.clear();
  font.clear();
  int count = 0;
  for (const ELEM_SOEHNE& child : dim->parts) {
    int type = 0;
    const IGES_TEXT* note = child_note(child, type);
    if (!note || type != 212) continue;
    for (const IGES_STRING& s : note->strings) {
      text += s.string;
      font = s.Font.Font;
      ++count;
    }
  }
  if (capacity >= 0 && text.size() > static_cast<size_t>(capacity)) text.resize(static_cast<size_t>(capacity));
  return count;
}

int ses560_dxf_search_abma(IGES_MASS* dim, std::string& fit, std::string& symmetric, std::string& upper,
                           std::string& lower) {
  TrcScope trc("ses560");
  fit.clear(), symmetric.clear(), upper.clear(), lower.clear();
  std::vector<const IGES_TEXT*> notes;
  double greatest = 0.0;
  // All notes are gathered first, because the height tests below need the greatest height over
  // every one of them.
  for (const ELEM_SOEHNE& child : dim->parts) {
    int type = 0;
    const IGES_TEXT* note = child_note(child, type);
    if (!note || (type != 212 && type != 6051)) continue;
    notes.push_back(note);
    for (const IGES_STRING& s : note->strings) greatest = std::max(greatest, s.rahm_hoeh);
  }
  bool found = false;
  int letter_texts = 0;
  DeviationSort dev;
  for (const IGES_TEXT* note : notes) {
    for (const IGES_STRING& s : note->strings) {
      const std::string t = without_leading_blanks(s.string);
      const double h = s.rahm_hoeh;
      if (notes.size() > 1 && h <= greatest && is_letter(byte(t, 0))) {
        if (letter_texts == 0) {
          fit = t;
        } else if (letter_texts == 1) {
          // The second letter text shows that the first was no fit but the upper half of a pair,
          // so it moves up. Further letter texts are only counted.
          upper = fit;
          lower = t;
          fit.clear();
        }
        ++letter_texts;
        found = true;
        continue;
      }
      const bool plus_minus = starts_plus_minus_code(t);
      if (!(h <= 0.9 * greatest || (h <= greatest && plus_minus))) continue;
      if (plus_minus) {
        // Replaces "%%p" by "@+-", so "%%p0.1" becomes "@+-0.1", the same form set_from_dxf builds
        // from the style. The break leaves this note only; the following notes are still read.
        symmetric = "@+-" + t.substr(3);
        found = true;
        break;
      }
      dev.add_text(t);
    }
  }
  if (dev.has_upper) upper = deviation_text(dev.upper), found = true;
  if (dev.has_lower) lower = deviation_text(dev.lower), found = true;
  return found ? 0 : -1;
}

int IGES_MASS_TEXT::set_from_dxf(IGES_MASS* dim, const DXF_DIMSTYLE* style) {
  TrcScope trc("ses560");
  const double dimscale = style ? style->d40[0] : 0.0;
  const double dimtp = style ? style->d40[7] : 0.0;
  const double dimtm = style ? style->d40[8] : 0.0;
  const bool dimtol = style && style->i70[0] != 0;
  const bool dimlim = style && style->i70[1] != 0;
  const double dimtxt = style ? style->d140[0] : 0.0;

  // Without a text height in the style 3.5 is used, and a positive scale multiplies it: 3.5 at
  // scale 2 gives 7. A null style leaves the tolerances off as well.
  double h = dimtxt > 0.0 ? dimtxt : 3.5;
  if (dimscale > 0.0) h *= dimscale;

  std::unique_ptr<IGES_TEXT> note = dimension_note(*dim);
  const size_t n = note && !note->strings.empty() ? static_cast<size_t>(std::max(note->strings[0].char_anzl, 0)) : 0;
  // The dimension's own text replaces the note's first string only if it is longer and begins
  // differently. "%%c25" replaces "25", but "25 H7" does not.
  if (dim->text.size() > n &&
      (n == 0 || !note || note->strings.empty() || note->strings[0].string.compare(0, n, dim->text, 0, n) != 0)) {
    if (note && !note->strings.empty()) {
      note->strings[0].string = dim->text;
      note->strings[0].char_anzl = static_cast<std::int32_t>(dim->text.size());
    } else {
      if (!note) note = std::make_unique<IGES_TEXT>();
      note->add_string(dim->text.c_str(), nullptr, PUNKT(0, 0, 0), h, 0.0, 0.0, 1.0, 0);
    }
  }
  const int parsed = parse_mtext(note.get(), 1);

  std::string fit, symmetric, upper, lower;
  bool from_style = false;
  if (dimtol || dimlim) {
    char num[80];
    // Equal tolerances make one symmetric text, 0.1 giving "@+-0.100000". Unequal ones give two,
    // and dimtm is negated because it counts downwards: 0.2 and 0.1 give "@+0.200000" and
    // "@-0.100000". If both are zero the style says nothing, and the notes are searched.
    if (std::fabs(dimtm - dimtp) < ALLG_SYST_EPSL) {
      if (dimtm > ALLG_SYST_EPSL) {
        std::snprintf(num, sizeof num, "@+-%f", dimtm);
        symmetric = num;
        from_style = true;
      }
    } else {
      std::snprintf(num, sizeof num, "@%+f", dimtp);
      upper = num;
      std::snprintf(num, sizeof num, "@%+f", -dimtm);
      lower = num;
      from_style = true;
    }
  }
  if (!from_style) {
    const bool found = ses560_dxf_search_abma(dim, fit, symmetric, upper, lower) == 0;
    // With neither a value nor a deviation, a note of several strings is kept whole as pre-text,
    // up to 255 characters, so that its wording is not lost.
    if (parsed == 0 && !found) {
      std::string font, joined;
      if (ses509_check_dxf_mass_text(dim, font, 255, joined) > 1) add_pretext(joined.c_str());
    }
  }
  if (!symmetric.empty()) set_plusminus_text(symmetric.c_str(), 0.9 * h);
  set_upper_text(upper.c_str(), 0.9 * h);
  set_lower_text(lower.c_str(), 0.9 * h);
  return 0;
}
