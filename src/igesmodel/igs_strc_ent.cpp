/*
 * Implements defaults, clearing and copying for the entity records, and maps entity type and form
 * numbers to record classes. The generic functions at the end ask class_of for the class and then
 * create, free or copy a record through its base pointer; child elements use the same route for
 * the records they hold. In most classes reset clears the owned data, calls tail_reset and
 * finishes with init, while copy overwrites a destination that should be freshly initialised,
 * since several copies skip empty source parts. Text strings also carry logic of their own,
 * measuring their length and stripping inline format codes.
 */
#include "igesmodel/igs_strc_ent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "driver/globals.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"

// ---- 100 IGES_KRBG ----

void IGES_KRBG::init() {
  zt = 0.0;
  krbg.ini();
  krbg2.ini();
  tail_init();
}
void IGES_KRBG::reset() {
  tail_reset();
  init();
}
void IGES_KRBG::copy(const IGES_KRBG* src) {
  zt = src->zt;
  // This arc is carried over by three named members, so a member added to it must be added here
  // too.
  krbg.mitt = src->krbg.mitt;
  krbg.anfg = src->krbg.anfg;
  krbg.ende = src->krbg.ende;
  krbg2.cp(&src->krbg2);
  tail_copy(src);
}

// ---- 104 IGES_ELBG ----

void IGES_ELBG::init() {
  A = B = C = D = E = F = 0.0;
  zt = 0.0;
  elbg.ini();
  tail_init();
}
void IGES_ELBG::reset() {
  elbg.rs();
  tail_reset();
  init();
}
void IGES_ELBG::copy(const IGES_ELBG* src) {
  A = src->A, B = src->B, C = src->C, D = src->D, E = src->E, F = src->F;
  zt = src->zt;
  elbg.cp(&src->elbg);
  // The end points are copied here but are not set by init, so they hold meaning only after a copy
  // or an explicit fill.
  anfg = src->anfg;
  ende = src->ende;
  tail_copy(src);
}

// ---- 106 IGES_COPD ----

void IGES_COPD::init() {
  ip = int2 = 0;
  pnkt.clear();
  wert.clear();
  tail_init();
}
void IGES_COPD::reset() {
  pnkt = {};
  wert = {};
  tail_reset();
  init();
}
void IGES_COPD::copy(const IGES_COPD* src) {
  // int2 is not carried over; the destination keeps its own value.
  ip = src->ip;
  pnkt = src->pnkt;
  wert = src->wert;
  tail_copy(src);
}

// ---- 108 IGES_PLANE ----

void IGES_PLANE::init() {
  A = B = C = D = 0.0;
  pnkt.init();
  size = 0.0;
  tail_init();
}
void IGES_PLANE::reset() {
  tail_reset();
  init();
}
void IGES_PLANE::copy(const IGES_PLANE* src) {
  A = src->A, B = src->B, C = src->C, D = src->D;
  pnkt = src->pnkt;
  size = src->size;
  tail_copy(src);
}

// ---- 110 IGES_LINE ----

void IGES_LINE::init() {
  line.ini();
  tail_init();
}
void IGES_LINE::reset() {
  tail_reset();
  init();
}
void IGES_LINE::copy(const IGES_LINE* src) {
  line.cp(&src->line);
  tail_copy(src);
}

// ---- 112 IGES_SPLI ----

void IGES_SPLI::init() {
  ctype = h_grad = ndim = periodic = n_segm = 0;
  anfg.init();
  ende.init();
  t_break.clear();
  x_koef.clear();
  y_koef.clear();
  z_koef.clear();
  tail_init();
}
void IGES_SPLI::reset() {
  t_break = {};
  x_koef = {};
  y_koef = {};
  z_koef = {};
  tail_reset();
  init();
}
void IGES_SPLI::copy(const IGES_SPLI* src) {
  ctype = src->ctype;
  h_grad = src->h_grad;
  ndim = src->ndim;
  periodic = src->periodic;
  n_segm = src->n_segm;
  anfg = src->anfg;
  ende = src->ende;
  t_break = src->t_break;
  x_koef = src->x_koef;
  y_koef = src->y_koef;
  z_koef = src->z_koef;
  // The 12 end values are a fixed block that init does not clear, unlike the coefficient arrays.
  for (int i = 0; i < 12; ++i) end_data[i] = src->end_data[i];
  tail_copy(src);
}

