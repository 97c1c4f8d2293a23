// The three brace lists of a QXL dimension statement built from the
// dimension record: terminators (IGES_MASS_TERM::qxl_list), text style and
// tolerances (IGES_MASS_TEXT::style_list, tol_list).
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/globals.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/ses_quote.h"

namespace {

// Arrowhead block names of the DXF/DWG side and the QXL word for each; the
// name is compared with or without its leading underscore.
struct ArrowWord {
  std::string_view name;
  std::string_view word;
};
constexpr ArrowWord kArrowWords[] = {
    {"NONE", "none"},         {"CLOSED", "empty"},       {"DOT", "point"},
    {"CLOSEDBLANK", "empty"}, {"ARCHTIK", "architekt"},  {"OPEN", "open"},
    {"OBLIQUE", "oblique"},   {"ORIGIN", "origin"},      {"OPEN90", "open90"},
    {"OPEN30", "open30"},     {"DOTBLANK", "dotempty"},  {"DOTSMALL", "dotsmall"},
    {"BOXFILLED", "box"},     {"BOXEMPTY", "boxempty"},  {"DATUMFILLED", "tri"},
    {"DATUMBLANK", "triemty"}, {"INTEGRAL", "integral"},
};

std::string_view arrow_word(const std::optional<std::string>& name) {
  if (!name) return {};
  std::string_view n = *name;
  if (!n.empty() && n.front() == '_') n.remove_prefix(1);
  for (const ArrowWord& a : kArrowWords)
    if (a.name == n) return a.word;
  return {};
}

// An absent text of the record is an empty pair of quotes.
std::string quoted(const std::optional<std::string>& text) { return qxl_quoted(text ? *text : std::string()); }

void append_format(std::string& out, const char* format, double v) {
  char num[64];
  std::snprintf(num, sizeof num, format, v);
  out += num;
}

}  // namespace

void IGES_MASS_TERM::alloc_buf(int n) {
  if (buf_size == 0)
    buf_size = 256;
  else if (n > buf_size)
    buf_size = n;
  buffer.reserve(static_cast<size_t>(buf_size));
}

std::string IGES_MASS_TERM::qxl_list() {
  alloc_buf(0);
  buffer.clear();
  buffer += '{';
  buffer += std::to_string(count());
  if (count() != 0) {
    buffer += ',';
    for (cursor = 0; cursor < count(); ++cursor) {
      const auto i = static_cast<size_t>(cursor);
      buffer += "{\"";
      buffer += arrow_word(names[i]);
      buffer += "\",";
      char entry[96];
      std::snprintf(entry, sizeof entry, "%f,{%d}", arrow_size, colours[i] != 0 ? colours[i] : dflt_colour);
      buffer += entry;
      buffer += '}';
    }
  }
  buffer += '}';
  if (static_cast<int>(buffer.size()) >= buf_size) buf_size = static_cast<int>(buffer.size()) + 1;
  return buffer;
}

std::string IGES_MASS_TEXT::style_list(double scale, const VEKTOR* point) {
  work.clear();
  work += '{';
  work += quoted(value_text);
  work += ',';
  work += quoted(pre_text);
  work += ',';
  work += quoted(post_text);
  work += ",{";
  work += qxl_quoted(font.Font);
  work += ',';
  if (value_height > ALLG_SYST_EPSL)
    append_format(work, "%-g,", value_height * scale);
  else
    work += "3.5,";
  // A clockwise angle is written as the same direction counter-clockwise.
  const double turn = angle < -0.001 ? angle + 2.0 * 3.14159265 : angle;
  if (turn > 0.001) {
    append_format(work, "%-g", turn * 180.0 / 3.14159265);
    work += ",0,1}";
  } else {
    work += "0.0,0,1}";
  }
  const VEKTOR& p = point ? *point : text_pnkt;
  append_format(work, ",{%-g", p.x);
  append_format(work, ",%-g", p.y);
  append_format(work, ",%-g}", p.z);
  work += ",{" + std::to_string(colour) + "}}";
  return work;
}

std::string IGES_MASS_TEXT::tol_list() {
  work.clear();
  work += '{';
  work += quoted(fit_text);
  work += ',';
  work += quoted(sym_text);
  work += ',';
  work += quoted(lower_text);
  work += ',';
  work += quoted(upper_text);
  work += '}';
  return work;
}
