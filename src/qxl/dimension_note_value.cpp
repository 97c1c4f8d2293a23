/*
 * Turns the strings of a dimension note into a value and the texts around it. The entry point
 * clears the result, picks one of two readers by the flag field and, once a reader succeeds,
 * transforms the text angle. The structured reader gives the strings roles by position, form
 * number or first character, then copies them by role. The free reader works from geometry: it
 * sorts pieces into levels and height classes, joins neighbours, takes the first piece as the
 * value, places the rest around it and splits the value's text with regular expressions. It trims
 * the note's own strings on the way.
 */
#include "qxl/dimension_note_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/igs_strc_ent.h"
#include "igesmodel/ldv_table.h"
#include "qxl/dimension_text_piece.h"

namespace {

constexpr int kFlagFieldLength = 26;
constexpr int kNoValue = 127;
// VALUE_PATTERN and the expressions in masked() spell these codes in hexadecimal (24 is x18, 30 is
// x1e, 31 is x1f), so a changed code has to change there too.
constexpr char kSquare = 24, kAlmost = 25, kDiameter = 29, kDegree = 30, kPlusMinus = 31;
constexpr int kUnigraphics = 6, kProren = 7;

void test_print(const char* line) {
  if (IGES_TEST_ART > 3) std::printf("%s\n", line);
}

// Compares directly because std::isdigit must not be given a negative char, which codes above 127
// are where char is signed.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// ---- structured notes ----

// The text of string `pos` (from 1) when the note has that many strings.
std::string at(const IGES_TEXT* note, int pos) {
  // Position 0 marks an absent role and gives an empty text, so callers pass the members of
  // Positions unchecked.
  return pos >= 1 && pos <= note->anzl() ? ses549_hole_mass_text(note, pos - 1) : std::string();
}

char first_non_blank(const std::string& s) {
  const size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? '\0' : s[i];
}

// True when the text does not read as a number or reads as 0; `rest` is
// the number of characters behind what was read (all when nothing was).
bool no_number_or_zero(const std::string& s, size_t& rest) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  const size_t used = static_cast<size_t>(end - s.c_str());
  rest = s.size() - used;
  return used == 0 || v == 0.0;
}

// Characters that may open a value string. The cast is needed because 216 and 248 would compare as
// negative numbers where char is signed.
bool value_sign(char a) {
  const auto c = static_cast<unsigned char>(a);
  return a == 'R' || a == '(' || a == '[' || c == 216 || c == 248 || a == kDiameter || a == kSquare ||
         a == kAlmost;
}

// String numbers from 1, with 0 for a role the note does not have: v value, h upper deviation, t
// lower deviation, p pre-text, m middle text, n post-text.
struct Positions {
  int v = 0, h = 0, t = 0, p = 0, m = 0, n = 0;
};