// ---- 116 IGES_PNKT ----

void IGES_PNKT::init() {
  pnkt.init();
  tail_init();
}
void IGES_PNKT::reset() {
  tail_reset();
  init();
}
void IGES_PNKT::copy(const IGES_PNKT* src) {
  pnkt = src->pnkt;
  tail_copy(src);
}

// ---- 124 IGES_TRMT ----

void IGES_TRMT::ig_init() {
  // The class inherits init and copy from MATRIX, so its own versions bear the ig_ prefix. Calling
  // plain copy on such a record transfers the matrix part alone, without int1 and the tail.
  int1 = 0;
  MATRIX::init();
  tail_init();
}
void IGES_TRMT::ig_reset() {
  tail_reset();
  ig_init();
}
void IGES_TRMT::ig_copy(const IGES_TRMT* src) {
  int1 = src->int1;
  MATRIX::copy(src);
  tail_copy(src);
}

// ---- 125 IGES_FLASH ----

void IGES_FLASH::init() {
  pnkt.init();
  real1 = real2 = real3 = 0.0;
  tail_init();
}
void IGES_FLASH::reset() {
  tail_reset();
  init();
}
void IGES_FLASH::copy(const IGES_FLASH* src) {
  pnkt = src->pnkt;
  real1 = src->real1, real2 = src->real2, real3 = src->real3;
  tail_copy(src);
}

// ---- 126 IGES_BSPL ----

void IGES_BSPL::init() {
  K = M = 0;
  prop1 = prop2 = prop3 = prop4 = 0;
  knots.clear();
  weights.clear();
  ctrl.clear();
  v0 = v1 = 0.0;
  normal.init();
  tail_init();
}
void IGES_BSPL::reset() {
  knots = {};
  weights = {};
  ctrl = {};
  tail_reset();
  init();
}
void IGES_BSPL::copy(const IGES_BSPL* src) {
  K = src->K;
  M = src->M;
  prop1 = src->prop1, prop2 = src->prop2, prop3 = src->prop3, prop4 = src->prop4;
  // With K at 0 or below the three arrays are not touched, so a reused destination would keep its
  // old knots, weights and control points. Reset it before copying.
  if (K > 0) {
    knots = src->knots;
    weights = src->weights;
    ctrl = src->ctrl;
  }
  v0 = src->v0;
  v1 = src->v1;
  normal = src->normal;
  tail_copy(src);
}

// ---- 214 IGES_MSPF ----

void IGES_MSPF::init() {
  pfeil_hoeh = pfeil_brei = zt = 0.0;
  pfeil.init();
  pnkt.clear();
  tail_init();
}
void IGES_MSPF::reset() {
  pnkt = {};
  tail_reset();
  init();
}
void IGES_MSPF::copy(const IGES_MSPF* src) {
  pfeil_hoeh = src->pfeil_hoeh;
  pfeil_brei = src->pfeil_brei;
  zt = src->zt;
  pfeil = src->pfeil;
  pnkt = src->pnkt;
  tail_copy(src);
}

// ---- IGES_STRING ----

void IGES_STRING::init() {
  int1 = char_anzl = 0;
  rahm_dick = rahm_hoeh = char_brei = 0.0;
  font_code = 0;
  Font.init();
  slant = roti_wnkl = spacing = 0.0;
  mirror = vertical = flag = ctrl_codes = width_flag = 0;
  base.init();
  string.clear();
}
void IGES_STRING::reset() {
  Font.reset();
  string = {};
  init();
}
// The destination should be fresh: Font.copy skips empty source texts, so older font names would
// survive. IGES_TEXT::copy ensures this by rebuilding its vector first.
void IGES_STRING::copy(const IGES_STRING* src) {
  int1 = src->int1;
  char_anzl = src->char_anzl;
  rahm_dick = src->rahm_dick;
  rahm_hoeh = src->rahm_hoeh;
  char_brei = src->char_brei;
  font_code = src->font_code;
  Font.copy(&src->Font);
  slant = src->slant;
  roti_wnkl = src->roti_wnkl;
  spacing = src->spacing;
  mirror = src->mirror;
  vertical = src->vertical;
  flag = src->flag;
  ctrl_codes = src->ctrl_codes;
  width_flag = src->width_flag;
  base = src->base;
  string = src->string;
}
// A negative count is taken as 0. Existing strings up to the new count are kept and added ones are
// default-built; pointers into the array may become invalid.
void IGES_STRING::realloc(std::vector<IGES_STRING>& arr, int new_count) {
  arr.resize(static_cast<size_t>(new_count < 0 ? 0 : new_count));
}

