/*
 * Holds the data of a dimension record: its texts with their heights, a list of entries with kind,
 * name and colour, and one part whose class follows from the record's kind. The order of the text
 * setters matters, because the plus-minus setter moves texts already stored into the prefix and
 * suffix. Copying a record builds a new part for the kind and fills it from the source, so two
 * records never share one.
 */
#include "igesmodel/igs_strc_mass.h"

#include <string>

// ---- IGES_MASS_TEXT ----

void IGES_MASS_TEXT::init() {
  colour = 0;
  text_anzl = 0;
  decimals = 0;
  value_height = fit_height = sym_height = dev_height = 0.0;
  angle = 0.0;
  mess_wert = 0.0;
  // A reset optional means the text was never set, which differs from a text set to empty.
  value_text.reset();
  symbol.reset();
  meas_kind.reset();
  pre_text.reset();
  post_text.reset();
  fit_text.reset();
  sym_text.reset();
  upper_text.reset();
  lower_text.reset();
}

void IGES_MASS_TEXT::reset() {
  init();
  font.reset();
  text_pnkt.init();
}

void IGES_MASS_TEXT::copy(const IGES_MASS_TEXT* src) {
  colour = src->colour;
  text_anzl = src->text_anzl;
  decimals = src->decimals;
  text_pnkt = src->text_pnkt;
  mess_wert = src->mess_wert;
  value_height = src->value_height;
  fit_height = src->fit_height;
  sym_height = src->sym_height;
  dev_height = src->dev_height;
  font.copy(&src->font);
  value_text = src->value_text;
  symbol = src->symbol;
  meas_kind = src->meas_kind;
  pre_text = src->pre_text;
  post_text = src->post_text;
  fit_text = src->fit_text;
  sym_text = src->sym_text;
  upper_text = src->upper_text;
  lower_text = src->lower_text;
}

void IGES_MASS_TEXT::set_value_text(const char* text, double height) {
  if (!text) return;
  // The placeholder "<>" is stored as a present but empty text, so it still counts as set.
  value_text = std::string(text) == "<>" ? std::string() : std::string(text);
  value_height = height;
}

void IGES_MASS_TEXT::add_pretext(const char* text) {
  if (!text || !*text) return;
  // Repeating the stored prefix changes nothing: "2x" then "2x" stays "2x", while a following "R"
  // gives "2xR".
  if (pre_text && *pre_text != text)
    *pre_text += text;
  else
    pre_text = std::string(text);
}

void IGES_MASS_TEXT::add_posttext(const char* text, int n) {
  if (!text || !*text) return;
  std::string s;
  // A suffix equal to the new text is replaced, not doubled. With n = 2, "A" and then "B" give
  // "A", two blanks, "B"; a negative n adds no blanks.
  if (post_text && *post_text != text) s = *post_text;
  s.append(static_cast<size_t>(n > 0 ? n : 0), ' ');
  s += text;
  post_text = s;
}

void IGES_MASS_TEXT::set_fit_text(const char* text, double height) {
  if (!text) return;
  fit_text = std::string(text);
  fit_height = height;
  ++text_anzl;
}

void IGES_MASS_TEXT::set_plusminus_text(const char* text, double height) {
  if (!text) return;
  sym_text = std::string(text);
  sym_height = height;
  // The fit and deviation texts give way to the plus-minus text. Each moves to the prefix or
  // suffix if that is unset and is dropped otherwise, the fit text going first: fit "H7", upper
  // "+0.1" and lower "-0.2" leave prefix "H7" and suffix "-0.2".
  if (fit_text) {
    if (!pre_text) pre_text = fit_text;
    fit_text.reset();
  }
  if (upper_text) {
    if (!pre_text) pre_text = upper_text;
    upper_text.reset();
  }
  if (lower_text) {
    if (!post_text) post_text = lower_text;
    lower_text.reset();
  }
  ++text_anzl;
}

void IGES_MASS_TEXT::set_upper_text(const char* text, double height) {
  if (!text || !*text) return;
  // Both deviations share dev_height, so the last non-empty one decides it. text_anzl counts
  // calls, not distinct texts.
  upper_text = std::string(text);
  dev_height = height;
  ++text_anzl;
}

void IGES_MASS_TEXT::set_lower_text(const char* text, double height) {
  if (!text || !*text) return;
  lower_text = std::string(text);
  dev_height = height;
  ++text_anzl;
}

void IGES_MASS_TEXT::set_deviations(const char* upper, const char* lower, double height) {
  set_upper_text(upper, height);
  set_lower_text(lower, height);
}

void IGES_MASS_TEXT::set_symbol(const char* word) {
  if (word)
    symbol = std::string(word);
  else
    symbol.reset();
}

void IGES_MASS_TEXT::set_meas_kind(const char* word) {
  if (word)
    meas_kind = std::string(word);
  else
    meas_kind.reset();
}

void IGES_MASS_TEXT::set_font(const char* name) {
  if (!name) return;
  // The whole font record is reset before the name is stored, so set the font file after the name.
  font.reset();
  font.Font = name;
}

void IGES_MASS_TEXT::set_font_file(const char* name) {
  if (name) font.font_file = name;
}

// ---- IGES_MASS_TERM ----

void IGES_MASS_TERM::init() {
  arrow_size = 0.0;
  dflt_colour = 0;
  buf_size = 0;
  buffer = std::string();
  kinds.clear();
  names.clear();
  colours.clear();
}