// Below five strings, forms 2 to 5 fix the roles outright; other forms have them deduced from the
// first non-blank characters. From five strings on the configured positions apply, and form 5
// overrides only value and deviations.
Positions structured_positions(const IGES_TEXT* note, int form) {
  Positions s;
  const int c = note->anzl();
  if (c >= 5) {
    if (form == 5)
      s.v = 1, s.h = 2, s.t = 3;
    else
      s.v = TXTB_INDX, s.h = TXTH_INDX, s.t = TXTT_INDX;
    s.p = TXTV_INDX, s.n = TXTN_INDX, s.m = TXTM_INDX;
    return s;
  }
  const std::string s1 = at(note, 1), s2 = at(note, 2), s3 = at(note, 3);
  const char a = first_non_blank(s1), b = first_non_blank(s2), d = first_non_blank(s3);
  size_t rest = 0;
  // strtod reads nothing from "R25" or "(12)", so a leading value sign is what keeps such a string
  // as the value.
  const bool no_value_first = no_number_or_zero(s1, rest) && !value_sign(a);
  if (c == 3 || c == 4) {
    switch (form) {
      case 5: s.v = 1, s.h = 2, s.t = 3; if (c == 4) s.n = 4; return s;
      case 4: s.v = 1, s.t = 2, s.n = 3; if (c == 4) s.p = 4; return s;
      case 3: s.v = 1, s.h = 2, s.n = 3; if (c == 4) s.p = 4; return s;
      case 2: s.v = 1, s.m = 2, s.n = 3; if (c == 4) s.p = 4; return s;
      default: break;
    }
    // k gains 1 when string 2 gets a role and 2 when string 3 does. "12.5", "+0.1", "-0.2" gives
    // 3, leaving nothing over. "12.5", "H7", "mm" gives 0, so string 3 becomes the post-text, k
    // turns 2, and string 2 becomes the middle text.
    int k = 0;
    if (no_value_first)
      s.p = 1, s.v = 2, ++k;
    else
      s.v = 1;
    if (s.v != 2) {
      if (b == '+') s.h = 2, ++k;
      else if (b == '-') s.t = 2, ++k;
    }
    if (s.h != 2 && d == '+') s.h = 3, k += 2;
    if (s.t != 2 && d == '-') s.t = 3, k += 2;
    // A deviation of 0 carries no sign and is recognised by its partner: after "+0.1" in string 2,
    // a "0" in string 3 is the lower deviation. The next three tests cover the other arrangements.
    if (s.h == 2 && d == '0') s.t = 3, k += 2;
    if (s.t == 2 && d == '0') s.h = 3, k += 2;
    if (s.h == 3 && b == '0') s.t = 2, ++k;
    if (s.t == 3 && b == '0') s.h = 2, ++k;
    if (k < 2) s.n = 3, k += 2;
    if (k == 2) s.m = 2;
    if (c == 4) {
      if (s.n == 0)
        s.n = 4;
      else if (s.p == 0)
        s.p = 4;
    }
    return s;
  }
  // two strings
  switch (form) {
    case 3: s.v = 1, s.h = 2; return s;
    case 4: s.v = 1, s.t = 2; return s;
    case 2: s.v = 1, s.n = 2; return s;
    default: break;
  }
  // Here k ends at 1 only if string 1 is the value and string 2 has no sign, as in "25", "H7";
  // string 2 is then the middle text. A bare "0" in string 1 leaves rest at 0 and is dropped,
  // while "DIA" leaves 3 and becomes the pre-text.
  int k = 0;
  if (no_value_first) {
    s.v = 2, k += 2;
    if (rest > 0) s.p = 1, ++k;
  } else {
    s.v = 1, ++k;
  }
  if (s.v != 2) {
    if (b == '+') s.h = 2, k += 2;
    else if (b == '-') s.t = 2, k += 2;
  }
  if (k == 1) s.m = 2;
  return s;
}

// The text behind the first non-zero number of s ("," read as ".").
std::string behind_first_number(std::string s) {
  // "25,4 +0,1" becomes "25.4 +0.1" and yields " +0.1". Unreadable characters and zeros are
  // stepped over; without a non-zero number the result is empty.
  std::replace(s.begin(), s.end(), ',', '.');
  const char* p = s.c_str();
  while (*p) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    if (v != 0.0) return std::string(end);
    p = end;
  }
  return {};
}