namespace {
// The character at i of the string's text, NUL past its end.
char char_at(const std::string& s, int i) {
  // char_anzl is kept apart from the text and may exceed its length, so the loops below read
  // through this bounds check.
  return i >= 0 && static_cast<size_t>(i) < s.size() ? s[static_cast<size_t>(i)] : '\0';
}
}  // namespace

// The two nonzero results tell the cases apart: 1 means the count is zero, 2 means a count is set
// but no text is stored.
int IGES_STRING::is_empty() const {
  if (char_anzl == 0) return 1;
  if (string.empty()) return 2;
  return 0;
}

// A count of 0 gives 1. Positions past the text read as NUL, which is not a blank, so two blanks
// with char_anzl 3 give 0.
int IGES_STRING::only_blanks() const {
  for (int i = 0; i < char_anzl; ++i)
    if (char_at(string, i) != ' ') return 0;
  return 1;
}

int IGES_STRING::anzl_blanks() const {
  int n = 0;
  for (int i = 0; i < char_anzl; ++i)
    if (char_at(string, i) == ' ') ++n;
  return n;
}

namespace {
// Width of a character as a fraction of the full character width; unlisted characters count as
// 1.0. The parameter is unsigned because codes such as 0xB0 would be negative in a signed char and
// miss their case.
double char_factor(unsigned char c) {
  switch (c) {
    case '!': case '.': case ':': case 'i': case '|':
      return 0.33;
    case '"': case '(': case ')': case '1': case 'I': case 0xB0:
      return 0.67;
    case '\'': case ',': case ';': case '`': case 'l':
      return 0.5;
    case '0': case '<': case '>': case 'j': case 0xA7:
      return 0.84;
    default:
      return 1.0;
  }
}
}  // namespace

// Adds up width times factor times spacing and stores the sum in rahm_dick, which is why the
// method is not const. Example: "1.5" with char_brei 3.5 and spacing 1.0 has factors 0.67 + 0.33 +
// 1.0 = 2.0, so the length is 7.0. A count beyond the text adds full-width characters.
double IGES_STRING::get_laenge() {
  double sum = 0.0;
  for (int i = 0; i < char_anzl; ++i)
    sum += char_brei * char_factor(static_cast<unsigned char>(char_at(string, i))) * spacing;
  rahm_dick = sum;
  return sum;
}

