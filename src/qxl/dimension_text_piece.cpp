/*
 * Places the strings of a dimension note along and across the text direction and links neighbours
 * into chains that read as one text. Text_info builds one piece per string, the iterator hands out
 * pieces not yet joined, joinable and adjoinable test a pair, join links it and chain_text reads
 * the result. Pieces point into the note's strings and at one another, so the note and the piece
 * vector must stay in place while they are used. The text tools and the 2-D line are separate
 * helpers.
 */
#include "qxl/dimension_text_piece.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"

namespace {
constexpr int kPieceChars = 23;  // characters of a piece in its chain text
constexpr int kMedusa = 5, kTarquel = 4, kUnigraphics = 6, kProren = 7;
}  // namespace

// ---- text tools ----

namespace dimtext {

std::string substr(const std::string& text, int start, int count) {
  const auto from = static_cast<size_t>(std::max(start, 0));
  if (from >= text.size() || count <= 0) return {};
  return text.substr(from, static_cast<size_t>(count));
}

std::string tr(const std::string& text, const char* from, const char* to) {
  std::string out = text;
  // The pairs run one after the other over the whole text, so a later pair also sees what an
  // earlier one wrote: from "ab" to "bc" turns "a" into "c".
  for (size_t i = 0; from[i] && to[i]; ++i) std::replace(out.begin(), out.end(), from[i], to[i]);
  return out;
}

std::string replace_char(const std::string& text, Range range, char c) {
  std::string out = text;
  if (!range.valid()) return out;
  for (int i = range.from; i <= range.to && i < static_cast<int>(out.size()); ++i) out[static_cast<size_t>(i)] = c;
  return out;
}

std::string before(const std::string& text, Range range) { return substr(text, 0, range.from); }
std::string of(const std::string& text, Range range) { return substr(text, range.from, range.length()); }
// With the default range (-1, -2) the start falls below 0 and is raised to 0, so the whole text
// comes back, while before and of give an empty text.
std::string behind(const std::string& text, Range range) {
  return substr(text, range.to + 1, static_cast<int>(text.size()));
}

namespace {
std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

Regex::Regex(const char* pattern, bool fold) : fold_(fold) {
  const std::string p = fold ? lowered(pattern) : std::string(pattern);
  compiled_ = rgx::igs_RegComp(p.c_str());
  if (!compiled_) {  // every pattern is built in: a fault of the program
    if (IGES_TEST_ART > 3) std::printf("-> regcomp() error !!\n");
    std::exit(1);
  }
}

bool Regex::match(const std::string& text) {
  // The text is kept in the object because startp and endp point into it; the next match replaces
  // it.
  text_ = fold_ ? lowered(text) : text;
  return rgx::igs_RegExec(compiled_.get(), text_.c_str(), text_.c_str()) != 0;
}

Range Regex::group(int n) const {
  if (n < 0 || n >= rgx::igs_Regexp::kPointers) return {};
  const char* s = compiled_->startp[n];
  const char* e = compiled_->endp[n];
  if (!s || !e) return {};
  const int from = static_cast<int>(s - text_.c_str());
  // endp stands one behind the last character and Range is inclusive, hence the - 1: "+" in "12+3"
  // gives {2, 2}. An empty group gives to = from - 1, which is not valid and has length 0.
  return {from, static_cast<int>(e - text_.c_str()) - 1};
}

}  // namespace dimtext

// ---- pieces ----

int piece_compare(double a, double b) {
  if (std::fabs(a - b) < ALLG_SYST_EPSL * 100.0) return 0;
  return a < b ? -1 : 1;
}

double piece_view_scale() {
  const long view = VIEW_INDEX;
  if (view > 0 && IGES_SPEZ_ART != kProren && ldv010_zeile_gueltig(view))
    if (const auto* v = dynamic_cast<const IGES_VIEW*>(IGES_ELEM_LIST[view].elem.get())) return v->scale;
  return IGES_GLOB_STRC.model_scale != 0.0 ? IGES_GLOB_STRC.model_scale : 1.0;
}

double String_info::right_end() const {
  const String_info* last = this;
  while (last->next) last = last->next;
  return last->x + (last->string ? last->string->rahm_dick * last->scale : 0.0);
}

bool String_info::joinable(String_info& other) {
  if (level == other.level && piece_compare(height() + 0.001, other.height()) == 0) {
    const bool touching = std::fabs(right_end() - other.x) < height() + 0.001;
    const bool same_x = std::fabs(x - other.x) < ALLG_SYST_EPSL * 1000.0;
    const bool n_sign = string && string->font_code >= 1000 && string->string == "n";
    if (touching || same_x || n_sign) {
      // The swap exchanges the strings alone; x, y and level stay with their pieces, so the link
      // order is kept while the reading order turns round.
      if (IGES_SPEZ_ART == kTarquel) std::swap(string, other.string);
      return true;
    }
  }
  // Level and height are not compared here: a string starting with a blank and one with font code
  // 1000 or more share an x, and after the swap the latter is read first.
  if (IGES_SPEZ_ART == kTarquel && std::fabs(x - other.x) < ALLG_SYST_EPSL * 100.0 && string && other.string &&
      !string->string.empty() && string->string[0] == ' ' && other.string->font_code >= 1000) {
    std::swap(string, other.string);
    return true;
  }
  return false;
}

// With height 5 and none of the special dialects, the other piece must lie less than 4 away across
// the text, less than 10 from the chain's end, at most one level off, and have a lower klass
// number.
bool String_info::adjoinable(const String_info& other) const {
  const double h = height();
  double t = 0.8 * h;
  if (IGES_SPEZ_ART == kMedusa || IGES_SPEZ_ART == kTarquel) t = h;
  if (IGES_SPEZ_ART == kUnigraphics) t = h + 0.001;
  const bool smaller = IGES_SPEZ_ART == kUnigraphics ? klass >= other.klass : klass > other.klass;
  return std::abs(level - other.level) <= 1 && std::fabs(y - other.y) < t &&
         std::fabs(right_end() - other.x) < 2.0 * h && smaller;
}

void String_info::join(String_info& other) {
  // The other piece keeps its own next, so a chain starting there is taken over whole. It must not
  // already belong to this chain: the links would form a ring and the loops over next would not
  // end.
  String_info* last = this;
  while (last->next) last = last->next;
  last->next = &other;
  other.joined = true;
}

std::string String_info::chain_text() const {
  std::string chain;
  for (const String_info* piece = this; piece; piece = piece->next) {
    const IGES_STRING* s = piece->string;
    if (!s || s->char_anzl <= 0) continue;
    IGES_STRING view;  // a temporary view: the note keeps its string
    view.font_code = s->font_code;
    view.string = s->string.substr(0, static_cast<size_t>(std::min(s->char_anzl, kPieceChars)));
    view.char_anzl = static_cast<int>(view.string.size());
    fon130_str_um(&view);
    if (view.string.find_first_not_of(' ') == std::string::npos) continue;
    chain += view.string;
  }
  return chain;
}

Text_info::Text_info(IGES_TEXT* note, const IGES_TRMT* trmt) {
  if (!note || note->strings.empty()) return;
  const double scale = piece_view_scale();
  const IGES_STRING* base = &note->strings.front();
  for (const IGES_STRING& s : note->strings)
    if (piece_compare(s.rahm_hoeh, 0.0) != 0) {
      base = &s;
      break;
    }
  double angle = base->roti_wnkl;
  egr355_VEC_trf_ang(angle, trmt);
  const double dx = std::cos(angle), dy = std::sin(angle);  // direction
  const double nx = -dy, ny = dx;                          // normal
  // The origin is the middle of the base string's height, and the other strings are measured at
  // their middle too, so strings of different heights centred on one line get the same y.
  const double rx = base->base.x + nx * base->rahm_hoeh / 2.0;
  const double ry = base->base.y + ny * base->rahm_hoeh / 2.0;
  if (IGES_TEST_ART > 3) std::printf("Textwinkel : %g\n", angle);
  // Sized once before any piece is linked: a later resize could move the pieces and leave next and
  // the iterator's pointers dangling.
  pieces.resize(note->strings.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    IGES_STRING& s = note->strings[i];
    const double px = s.base.x + nx * s.rahm_hoeh / 2.0 - rx;
    const double py = s.base.y + ny * s.rahm_hoeh / 2.0 - ry;
    String_info& p = pieces[i];
    p.index = static_cast<int>(i);
    p.string = &s;
    // At 90 degrees the direction is (0, 1) and the normal (-1, 0), so a middle lying 5 above the
    // origin gets x 5 and y 0.
    p.x = px * dx + py * dy;
    p.y = px * nx + py * ny;
    p.scale = scale;
    if (IGES_TEST_ART > 3) std::printf("  %d: x %g y %g \"%s\"\n", p.index, p.x, p.y, s.string.c_str());
  }
}

Text_info_Iterator::Text_info_Iterator(Text_info& info) {
  items_.reserve(info.pieces.size());
  for (String_info& p : info.pieces) items_.push_back(&p);
}

String_info* Text_info_Iterator::next() {
  while (pos_ < items_.size()) {
    String_info* p = items_[pos_++];
    // joined is read at the time of the call, so a piece joined during the walk is passed over
    // later on.
    if (!p->joined) return p;
  }
  return nullptr;
}

void Text_info_Iterator::sorted_by(Less less) {
  std::stable_sort(items_.begin(), items_.end(), less);
  pos_ = 0;
}

bool Text_info_Iterator::by_position(const String_info* a, const String_info* b) {
  if (const int c = piece_compare(a->x, b->x)) return c < 0;
  if (const int c = piece_compare(a->y, b->y)) return c < 0;
  return a->index < b->index;
}
bool Text_info_Iterator::by_y(const String_info* a, const String_info* b) { return piece_compare(a->y, b->y) < 0; }
bool Text_info_Iterator::by_height(const String_info* a, const String_info* b) {
  return piece_compare(a->height(), b->height()) < 0;
}

// ---- 2-D line of a dimension ----

double Vect2D::length() const { return std::sqrt(x * x + y * y); }
Vect2D Vect2D::unit() const {
  const double l = length();
  return l > 0.0 ? Vect2D{x / l, y / l} : Vect2D{};
}

Line2D::Line2D(const IGES_MSPF& first, const IGES_MSPF& second) {
  start = {first.pfeil.x, first.pfeil.y};
  end = {second.pfeil.x, second.pfeil.y};
  auto close = [this] { return (end - start).length() < ALLG_SYST_EPSL; };
  auto point = [](const PUNKT& p) { return Vect2D{p.x, p.y}; };
  // Coinciding arrowheads give no direction, so other leader points stand in as the end. The
  // second leader is asked only if the first has fewer than two points; if the end still equals
  // the start, the direction is zero.
  if (close() && first.anzl() >= 1) end = point(first.pnkt[0]);
  if (close()) {
    if (first.anzl() >= 2) {
      end = point(first.pnkt[1]);
    } else if (second.anzl() >= 1) {
      end = point(second.pnkt[0]);
      if (close() && second.anzl() > 1) end = point(second.pnkt[1]);
    }
  }
  direction = (end - start).unit();
}

Line2D::Line2D(const Vect2D& from, const Vect2D& to) : start(from), end(to), direction((to - from).unit()) {}

Vect2D Line2D::project(const Vect2D& point) const {
  const Vect2D d = point - start;
  // From start (2, 1) with direction (1, 0), the point (5, 3) gives (3, 2).
  return {direction.dot(d), direction.cross(d)};
}

void Line2D::orient() {
  constexpr double pi = 3.141592653589793;
  const double angle = std::atan2(direction.y, direction.x);
  if (IGES_TEST_ART >= 4) std::printf("   angle is %f\n", angle);
  // The shift by one degree gives vertical lines one reading: -90 degrees turns to +90, while +90
  // and slightly more stay.
  if (angle > pi / 2 + pi / 180 || angle < -pi / 2 + pi / 180) {
    direction = {-direction.x, -direction.y};
    if (IGES_TEST_ART >= 4) std::printf("-> reorienting\n");
  }
}

int textpos_korr(double angle, const VEKTOR& point, VEKTOR& text_position) {
  if (std::fabs(angle) <= 0.001)
    text_position.y = point.y;
  else if (std::fabs(angle - 1.57079633) <= 0.001)
    text_position.x = point.x;
  return 0;
}