int structured_note(IGES_TEXT* note, long row, DimensionNoteTexts& out) {
  const int form = ldv010_zeile_gueltig(row) ? IGES_ELEM_LIST[row].form : 0;
  const Positions s = structured_positions(note, form);
  const int c = note->anzl();

  const std::string value_string = at(note, s.v);
  size_t i = 0;
  while (i < value_string.size() && !(is_digit(value_string[i]) || value_string[i] == '.' || value_string[i] == ','))
    ++i;
  // Only the first run of digits and separators counts, so "R12,50" gives "12.50".
  while (i < value_string.size() && (is_digit(value_string[i]) || value_string[i] == '.' || value_string[i] == ','))
    out.value += value_string[i] == ',' ? '.' : value_string[i], ++i;
  const size_t dot = out.value.find('.');
  // For "12.50" this is 5 - 2 - 1 = 2, and the final 0 sets show_zeros. The marker for an empty
  // value keeps it distinct from a whole number with 0 decimals.
  out.decimals = out.value.empty() ? kNoValue : dot == std::string::npos ? 0 : static_cast<int>(out.value.size() - dot - 1);
  out.show_zeros = dot != std::string::npos && out.value.back() == '0';

  out.upper = at(note, s.h);
  // Without an upper string, a deviation may stand in the value string itself, behind the number.
  if (out.upper.empty()) out.upper = behind_first_number(value_string);
  out.lower = at(note, s.t);
  out.tol_kind = out.upper.empty() && out.lower.empty() ? 0 : 1;
  out.middle = at(note, s.m);
  out.pre = at(note, s.p);
  size_t k = 0;
  // Stops at punctuation as well as at digits, so "R12" adds "R" to the pre-text but "(12)" adds
  // nothing.
  while (k < value_string.size() && !is_digit(value_string[k]) && !std::ispunct(static_cast<unsigned char>(value_string[k])))
    ++k;
  out.pre += value_string.substr(0, k);
  out.post = at(note, s.n);

  // The index needs no test here because the caller chooses this reader only after finding the
  // flag string.
  IGES_STRING& flags = note->strings[static_cast<size_t>(TXTP_INDX - 1)];
  fon130_str_um(&flags);
  out.symbol = flags.string;

  const double scale = piece_view_scale();
  if (s.v >= 1 && s.v <= c) {
    const IGES_STRING& vs = note->strings[static_cast<size_t>(s.v - 1)];
    out.height = vs.rahm_hoeh * scale;
    out.angle = vs.roti_wnkl;
    out.position = vs.base;
  }
  // With a pre-text the dimension text starts at that string, so its base replaces the value's;
  // height and angle stay the value's.
  if (s.p >= 1 && s.p <= c && !out.pre.empty()) out.position = note->strings[static_cast<size_t>(s.p - 1)].base;
  for (int j = 0; j < std::min(c, 7); ++j) {
    const IGES_STRING& str = note->strings[static_cast<size_t>(j)];
    if (str.char_anzl > 0) out.length += str.rahm_dick;
  }
  return 0;
}

// ---- free notes ----

using dimtext::Range;
using dimtext::Regex;

// Overwrites subexpression 1 of every match of the expression with "_".
void mask_all(Regex& re, std::string& text) {
  // The guard bounds the rounds by the text length, so an expression that still matched its own
  // masked text could not loop forever.
  for (size_t guard = 0; guard <= text.size() && re.match(text); ++guard) {
    const Range r = re.group(1);
    if (!r.valid()) break;
    text = dimtext::replace_char(text, r, '_');
  }
}

// Hides numbers that are not the dimension value, so that VALUE_PATTERN passes over them. Ranges
// found in this copy are applied to the unmasked text, so masking must keep every character
// position.
std::string masked(const std::string& text) {
  static Regex bracketed("(\\( *[0-9]+ *[x*] *\\))");
  static Regex angle_repetition("([0-9]+[.,]?[0-9]*\x1e *[x*] *[0-9]+[.,]?[0-9]*)");
  static Regex signed_number("([-+\x1f] *[0-9]*[.,]?[0-9]+)");
  static Regex repetition("([0-9]+ *[*x] *[.,0-9]+.*=)");
  static Regex fit("[.,0-9]([a-zA-Z][0-9]+)([^.]|$)");
  std::string m = text;
  mask_all(bracketed, m);
  mask_all(angle_repetition, m);
  mask_all(signed_number, m);
  // Has to precede the fits, because the "x12" in "4x12=48" also looks like a letter with digits.
  // Masked, that text reads "_____48" and leaves 48 as the value.
  mask_all(repetition, m);
  mask_all(fit, m);
  return m;
}

// Group 1 is an optional sign, group 2 the number, including forms with degrees, minutes and
// seconds or a leading separator, and group 3 a degree code behind it.
#define VALUE_PATTERN "([\x18\x19\x1d\xd8\xf8R]?) *([0-9]+[.,\x1e]?[0-9]*'?[0-9]*\"?[0-9]*|[.,][0-9]+)(\x1e?)"

void strip_trailing_blanks(IGES_STRING& s) {
  while (!s.string.empty() && s.string.back() == ' ') s.string.pop_back();
  // The count must not exceed the trimmed text; a string of blanks ends at 0 and is later removed
  // as a piece.
  s.char_anzl = std::min<std::int32_t>(s.char_anzl, static_cast<std::int32_t>(s.string.size()));
}