// Returns the text without inline format codes and leaves the stored string as it is. Font codes
// met on the way do change Font, the last one winning, and char_anzl is raised to at least 1 but
// not adjusted to the shorter result. With ctrl_codes 0 nothing is scanned or changed.
std::string IGES_STRING::strip_format_codes() {
  if (ctrl_codes == 0) return string;
  if (char_anzl < 1) char_anzl = 1;
  // Only the real text is scanned, whatever the character count says.
  const std::string& s = string;
  const size_t n = s.size();
  std::string out;
  // Twice the length is the upper bound, since a double quote is written as two characters.
  out.reserve(2 * n);
  // Index of the next ';' at or after j (n when none).
  auto semi = [&](size_t j) {
    const size_t p = s.find(';', j);
    return p == std::string::npos ? n : p;
  };
  size_t i = 0;
  while (i < n) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch != '\\' && ch != 0xB1) {
      if (ch == '"') {
        // Quotes leave with a backslash in front, while bare braces, which only group text, are
        // dropped.
        out += "\\\"";
      } else if (ch != '{' && ch != '}') {
        out += static_cast<char>(ch);
      }
      ++i;
      continue;
    }
    // A 0xB1 byte needs no backslash and is routed to the '#' case, which writes 0xF1 and steps
    // over one byte. A lone backslash at the end yields NUL and falls to the default case, which
    // drops it.
    const char code = ch == 0xB1 ? '#' : (i + 1 < n ? s[i + 1] : '\0');
    switch (code) {
      case '#':
        out += static_cast<char>(0xF1);
        i += 1;
        break;
      case 'A': {
        // The full form is four characters long, so "\A1;Hi" gives "Hi". Without a digit 0 to 2
        // only the backslash and the letter are skipped.
        const char d = i + 2 < n ? s[i + 2] : '\0';
        i += (d == '0' || d == '1' || d == '2') ? 4 : 2;
        break;
      }
      case 'L': case 'O': case 'l': case 'o': case '{': case '}':
        i += 2;
        break;
      // These codes carry an argument that ends at ';' and is dropped with it. If no ';' follows,
      // the rest of the text is consumed.
      case 'C': case 'H': case 'T': case 'W': case '`': {
        const size_t e = semi(i + 2);
        i = e < n ? e + 1 : n;
        break;
      }
      case 'F': {
        const size_t e = semi(i + 2);
        // The code letter was found at i + 1, so i + 2 is at most n and substr cannot throw; an
        // empty argument gives an empty file name. Only font_file is changed here.
        Font.set_font(s.substr(i + 2, e - (i + 2)).c_str());
        i = e < n ? e + 1 : n;
        break;
      }
      case 'f': {
        const size_t e = semi(i + 2);
        std::string name = s.substr(i + 2, e - (i + 2));
        // The name ends at the first '|', and the style switches after it are ignored: "\fabc|b1;"
        // sets Font to "abc". The null arguments leave file and style name unchanged.
        const size_t bar = name.find('|');
        if (bar != std::string::npos) name.resize(bar);
        Font.set_names(name.c_str(), nullptr, nullptr);
        i = e < n ? e + 1 : n;
        break;
      }
      case 'S': {
        // Stacked text is flattened by joining both halves without the '^': "\S+0.1^-0.2;" gives
        // "+0.1-0.2". Other separators are kept, so "\S1/2;" gives "1/2".
        size_t j = i + 2;
        while (j < n && s[j] != '^' && s[j] != ';') out += s[j++];
        if (j < n && s[j] == '^') {
          ++j;
          while (j < n && s[j] != ';') out += s[j++];
        }
        i = j < n ? j + 1 : n;
        break;
      }
      case 'U':
        // Skips the seven characters of a form such as "\U+2205" without output. Passing the end
        // is harmless, as the loop tests i < n.
        i += 7;
        break;
      default:
        i += 1;  // the code character is then copied as text
        break;
    }
  }
  return out;
}

// ---- 212 IGES_TEXT ----

void IGES_TEXT::init() {
  real1 = 0.0;
  int1 = 0;
  strings.clear();
  int2 = 0;
  tail_init();
}
void IGES_TEXT::reset() {
  strings = {};
  tail_reset();
  init();
}
void IGES_TEXT::copy(const IGES_TEXT* src) {
  real1 = src->real1;
  int1 = src->int1;
  // Clearing before resizing makes every string newly built, so no font name of an old string can
  // survive. It also means src must not be this same record.
  strings.clear();
  strings.resize(src->strings.size());
  for (size_t i = 0; i < strings.size(); ++i) strings[i].copy(&src->strings[i]);
  tail_copy(src);
}

// Appends one string, using height for both the character width and the box height. A null text
// becomes an empty string, and a null or empty font leaves the font name blank. The result is
// always 0.
int IGES_TEXT::add_string(const char* text, const char* font, PUNKT start, double height, double rot,
                          double slant, double spacing, int flag) {
  IGES_STRING s;
  s.string = text ? text : "";
  s.char_anzl = static_cast<std::int32_t>(s.string.size());
  s.char_brei = height;
  s.rahm_hoeh = height;
  s.roti_wnkl = rot;
  s.slant = slant;
  s.spacing = spacing;
  s.flag = flag;
  s.font_code = 1;
  if (font && *font) s.Font.Font = font;
  s.base = start;
  // Must follow the text, count, width and spacing, from which it computes rahm_dick.
  s.get_laenge();
  strings.push_back(std::move(s));
  return 0;
}

// ---- ELEM_SOEHNE ----

ELEM_SOEHNE::ELEM_SOEHNE() { init(); }
ELEM_SOEHNE::~ELEM_SOEHNE() = default;
ELEM_SOEHNE::ELEM_SOEHNE(ELEM_SOEHNE&&) noexcept = default;
ELEM_SOEHNE& ELEM_SOEHNE::operator=(ELEM_SOEHNE&&) noexcept = default;

