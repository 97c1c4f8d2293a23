/*
 * Builds the option list of a dimension statement as text from three kinds of source: IGES values
 * with their leaders, a DXF style, or a text record. The builders call open_list first, which
 * replaces the output and leaves the outer brace open, then append words with a trailing blank and
 * close the brace last. Text from the input gets into the list as checked digits or as a quoted
 * string; otherwise it just selects fixed words.
 */
#include "qxl/dimension_value_settings.h"

#include <cctype>
#include <string>

#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_quote.h"

namespace {

constexpr int kDefaultDigits = 2;
constexpr int kNoValueDigits = 127;  // the note had no value text

void open_list(std::string& out, int decimals) {
  out = "{ { \"digits\", " + std::to_string(ses_value_digits(decimals)) + " } ";
}

bool at(const std::string& s, size_t pos, const char* two) { return s.compare(pos, 2, two) == 0; }

// Leader form on the target side; -1 for a missing leader or row.
int target_form(const IGES_MSPF* leader, long row) {
  if (!leader) return -1;
  const int iges_form = ldv010_zeile_gueltig(row) ? IGES_ELEM_LIST[row].form : 0;
  return zti640_hole_velm_mspf_form(iges_form);
}

bool point_form(int form) { return form == 5 || form == 6 || form == 9; }

// The repetition count in front of "*" or "x": one run of digits with
// blanks around it; anything else (a text of the input) is no count, so
// that nothing but digits reaches the statement unquoted.
bool repetition_count(const std::string& part, std::string& count) {
  // " 4 " gives "4", while "4 5", "a" and a text of blanks are refused. count may be overwritten
  // even then, so it is to be used only when the result is true.
  const size_t from = part.find_first_not_of(' ');
  if (from == std::string::npos) return false;
  const size_t to = part.find_last_not_of(' ');
  count = part.substr(from, to - from + 1);
  return count.find_first_not_of("0123456789") == std::string::npos;
}

void symbol_words(const std::string& s, std::string& out) {
  if (s.empty()) return;
  // A text of 26 characters is a field with codes at fixed places: at most one word comes from the
  // first chain of tests, and "control" can be added to it. The length check also keeps the
  // compare positions inside the text.
  if (s.size() == 26) {
    if (at(s, 8, "DU"))
      out += "\"diam\" ";
    else if (at(s, 10, "QU"))
      out += "\"square\" ";
    else if (at(s, 0, "()"))
      out += "\"aux\" ";
    else if (at(s, 2, "[]"))
      out += "\"raw\" ";
    else if (at(s, 6, "TH"))
      out += "\"theoretical\" ";
    if (at(s, 4, "PR")) out += "\"control\" ";
    return;
  }
  if (s == "[]") { out += "\"raw\" "; return; }
  if (s == "()") { out += "\"aux\" "; return; }
  if (s == "PR") { out += "\"control\" "; return; }
  if (s == "TH") { out += "\"theoretical\" "; return; }
  if (s == "DU") { out += "\"diam\" "; return; }
  if (s == "QU") { out += "\"square\" "; return; }
  const size_t cut = s.find_first_of("*x");
  // "4x" writes "repet" with a repeat of 4. A part that is no count ends here without a word, so
  // its first character is not tried as a symbol code.
  if (cut != std::string::npos) {
    std::string count;
    if (repetition_count(s.substr(0, cut), count)) out += "\"repet\" { \"repeat\" " + count + " } ";
    return;
  }
  // The cast matters where char is signed: 216 would otherwise arrive as -40 and miss its case.
  switch (static_cast<unsigned char>(s[0])) {
    case 24: out += "\"square\" "; break;
    case 25: out += "\"almost\" "; break;
    case 29:
    case 216:
    case 248: out += "\"diam\" "; break;
    default: break;
  }
}

}  // namespace

int ses_value_digits(int decimals) {
  return decimals < 0 || decimals >= kNoValueDigits ? kDefaultDigits : decimals;
}

void ses502_setze_masswp(int decimals, int show_zeros, const std::string& symbol, const IGES_MSPF* leader1,
                         const IGES_MSPF* leader2, long row1, long row2, char kind, std::string& out) {
  TrcScope trc("ses502");
  open_list(out, decimals);
  if (show_zeros) out += "\"show_zeros\" ";
  symbol_words(symbol, out);

  const bool angular_or_diameter = kind == 'w' || kind == 'd';
  // A blanked leader 1 gives the right half, but the left half for 'w' and 'd'; leader 2 is the
  // mirror image, and 'c' writes neither.
  if (leader1 && leader1->attr.status.blank == 1) {
    if (angular_or_diameter)
      out += "\"left_half\" ";
    else if (kind != 'c')
      out += "\"right_half\" ";
  }
  if (leader2 && leader2->attr.status.blank == 1) {
    if (angular_or_diameter)
      out += "\"right_half\" ";
    else if (kind != 'c')
      out += "\"left_half\" ";
  }

  const bool first = point_form(target_form(leader1, row1));
  const bool second = point_form(target_form(leader2, row2));
  // A missing leader has form -1, which is no point form, so a radius without point forms still
  // gets "arrow_left". A point form on leader 1 alone is tested earlier and gives "arrow_right"
  // even for a radius.
  if (first && second)
    out += "\"two_points\" ";
  else if (first)
    out += "\"arrow_right\" ";
  else if (second || kind == 'r')
    out += "\"arrow_left\" ";
  out += "}";
}

void ses562_dxf_setze_masswp(const DXF_DIMSTYLE* style, const IGES_MASS& dim, std::string& out) {
  TrcScope trc("ses562");
  int decimals = kDefaultDigits;
  if (!dim.text.empty() && dim.text.find('<') != std::string::npos) {
    const size_t sep = dim.text.find_last_of(".,");
    decimals = sep == std::string::npos ? 0 : static_cast<int>(dim.text.size() - sep - 1);
  }
  open_list(out, decimals);
  if (style) {
    // Bit 8 of DIMZIN suppresses trailing zeros, and values below 8 lack it.
    if (style->i70[7] < 8) out += "\"show_zeros\" ";  // DIMZIN
    if (style->i70[4]) out += "\"left_half\" ";       // DIMSE1
    if (style->i70[5]) out += "\"right_half\" ";      // DIMSE2
  }
  out += "}";
}

void ses562_setze_masswp_text(const IGES_MASS& dim, std::string& out) {
  TrcScope trc("ses562");
  open_list(out, dim.texts.decimals);
  // The symbol goes out quoted as a whole; symbol_words does not interpret it here.
  if (dim.texts.symbol) out += qxl_quoted(*dim.texts.symbol) + " ";
  out += "}";
}