void align_dialect_strings(IGES_TEXT* note) {
  if (IGES_SPEZ_ART != kUnigraphics && IGES_SPEZ_ART != kProren) return;
  auto& st = note->strings;
  // Brackets held as separate strings take the height of the string between them, so that a
  // different height does not put them in another height class.
  if (st.size() == 3 && st[0].string == "(" && st[2].string == ")") {
    for (IGES_STRING* bracket : {&st[0], &st[2]}) {
      bracket->rahm_hoeh = st[1].rahm_hoeh;
      textpos_korr(st[1].roti_wnkl, st[1].base, bracket->base);
    }
  }
  for (size_t i = 1; i < st.size(); ++i)
    if (st[i].string == "n" && st[i].font_code >= 1000) {
      st[i].rahm_hoeh = st[0].rahm_hoeh;
      textpos_korr(st[0].roti_wnkl, st[0].base, st[i].base);
    }
}

// Moves a code 31 at the end of a deviation to its front.
bool plus_minus_last(std::string& text) {
  // Turns "0.1" followed by code 31 into code 31 followed by "0.1", the order the middle text
  // uses. The result tells the caller that the text is a symmetric tolerance.
  if (text.empty() || text.back() != kPlusMinus) return false;
  text.pop_back();
  text.insert(text.begin(), kPlusMinus);
  return true;
}