// Prefers the element's own matrix and otherwise looks up the one held by row row_trmt of the
// global element list. Rows start at 1, so 0 means no reference. The result is borrowed, not
// owned, and is null when neither source has a matrix.
const IGES_TRMT* ELEM_SOEHNE::matrix() const {
  if (trmt) return trmt.get();
  if (row_trmt <= 0 || row_trmt >= IGES_ELEM_LIST.kapazitaet()) return nullptr;
  return IGES_ELEM_LIST[row_trmt].trmt.get();
}

void ELEM_SOEHNE::init() {
  index = de_ptr = type = form = skip = row_trmt = 0;
  trmt.reset();
  recd.reset();
  numm.clear();
}
void ELEM_SOEHNE::reset() {
  numm = {};
  init();
}
// Nothing is allocated here: a matrix or record is transferred only if the destination already
// owns one to receive it. row_trmt is not copied.
void ELEM_SOEHNE::copy(const ELEM_SOEHNE* src) {
  index = src->index;
  de_ptr = src->de_ptr;
  type = src->type;
  form = src->form;
  skip = src->skip;
  // The source matrix may be its own or one borrowed from a row; either way its values land in the
  // destination's own matrix.
  if (const IGES_TRMT* t = src->matrix(); t && trmt) trmt->MATRIX::copy(t);
  // The source's type and form choose the class, so the destination's record must already be of
  // that class.
  if (src->recd && recd) igs_copy_recd(src->type, src->form, recd.get(), src->recd.get());
  numm = src->numm;
}
void ELEM_SOEHNE::realloc(std::vector<ELEM_SOEHNE>& arr, int new_count) {
  arr.resize(static_cast<size_t>(new_count < 0 ? 0 : new_count));
}

namespace {
// The destination is emptied before the source is read, so the two must be different vectors. Each
// entry is then a new one, filled by ELEM_SOEHNE::copy under its rules.
void copy_soehne(std::vector<ELEM_SOEHNE>& dst, const std::vector<ELEM_SOEHNE>& src) {
  dst.clear();
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[i].copy(&src[i]);
}
void copy_notes(std::vector<IGES_TEXT>& dst, const std::vector<IGES_TEXT>& src) {
  dst.clear();
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[i].copy(&src[i]);
}
}  // namespace

// ---- 210 IGES_GLAB ----

void IGES_GLAB::init() {
  notes.clear();
  p1.init();
  p2.init();
  p3.init();
  leaders.clear();
  tail_init();
}
void IGES_GLAB::reset() {
  notes = {};
  leaders.clear();
  tail_reset();
  init();
}
void IGES_GLAB::copy(const IGES_GLAB* src) {
  copy_notes(notes, src->notes);
  copy_soehne(leaders, src->leaders);
  p1 = src->p1;
  p2 = src->p2;
  p3 = src->p3;
  tail_copy(src);
}

// ---- 228 IGES_SYMBOL ----

void IGES_SYMBOL::init() {
  name.clear();
  notes.clear();
  children.clear();
  int1 = int2 = 0;
  p1.init();
  p2.init();
  p3.init();
  tail_init();
}
void IGES_SYMBOL::reset() {
  notes = {};
  children.clear();
  tail_reset();
  init();
}
void IGES_SYMBOL::copy(const IGES_SYMBOL* src) {
  name = src->name;
  copy_notes(notes, src->notes);
  copy_soehne(children, src->children);
  int1 = src->int1;
  int2 = src->int2;
  p1 = src->p1;
  p2 = src->p2;
  p3 = src->p3;
  tail_copy(src);
}

// ---- 230 IGES_FLAECHE ----

void IGES_FLAECHE::init() {
  int1 = 0;
  pattern = 0;
  srff_pnkt.init();
  abst = wnkl = 0.0;
  pattern_name.clear();
  tail_init();
}
void IGES_FLAECHE::reset() {
  pattern_name = {};
  tail_reset();
  init();
}
void IGES_FLAECHE::copy(const IGES_FLAECHE* src) {
  int1 = src->int1;
  pattern = src->pattern;
  srff_pnkt = src->srff_pnkt;
  abst = src->abst;
  wnkl = src->wnkl;
  pattern_name = src->pattern_name;
  // The kit id travels with a copy but is not cleared by init or named in reset.
  kit_id = src->kit_id;
  tail_copy(src);
}