int IGES_MASS_TERM::copy(const IGES_MASS_TERM* src) {
  arrow_size = src->arrow_size;
  dflt_colour = src->dflt_colour;
  kinds = src->kinds;
  names = src->names;
  colours = src->colours;
  return 0;
}

int IGES_MASS_TERM::append(const char* name, int kind, int colour) {
  // The three vectors run in parallel and must grow together; a null name is kept as an absent
  // entry.
  kinds.push_back(kind);
  names.push_back(name ? std::optional<std::string>(name) : std::nullopt);
  colours.push_back(colour);
  return 0;
}

int IGES_MASS_TERM::set_colour(int n, int colour) {
  // n counts from 1. Past the end, a nameless entry of kind 0 is appended: with 2 entries, n = 3
  // adds the third. An n below 1 changes nothing.
  if (count() < n)
    append(nullptr, 0, colour);
  else if (n >= 1)
    colours[static_cast<size_t>(n - 1)] = colour;
  return 0;
}

// ---- Kind parts ----

void IGES_WIMA::init() {
  vert.init();
  ba.init();
  be.init();
  mp.init();
  rads = 0.0;
}

void IGES_WIMA::copy(const IGES_WIMA* src) {
  vert = src->vert;
  ba = src->ba;
  be = src->be;
  mp = src->mp;
  rads = src->rads;
}

// ---- IGES_MASS ----

namespace {
std::unique_ptr<IGES_MASS_PART> part_of_kind(int kind) {
  switch (kind) {
    case 202: return std::make_unique<IGES_WIMA>();
    case 206: return std::make_unique<IGES_DUMA>();
    case 216: return std::make_unique<IGES_ABMA>();
    case 218: return std::make_unique<IGES_KOMA>();
    case 220: return std::make_unique<IGES_PTMA>();
    case 222: return std::make_unique<IGES_RAMA>();
    default: return nullptr;
  }
}

template <class T>
void copy_part(IGES_MASS_PART* dst, const IGES_MASS_PART* src) {
  auto* d = dynamic_cast<T*>(dst);
  const auto* s = dynamic_cast<const T*>(src);
  // A source part that is not a T leaves the new part as constructed.
  if (d && s) d->copy(s);
}
}  // namespace

void IGES_MASS::new_part() {
  // Needs kind to be set first, since init leaves it 0, which yields no part. An existing part is
  // kept even if kind has changed since.
  if (!part) part = part_of_kind(kind);
}

void IGES_MASS::init() {
  pnkt.init();
  style_index = 0;
  text.clear();
  kind = 0;
  // Goes together with kind = 0, so no part outlives its kind. The texts and terms are left alone
  // here; reset clears them.
  part.reset();
  offs_flag = 0;
  offs_pnkt.init();
  short2 = 0;
  real1 = 0.0;
  parts.clear();
  geom_found = 0;
  geom.clear();
  assoz_row = 0;
  block_name.clear();
  tail_init();
}

void IGES_MASS::reset() {
  text = {};
  block_name = {};
  parts.clear();
  geom.clear();
  part.reset();
  texts.reset();
  terms.reset();
  tail_reset();
  init();
}

void IGES_MASS::copy(const IGES_MASS* src) {
  pnkt = src->pnkt;
  style_index = src->style_index;
  text = src->text;
  texts.copy(&src->texts);
  terms.copy(&src->terms);
  kind = src->kind;
  // src must be another record, because the part and both lists are emptied before the source's
  // are read.
  part.reset();
  if (src->part) {
    part = part_of_kind(kind);
    switch (kind) {
      case 202: copy_part<IGES_WIMA>(part.get(), src->part.get()); break;
      case 206: copy_part<IGES_DUMA>(part.get(), src->part.get()); break;
      case 216: copy_part<IGES_ABMA>(part.get(), src->part.get()); break;
      case 218: copy_part<IGES_KOMA>(part.get(), src->part.get()); break;
      case 220: copy_part<IGES_PTMA>(part.get(), src->part.get()); break;
      case 222: copy_part<IGES_RAMA>(part.get(), src->part.get()); break;
      default: break;
    }
  }
  offs_flag = src->offs_flag;
  offs_pnkt = src->offs_pnkt;
  short2 = src->short2;
  real1 = src->real1;
  // Clearing before the resize makes every element new, so no old destination data mixes into the
  // element-wise copy.
  parts.clear();
  parts.resize(src->parts.size());
  for (size_t i = 0; i < parts.size(); ++i) parts[i].copy(&src->parts[i]);
  geom.clear();
  geom.resize(src->geom.size());
  for (size_t i = 0; i < geom.size(); ++i) geom[i].copy(&src->geom[i]);
  geom_found = src->geom_found;
  assoz_row = src->assoz_row;
  block_name = src->block_name;
  tail_copy(src);
  kit_id = src->kit_id;
}

void IGES_MASS::copy(int new_kind, IGES_MASS* src) {
  // The new kind is written into the source and stays there; it also selects the class of the part
  // built for the copy.
  src->kind = new_kind;
  copy(src);
}

std::string dup_line_no_nl(std::string& buf) {
  while (!buf.empty() && (buf.back() == '\r' || buf.back() == '\n')) buf.pop_back();
  // The caller's buffer is itself shortened and a copy of it returned: "AB\r\n" becomes "AB",
  // while line breaks inside the text stay.
  return buf;
}