int free_note(IGES_TEXT* note, const IGES_TRMT* trmt, DimensionNoteTexts& out) {
  out.middle.clear(), out.lower.clear(), out.upper.clear();
  out.tol_kind = 0;
  for (IGES_STRING& s : note->strings) strip_trailing_blanks(s);
  align_dialect_strings(note);
  if (note->strings.empty()) {
    test_print("-> Kein Masstext vorhanden !");
    return -1;
  }
  // Levels and positions are compared along one common text direction, so a note with mixed angles
  // is rejected.
  for (const IGES_STRING& s : note->strings)
    if (std::fabs(s.roti_wnkl - note->strings[0].roti_wnkl) > ALLG_SYST_EPSL) {
      test_print("-> verschiedene Stringwinkel !");
      return -1;
    }

  Text_info info(note, trmt);
  Text_info_Iterator it(info);

  test_print("-> Levels vergleichen :");
  it.sorted_by(Text_info_Iterator::by_y);
  // The start value lies below any real coordinate, so the first remaining piece opens level 1.
  // Pieces that compare equal in y share a level.
  double level_y = -9e30;
  int level = 0;
  for (String_info* p = it.next(); p; p = it.next()) {
    if (piece_compare(p->height(), 0.0) == 0) {
      test_print("-> Text mit Hoehe 0 entfernt !");
      p->set_joined();
    } else if (p->char_count() <= 0) {
      test_print("-> Text mit Laenge 0 entfernt !");
      p->set_joined();
    } else {
      if (piece_compare(p->y, level_y) != 0) level_y = p->y, ++level;
      p->level = level;
    }
  }
  it.sorted_by(Text_info_Iterator::by_height);
  // Heights met as 2.5, 2.5, 3.5 get classes 1, 1, 2. After the loop klass holds the last class,
  // which the value piece must belong to.
  double class_height = -99999.0;
  int klass = 0;
  for (String_info* p = it.next(); p; p = it.next()) {
    if (piece_compare(p->height(), class_height) != 0) class_height = p->height(), ++klass;
    p->klass = klass;
  }
  it.sorted_by(Text_info_Iterator::by_position);
  std::vector<String_info*> order;
  for (String_info* p = it.next(); p; p = it.next()) order.push_back(p);
  // Each piece absorbs the later ones that fit it, in position order; only pieces not absorbed get
  // a text and go on to rest.
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i]->joined) continue;
    for (size_t j = i + 1; j < order.size(); ++j)
      if (!order[j]->joined && order[i]->joinable(*order[j])) order[i]->join(*order[j]);
  }
  std::vector<String_info*> rest;
  for (String_info* p : order)
    if (!p->joined) p->build_text(), rest.push_back(p);

  if (rest.empty() || rest[0]->klass != klass) return -1;
  String_info* value = rest[0];
  if (value->text == "0") {
    if (rest.size() < 2 || rest[1]->klass != klass) return -1;
    rest[1]->set_joined();
    rest.erase(rest.begin() + 1);
  } else {
    // A further "0" of the value's height on another level is dropped, since it would otherwise
    // count as a piece in the placement below. The index stays put after an erase because the next
    // piece moves into its place.
    for (size_t i = 2; i < rest.size();)
      if (rest[i]->text == "0" && rest[i]->klass == value->klass && rest[i]->level != value->level) {
        rest[i]->set_joined();
        rest.erase(rest.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
  }

  String_info *upper = nullptr, *lower = nullptr, *middle = nullptr, *post = nullptr;
  auto place = [&](String_info* p) {
    if (p->level < value->level) lower = p, test_print("   down");
    else if (p->level > value->level) upper = p, test_print("   up");
    else middle = p, test_print("   middle");
  };
  // At most four pieces are accepted: the value, up to two adjoining texts and one post-text
  // behind them. Anything left over fails the note rather than being lost silently.
  if (rest.size() >= 2) {
    String_info* second = rest[1];
    if (value->adjoinable(*second)) {
      test_print("-> adjoining second text");
      place(second);
      if (rest.size() >= 3) {
        String_info* third = rest[2];
        if (value->adjoinable(*third)) {
          test_print("-> third text adjoinable");
          if (third->level < value->level) {
            // Two pieces below the value are accepted only if they can be joined into one lower
            // text.
            if (lower) {
              if (!lower->joinable(*third)) return -1;
              lower->join(*third);
            } else {
              lower = third;
            }
          } else if (third->level > value->level) {
            if (upper) return -1;
            upper = third;
          } else {
            if (upper || lower || middle) return -1;
            middle = third;
          }
          if (rest.size() >= 4) {
            if (!value->postfixable(*rest[3])) {
              test_print("-> fourth text not postfixable");
              return -1;
            }
            if (rest.size() > 4) return -1;
            post = rest[3];
            test_print("-> fourth text postfixable");
          }
        } else {
          if (!value->postfixable(*third)) {
            test_print("-> third text not adjoinable, not postfixable");
            return -1;
          }
          if (rest.size() > 3) return -1;
          post = third;
          test_print("-> third text postfixable");
        }
      }
    } else {
      if (!value->postfixable(*second)) {
        test_print("-> second can not be handled");
        return -1;
      }
      if (rest.size() > 2) return -1;
      post = second;
      test_print("-> second text not adjoinable");
    }
  }
  // The lower piece may have absorbed the third one since its text was built, so the texts are
  // built again.
  for (String_info* p : {upper, lower, middle, post})
    if (p) p->build_text();
  value->build_text();

  // The value on the value piece's text.
  const std::string t = value->text;
  const std::string m = masked(t);
  static Regex anywhere(VALUE_PATTERN);
  static Regex at_end(VALUE_PATTERN "$");
  // With neighbouring pieces the number must end the value's text; alone, it may be followed by a
  // fit or post-text.
  Regex& value_re = upper || lower || middle || post ? at_end : anywhere;
  if (!value_re.match(m)) {
    test_print("-> Keine Masszahl gefunden !");
    return -1;
  }
  const Range whole = value_re.group(0);
  std::string symbol = dimtext::of(t, value_re.group(1));
  const bool symbol_found = !symbol.empty();
  std::string number = dimtext::of(t, value_re.group(2));
  std::string pre = dimtext::before(t, whole);
  std::string post_text = dimtext::behind(t, whole);

  if (post) {
    if (post_text.empty())
      post_text = post->text;
    else
      test_print("-> Zwei Posttexte !!");
  }
  // Matching brackets around the value become the symbol and the sign moves to the pre-text:
  // "(R25)" gives symbol "()", pre-text "R" and an empty post-text.
  if (!pre.empty() && !post_text.empty() &&
      ((pre[0] == '(' && post_text[0] == ')') || (pre[0] == '[' && post_text[0] == ']'))) {
    const bool round = pre[0] == '(';
    pre = pre.substr(1) + symbol;
    post_text = post_text.substr(1);
    symbol = round ? "()" : "[]";
  }
  // A repetition directly in front of the value becomes the symbol: "4x12.5=50" has value 50,
  // symbol "4x12.5=" and an empty pre-text.
  if (!symbol_found) {
    static Regex repetition("([0-9]+ *[*x] *[.,0-9]+.*=\\)?)$");
    if (repetition.match(pre)) {
      Range r = repetition.group(1);
      if (symbol == "()" || symbol == "[]") {
        pre += symbol[0];
        post_text.insert(post_text.begin(), symbol[1]);
        ++r.from;
      }
      symbol = dimtext::substr(pre, r.from, r.length());
      pre = dimtext::substr(pre, 0, r.from);
    }
  }
  // "25H7" arrives here with post-text "H7", which becomes the middle text with tolerance kind 2.
  if (!upper && !lower && !middle) {
    static Regex fit("^[A-Za-z][0-9]+");
    if (fit.match(post_text)) {
      const Range r = fit.group(0);
      out.middle = dimtext::of(post_text, r);
      post_text = dimtext::behind(post_text, r);
      out.tol_kind = 2;
      if (IGES_TEST_ART > 3) std::printf("-> Fitting : %s\n", out.middle.c_str());
    }
  }
  out.symbol = symbol;
  out.value = dimtext::tr(number, ",", ".");
  out.pre = pre;
  out.post = post_text;
  if (out.symbol == "R" && out.pre.empty()) out.pre = "R", out.symbol.clear();

  // A single deviation that starts with code 31 is symmetric, whatever level it stands on, and so
  // counts as the middle text.
  if (upper && !lower && !middle && upper->first_char() == kPlusMinus) middle = upper, upper = nullptr;
  if (lower && !upper && !middle && lower->first_char() == kPlusMinus) middle = lower, lower = nullptr;
  if (upper) {
    out.upper = upper->text;
    if (plus_minus_last(out.upper) && !middle) out.middle = out.upper, out.upper.clear();
  }
  if (lower) {
    out.lower = lower->text;
    if (plus_minus_last(out.lower) && !middle) out.middle = out.lower, out.lower.clear();
  }
  if (middle) out.middle = middle->text;

  // Measured from the value's left edge to the farthest right end, so stacked deviations are not
  // added up.
  double right = value->right_end();
  for (String_info* p : {upper, lower, middle, post})
    if (p) right = std::max(right, p->right_end());
  out.length = right - value->x;

  if (!out.post.empty() && out.post[0] == kPlusMinus && !middle) out.middle = out.post, out.post.clear();

  out.height = value->height();
  out.angle = value->string->roti_wnkl;
  out.position = value->string->base;

  // A degree code separates like a dot: 30, code 30, then 15 counts two characters behind it.
  const size_t sep = out.value.find_first_of(std::string(".") + kDegree);
  out.decimals = sep == std::string::npos ? 0 : static_cast<int>(out.value.size() - sep - 1);
  out.show_zeros = sep != std::string::npos && out.value.back() == '0';
  if (!out.upper.empty() || !out.lower.empty()) out.tol_kind = 0;
  return 0;
}

}  // namespace