// ---- 314 IGES_COLOR ----

void IGES_COLOR::init() {
  red = green = blue = 0.0;
  name.clear();
  numm = 0;
  tail_init();
}
void IGES_COLOR::reset() {
  name = {};
  tail_reset();
  init();
}
void IGES_COLOR::copy(const IGES_COLOR* src) {
  red = src->red;
  green = src->green;
  blue = src->blue;
  numm = src->numm;
  // A source without a name leaves the destination's name standing, while the colour values are
  // always replaced.
  if (!src->name.empty()) name = src->name;
  tail_copy(src);
}

// ---- 308/408 IGES_SBFG ----

void IGES_SBFG::init() {
  depth = 0;
  pnkt.init();
  inst.init();
  int1 = 0;
  rotation = 0.0;
  // The neutral scale is 1.0, not 0, so that a subfigure without a given scale keeps its size.
  scale = 1.0;
  other_name.clear();
  name.clear();
  tail_init();
}
void IGES_SBFG::reset() {
  other_name = {};
  name = {};
  tail_reset();
  init();
}
void IGES_SBFG::copy(const IGES_SBFG* src) {
  depth = src->depth;
  pnkt = src->pnkt;
  inst = src->inst;
  int1 = src->int1;
  rotation = src->rotation;
  scale = src->scale;
  other_name = src->other_name;
  name = src->name;
  // The attribute list copies its own entries, so the two subfigures do not share them. init
  // leaves this list alone.
  attr_list.copy(&src->attr_list);
  tail_copy(src);
  kit_id = src->kit_id;
}

// ---- 404 IGES_DRAW ----

void IGES_DRAW::init() {
  view_orig.clear();
  array2.clear();
}
// Only view_orig is carried over; array2 stays as it is in the destination.
void IGES_DRAW::copy(const IGES_DRAW* src) { view_orig = src->view_orig; }

// ---- 406 IGES_PROP ----

void IGES_PROP::init() {
  anzl = 0;
  wert.clear();
  tail_init();
}
void IGES_PROP::reset() {
  wert = {};
  tail_reset();
  init();
}
void IGES_PROP::copy(const IGES_PROP* src) {
  anzl = src->anzl;
  wert = src->wert;
  tail_copy(src);
}

// ---- 410 IGES_VIEW ----

void IGES_VIEW::init() {
  numm = 0;
  name.clear();
  scale = 1.0;
  p1.reset();
  p2.reset();
  trmt.reset();
  tail_init();
}
void IGES_VIEW::reset() {
  tail_reset();
  init();
}
void IGES_VIEW::copy(const IGES_VIEW* src) {
  numm = src->numm;
  name = src->name;
  scale = src->scale;
  // The points and the matrix are optional and are duplicated, so both views own theirs. A null in
  // the source leaves the destination's pointer unchanged, which is why a reused view should be
  // reset first.
  if (src->p1) p1 = std::make_unique<PUNKT>(*src->p1);
  if (src->p2) p2 = std::make_unique<PUNKT>(*src->p2);
  if (src->trmt) {
    trmt = std::make_unique<IGES_TRMT>();
    // Takes the matrix values only; int1 and the tail of the new transformation keep their initial
    // state.
    trmt->MATRIX::copy(src->trmt.get());
  }
  tail_copy(src);
}

// ---- 8888 LayerRow ----

void LayerRow::copy(const LayerRow* src) {
  name = src->name;
  colour = src->colour;
  // Goes through VELM_ATTR::copy, so layer_aux becomes 0 in the destination.
  attr.copy(&src->attr);
}

// ---- POLY_PKT_LIST ----

int POLY_PKT_LIST::app_pnkt(PUNKT p, double b) {
  // Capacity goes 0, 2, 4, 8 and so on. The vectors are sized to the capacity, so only the first
  // count entries are valid and pnkt.size() must not be used as the number of points.
  if (count >= capacity) {
    capacity = 2 * count < 1 ? 2 : 2 * count;
    pnkt.resize(static_cast<size_t>(capacity));
    if (!bulge.empty()) bulge.resize(static_cast<size_t>(capacity), 0.0);
  }
  pnkt[static_cast<size_t>(count)] = p;
  // The bulge array is created only at the first bulge that matters, filled with zeros so that
  // earlier points count as straight. From then on it has the same length as pnkt, and later
  // near-zero bulges rely on the zero already in their slot.
  if (std::fabs(b) > ALLG_SYST_EPSL) {
    if (bulge.empty()) bulge.assign(static_cast<size_t>(capacity), 0.0);
    bulge[static_cast<size_t>(count)] = b;
  }
  return ++count;
}

// ---- Type table ----

namespace {
// One value per record class, with NONE for numbers that own no record. A new class needs its
// value here, its numbers in class_of, and a case in both igs_neu_recd and igs_copy_recd.
enum class Cls {
  NONE, KRBG, KONTUR, ELBG, COPD, PLANE, LINE, SPLI, PNKT, UNKNOWN, TRMT, FLASH, BSPL,
  MASS, GLAB, TEXT, MSPF, SYMBOL, FLAECHE, SBFG, COLOR, DRAW, PROP, VIEW, LAYER
};

Cls class_of(int type, int form) {
  switch (type) {
    case 100: return Cls::KRBG;
    case 102: return Cls::KONTUR;
    case 104: return Cls::ELBG;
    case 106: return Cls::COPD;
    case 108: return Cls::PLANE;
    case 110: return Cls::LINE;
    case 112: return Cls::SPLI;
    case 116: return Cls::PNKT;
    case 118: case 120: case 122: case 999: return Cls::UNKNOWN;
    case 124: return Cls::TRMT;
    case 125: return Cls::FLASH;
    case 126: return Cls::BSPL;
    case 202: case 206: case 216: case 218: case 220: case 222: case 444: return Cls::MASS;
    case 210: return Cls::GLAB;
    case 212: case 6050: case 6051: return Cls::TEXT;
    case 214: return Cls::MSPF;
    case 228: return Cls::SYMBOL;
    case 230: return Cls::FLAECHE;
    case 308: case 408: case 409: return Cls::SBFG;
    case 314: return Cls::COLOR;
    case 402:
      // For 402 the form decides: 7 gives a subfigure record, 13 a dimension-class record (MASS),
      // and a form not listed, such as 3, gives none.
      if (form == 1 || form == 7 || form == 14 || form == 15) return Cls::SBFG;
      if (form == 13) return Cls::MASS;
      return Cls::NONE;
    case 404: return Cls::DRAW;
    case 406: return Cls::PROP;
    case 410: return Cls::VIEW;
    case 8888: return Cls::LAYER;
    default: return Cls::NONE;
  }
}

// Returns -1 if either record does not convert to T, so a mismatch between the type number and the
// actual object copies nothing.
template <class T>
int copy_as(IGES_RECORD* dst, const IGES_RECORD* src) {
  auto* d = igs_recd_as<T>(dst);
  const auto* s = igs_recd_as<T>(src);
  if (!d || !s) return -1;
  d->copy(s);
  return 0;
}
}  // namespace

// The caller owns the new record. The result is null for a type and form without a class, so it
// must be tested before use.
std::unique_ptr<IGES_RECORD> igs_neu_recd(int type, int form) {
  switch (class_of(type, form)) {
    case Cls::KRBG: return std::make_unique<IGES_KRBG>();
    case Cls::KONTUR: return std::make_unique<IGES_KONTUR>();
    case Cls::ELBG: return std::make_unique<IGES_ELBG>();
    case Cls::COPD: return std::make_unique<IGES_COPD>();
    case Cls::PLANE: return std::make_unique<IGES_PLANE>();
    case Cls::LINE: return std::make_unique<IGES_LINE>();
    case Cls::SPLI: return std::make_unique<IGES_SPLI>();
    case Cls::PNKT: return std::make_unique<IGES_PNKT>();
    case Cls::UNKNOWN: return std::make_unique<IGES_UNKNOWN>();
    case Cls::TRMT: return std::make_unique<IGES_TRMT>();
    case Cls::FLASH: return std::make_unique<IGES_FLASH>();
    case Cls::BSPL: return std::make_unique<IGES_BSPL>();
    case Cls::MASS: return std::make_unique<IGES_MASS>();
    case Cls::GLAB: return std::make_unique<IGES_GLAB>();
    case Cls::TEXT: return std::make_unique<IGES_TEXT>();
    case Cls::MSPF: return std::make_unique<IGES_MSPF>();
    case Cls::SYMBOL: return std::make_unique<IGES_SYMBOL>();
    case Cls::FLAECHE: return std::make_unique<IGES_FLAECHE>();
    case Cls::SBFG: return std::make_unique<IGES_SBFG>();
    case Cls::COLOR: return std::make_unique<IGES_COLOR>();
    case Cls::DRAW: return std::make_unique<IGES_DRAW>();
    case Cls::PROP: return std::make_unique<IGES_PROP>();
    case Cls::VIEW: return std::make_unique<IGES_VIEW>();
    case Cls::LAYER: return std::make_unique<LayerRow>();
    case Cls::NONE: break;
  }
  return nullptr;
}