std::string ses549_hole_mass_text(const IGES_TEXT* note, int index) {
  TrcScope trc("ses549");
  if (!note || index < 0 || index >= note->anzl()) return {};
  String_info piece;  // one piece alone: its chain text is the string's
  // The cast is needed only because the piece holds a non-const pointer.
  piece.string = const_cast<IGES_STRING*>(&note->strings[static_cast<size_t>(index)]);
  return piece.chain_text();
}

int ses501_hole_masswp(IGES_TEXT* note, long row, const IGES_TRMT* trmt, DimensionNoteTexts& out) {
  TrcScope trc("ses501");
  // Cleared before the first return, so a failed call leaves no values from an earlier dimension.
  out = DimensionNoteTexts{};
  if (!note) return -1;
  if (IGES_TEST_ART > 3) {
    std::printf("Masstexte :\n");
    for (const IGES_STRING& s : note->strings) std::printf("  \"%s\"\n", s.string.c_str());
  }
  // The tests run in this order so that the flag string is indexed only when the note is long
  // enough.
  const bool structured = TXTP_INDX >= 2 && note->anzl() >= TXTP_INDX &&
                          note->strings[static_cast<size_t>(TXTP_INDX - 1)].char_anzl == kFlagFieldLength;
  const int result = structured ? structured_note(note, row, out) : free_note(note, trmt, out);
  if (result != 0) return result;
  // Both readers deliver the angle as stored in the note, so it is transformed once, here.
  egr355_VEC_trf_ang(out.angle, trmt);
  return 0;
}