// Some types have a record as a row but not as a child: type 124 gives true with child false, and
// false with child true.
bool igs_hat_recd(int type, int form, bool child) {
  if (class_of(type, form) == Cls::NONE) return false;
  if (child) {
    switch (type) {
      case 124: case 314: case 404: case 410: case 444: case 8888: return false;
      default: break;
    }
  }
  return true;
}

// Type and form only decide whether freeing is expected; the object itself is deleted through its
// base pointer. Without a class the pointer is left untouched, and a type other than 402 prints a
// message.
void igs_frei_recd(int type, int form, std::unique_ptr<IGES_RECORD>& r) {
  if (class_of(type, form) != Cls::NONE) {
    r.reset();
    return;
  }
  if (type == 402) return;  // other forms of 402 own no record
  std::printf("\n-> Unbekannter Typ (%d) beim freigeben (igs_strc), bitte eintragen !!!\n\n", type);
}

int igs_copy_recd(int type, int form, IGES_RECORD* dst, const IGES_RECORD* src) {
  if (!dst || !src) return -1;
  switch (class_of(type, form)) {
    case Cls::KRBG: return copy_as<IGES_KRBG>(dst, src);
    case Cls::KONTUR: return copy_as<IGES_KONTUR>(dst, src);
    case Cls::ELBG: return copy_as<IGES_ELBG>(dst, src);
    case Cls::COPD: return copy_as<IGES_COPD>(dst, src);
    case Cls::PLANE: return copy_as<IGES_PLANE>(dst, src);
    case Cls::LINE: return copy_as<IGES_LINE>(dst, src);
    case Cls::SPLI: return copy_as<IGES_SPLI>(dst, src);
    case Cls::PNKT: return copy_as<IGES_PNKT>(dst, src);
    case Cls::UNKNOWN: return copy_as<IGES_UNKNOWN>(dst, src);
    // Handled apart from copy_as, which would call the inherited matrix copy and leave out int1
    // and the tail.
    case Cls::TRMT: {
      auto* d = igs_recd_as<IGES_TRMT>(dst);
      const auto* s = igs_recd_as<IGES_TRMT>(src);
      if (!d || !s) return -1;
      d->ig_copy(s);
      return 0;
    }
    case Cls::FLASH: return copy_as<IGES_FLASH>(dst, src);
    case Cls::BSPL: return copy_as<IGES_BSPL>(dst, src);
    case Cls::MASS: return copy_as<IGES_MASS>(dst, src);
    case Cls::GLAB: return copy_as<IGES_GLAB>(dst, src);
    case Cls::TEXT: return copy_as<IGES_TEXT>(dst, src);
    case Cls::MSPF: return copy_as<IGES_MSPF>(dst, src);
    case Cls::SYMBOL: return copy_as<IGES_SYMBOL>(dst, src);
    case Cls::FLAECHE: return copy_as<IGES_FLAECHE>(dst, src);
    case Cls::SBFG: return copy_as<IGES_SBFG>(dst, src);
    case Cls::COLOR: return copy_as<IGES_COLOR>(dst, src);
    case Cls::DRAW: return copy_as<IGES_DRAW>(dst, src);
    case Cls::PROP: return copy_as<IGES_PROP>(dst, src);
    case Cls::VIEW: return copy_as<IGES_VIEW>(dst, src);
    case Cls::LAYER: return copy_as<LayerRow>(dst, src);
    case Cls::NONE: break;
  }
  return -1;
}
