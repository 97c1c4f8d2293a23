/*
 * Turns the loaded element text into a flat list of elements linked by list index, and grows a box
 * around their coordinates. parse() first strips blanks, then checks the braces, then recurses
 * through the nested blocks, choosing a reader by how each block begins. Those readers cut
 * coordinate triples out with EdxItem and hand new elements to append(), which links them to the
 * father on top of the vaeter_ stack. Text positions are offsets into the compressed text_, which
 * must not change during the parse; line_of() turns them back into file lines. The text has to be
 * loaded before parse() is called.
 */
#include "outbound/edx_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Braces nested deeper than this end the reading: no element file of a
// drawing comes near it, and the reading recurses once per level.
constexpr int MAX_TIEFE = 200;
// Sizes the stack buffer in next_value, which adds one byte for the NUL: 51 characters are still
// read, 52 are refused.
constexpr std::size_t MAX_WERT = 51;

// The bytes go through unsigned char because std::tolower is undefined for negative values other
// than EOF. Equal lengths are established first, so one index serves both texts.
bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Strips one pair of quotes, and only when both are there; the length test keeps a lone quote from
// counting as both ends. The result is a view into the argument and lives no longer than its text.
std::string_view ohne_anfz(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

// --- TypedPtrList -----------------------------------------------------------

int TypedPtrList::add(std::unique_ptr<EdxTyped> element, int type, int size) {
  // Grows while one slot is still free: with capacity 10 the tenth add finds count 9 >= 9 and
  // moves to 20. With capacity 0 the test is 0 >= -1, so the first add allocates too.
  if (count_ >= capacity_ - 1) {
    const int neu = capacity_ == 0 ? 10 : 2 * capacity_;
    std::unique_ptr<Entry[]> feld(new (std::nothrow) Entry[static_cast<std::size_t>(neu)]);
    // The old array is still untouched here, so a failed growth leaves the list as it was; the
    // element passed in is destroyed with the parameter.
    if (!feld) return 0;
    for (int i = 0; i < count_; ++i) feld[i] = std::move(entries_[i]);
    entries_ = std::move(feld);
    capacity_ = neu;
  }
  Entry& e = entries_[count_];
  // Kinds are kept in 16 bits; the largest EdxArt value, 1024, fits.
  e.type = static_cast<std::int16_t>(type);
  e.size = size;
  e.ptr = std::move(element);
  // Callers get a number from 1, so the list index is the result minus one; that leaves 0 free to
  // mean failure.
  return ++count_;
}

// Destroys the elements still held. n <= 0 just frees the array and counts as success; after a
// failed allocation the capacity is 0 and a later add starts again at 10.
bool TypedPtrList::alloc(int n) {
  count_ = pos_ = 0;
  entries_.reset(n > 0 ? new (std::nothrow) Entry[static_cast<std::size_t>(n)] : nullptr);
  capacity_ = entries_ ? n : 0;
  return n <= 0 || entries_ != nullptr;
}

// The range is tested on reading because set_pos stores whatever it is given.
int TypedPtrList::type_at_pos() const { return pos_ >= 0 && pos_ < count_ ? entries_[pos_].type : -1; }

// The slot stays in place, emptied and with type 0, and count_ does not change, so the indices in
// kinder and vaeter still match. at() and next() give null for a slot already taken.
std::unique_ptr<EdxTyped> TypedPtrList::take() {
  if (pos_ < 0 || pos_ >= count_) return nullptr;
  Entry& e = entries_[pos_++];
  e.type = 0;
  e.size = 0;
  return std::move(e.ptr);
}

EdxTyped* TypedPtrList::next() {
  if (pos_ < 0 || pos_ >= count_) return nullptr;
  return entries_[pos_++].ptr.get();
}

// --- EdxItem ----------------------------------------------------------------

bool EdxItem::next_triple(std::string_view* values, bool* bad) {
  *bad = false;
  while (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == ')')) ++pos_;
  // Nothing but separators was left: the argument is used up, which is no error, so *bad stays
  // false.
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == '(') {
    // A triple holds no inner parentheses, so the first ')' closes it. From "(1,2,3),(4,5,6)" the
    // first call gives "1,2,3" and stops at the comma, which the next call skips.
    const std::size_t zu = text_.find(')', pos_ + 1);
    if (zu == std::string_view::npos) {
      *bad = true;
      return false;
    }
    *values = text_.substr(pos_ + 1, zu - pos_ - 1);
    pos_ = zu + 1;
    return true;
  }
  // Bare values: up to the next parenthesis or the end.
  std::size_t ende = text_.find_first_of("()", pos_);
  // An argument such as "1,2,3", without inner parentheses, is therefore one triple as a whole.
  if (ende == std::string_view::npos) ende = text_.size();
  *values = text_.substr(pos_, ende - pos_);
  pos_ = ende;
  return true;
}

// Empty pieces count: "1,,3" gives "1", "" and "3" with result 3, and an empty text gives one
// empty piece. Entries of out beyond the result are not written.
int EdxItem::split(std::string_view values, std::string_view out[3]) {
  int n = 0;
  std::size_t a = 0;
  while (n < 3) {
    const std::size_t komma = values.find(',', a);
    out[n++] = values.substr(a, komma == std::string_view::npos ? std::string_view::npos : komma - a);
    if (komma == std::string_view::npos) break;
    a = komma + 1;
  }
  return n;
}

bool EdxItem::next_value(std::string_view text, double* v) {
  *v = 0.0;
  // An omitted coordinate means zero, so "1,,3" reads as (1, 0, 3).
  if (text.empty()) return true;
  if (text.size() > MAX_WERT) return false;
  // strtod needs a terminating NUL, which a view into the compressed text does not have, hence the
  // copy.
  char puffer[MAX_WERT + 1];
  std::copy(text.begin(), text.end(), puffer);
  puffer[text.size()] = '\0';
  char* ende = nullptr;
  const double d = std::strtod(puffer, &ende);
  // The number must use up the whole text, so "1.5x" is refused; an overflowing value such as
  // "1e999" becomes infinite and is refused as well.
  if (ende != puffer + text.size() || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

// Missing trailing values stay zero: "5" gives (5, 0, 0). *p is written only on success, but the
// triple is consumed even when a value is bad.
int EdxItem::read_point(PUNKT* p) {
  std::string_view values;
  bool bad = false;
  if (!next_triple(&values, &bad)) return bad ? -2 : -1;
  std::string_view teil[3];
  const int n = split(values, teil);
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i)
    if (!next_value(teil[i], &v[i])) return -2;
  *p = PUNKT(v[0], v[1], v[2]);
  return 0;
}

// --- EdxReader --------------------------------------------------------------

EdxReader::EdxReader() : TextFileReader(nullptr) {}

EdxReader::~EdxReader() = default;

// Blanks go inside quotes too, so a name "A B" is stored as "AB"; tabs are kept. Later prefix
// tests and offsets rely on this form.
int EdxReader::compress() {
  text_.clear();
  zeilen_.assign(1, 0);
  const char* d = data();
  // The loader ends the data with two NULs.
  const int n = d ? std::max(0, length() - 2) : 0;
  text_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const char c = d[i];
    // Noted before the line feed is dropped, so the entry is the offset of the next kept
    // character. Empty lines repeat an offset: "ab", an empty line and "cd" give 0, 2, 2.
    if (c == '\n') zeilen_.push_back(text_.size());
    if (c == ' ' || c == '\r' || c == '\n') continue;
    text_.push_back(c);
  }
  return static_cast<int>(text_.size()) + 2;
}

int EdxReader::line_of(std::size_t at) const {
  // The last line that starts at or before the offset.
  auto it = std::upper_bound(zeilen_.begin(), zeilen_.end(), at);
  return static_cast<int>(it - zeilen_.begin());
}

// Keeps the first error, so a later one cannot hide the cause. The fixed false lets callers write
// "return fail(...)".
bool EdxReader::fail(int nummer, std::size_t at, std::string text) {
  if (fehler_.nummer == 0) fehler_ = {nummer, line_of(at), std::move(text)};
  return false;
}

void EdxReader::warn(int nummer, std::size_t at, std::string text) {
  warnungen_.push_back({nummer, line_of(at), std::move(text)});
}

// Runs ahead of the parsing, which relies on it: next_item then finds a partner for each brace,
// and the recursion depth is bounded. Braces inside quotes are counted like others.
bool EdxReader::check_braces() {
  std::vector<std::size_t> offen;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '{') {
      if (offen.size() >= static_cast<std::size_t>(MAX_TIEFE)) return fail(EDX_ZU_TIEF, i);
      offen.push_back(i);
    } else if (text_[i] == '}') {
      if (offen.empty()) return fail(EDX_KLAMMER_ZU, i);
      offen.pop_back();
    }
  }
  // The innermost brace still open is reported: for "{{}" that is the first one, as the second has
  // been closed.
  if (!offen.empty()) return fail(EDX_KLAMMER_OFFEN, offen.back());
  return true;
}

// The range excludes both braces: "{a{b}}" gives 1 to 5, with the inner pair left for a further
// call on that range. Text ahead of the opening brace is skipped.
bool EdxReader::next_item(std::size_t from, std::size_t bis, Bereich* b) const {
  const std::size_t auf = text_.find('{', from);
  if (auf == std::string::npos || auf >= bis) return false;
  int tiefe = 0;
  for (std::size_t i = auf; i < bis; ++i) {
    if (text_[i] == '{') ++tiefe;
    if (text_[i] == '}' && --tiefe == 0) {
      *b = {auf + 1, i};
      return true;
    }
  }
  return false;  // cannot happen after check_braces
}

int EdxReader::parse() {
  fehler_ = {};
  warnungen_.clear();
  const int laenge = compress();
  std::printf("Reading file %s, number of characters after compression : %d, (original length : %d)\n",
              name() ? name() : "", laenge, size());
  // The keys are views of names inside list elements, so none may be left from an earlier run.
  gruppen_.clear();
  const bool ok = check_braces() && parse_items(0, text_.size(), 0);
  vaeter_.clear();
  // The name index points into the elements, which the caller may take
  // from the list after the parse.
  gruppen_.clear();
  // marke_ needs no reset along with the marks: the next test refills the vectors with 0, a value
  // marke_ never has during a test.
  gesehen_.clear();
  gesehen_oben_.clear();
  return ok ? 0 : -1;
}

bool EdxReader::parse_items(std::size_t from, std::size_t bis, int tiefe) {
  Bereich b;
  while (next_item(from, bis, &b)) {
    if (!parse_item(b, tiefe + 1)) return false;
    from = b.ende + 1;
  }
  return true;
}

// Chooses by the first characters: a further brace is plain nesting and keeps the current father,
// "0:" announces a typed block, and other text is read as dot elements. An empty block is
// accepted.
bool EdxReader::parse_item(Bereich b, int tiefe) {
  const std::string_view s(text_.data() + b.anfang, b.ende - b.anfang);
  if (s.empty()) return true;
  if (s[0] == '{') return parse_items(b.anfang, b.ende, tiefe);
  if (s.rfind("0:", 0) != 0) return parse_elements(b.anfang, b.ende);

  // Offset in text_ of the first character of rest; position k in rest is nach + k in the file
  // text, which the calls below use.
  const std::size_t nach = b.anfang + 2;
  const std::string_view rest = s.substr(2);
  if (rest.rfind("UT", 0) == 0) {
    const std::string_view ut = rest.substr(2, 4);
    // The 6 steps over "UT1024".
    if (ut == "1024") return read_segment(nach + 6, b.ende);
    if (ut == "1034") {
      std::printf("WARNING : UT1034 (PARFACE) found but not implemented !\n");
      warn(EDX_UNBEKANNT, b.anfang, "UT1034");
    } else if (ut == "1042") {
      std::printf("WARNING : UT1042 (CSURF) found but not implemented\n");
      warn(EDX_UNBEKANNT, b.anfang, "UT1042");
    } else {
      char c[4] = {' ', ' ', ' ', ' '};
      for (std::size_t i = 0; i < ut.size(); ++i) c[i] = ut[i];
      std::printf("ERROR, unknown Usertype fount (UT%c%c%c%c) !\n", c[0], c[1], c[2], c[3]);
      warn(EDX_UNBEKANNT, b.anfang, "UT" + std::string(ut));
    }
    // A user type that is not read is skipped with everything nested in it, and the parse goes on.
    return true;
  }
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t zu = rest.find('"', 1);
    if (zu == std::string_view::npos) return fail(EDX_ANFZ_OFFEN, nach);
    std::string name(rest.substr(1, zu - 1));
    const std::size_t danach = nach + zu + 1;
    // This name and "els2d" are reserved in any letter case and create no group.
    if (gleich_ohne_fall(name, "ELSgroup")) return read_hierarchy(danach, b.ende);
    if (gleich_ohne_fall(name, "els2d")) {
      // parse_elements rejects a text that does not begin with a dot, so what precedes the first
      // one is skipped here. The search runs over the whole text, hence the test against the end
      // of the block.
      const std::size_t punkt = text_.find('.', danach);
      if (punkt == std::string::npos || punkt >= b.ende) return true;
      return parse_elements(punkt, b.ende);
    }
    return read_group(std::move(name), danach, b.ende, tiefe);
  }
  const char c0 = rest.size() > 0 ? rest[0] : ' ';
  const char c1 = rest.size() > 1 ? rest[1] : ' ';
  std::printf("WARNING: UNKNOWN TYPE (%c%c) found !\n", c0, c1);
  warn(EDX_UNBEKANNT, b.anfang, std::string("0:") + c0 + c1);
  // Reading resumes right after "0:", so "0:.P(1,2,3)" still yields its point, while
  // "0:XY.P(1,2,3)" is dropped with a second warning.
  return parse_elements(nach, b.ende);
}

bool EdxReader::parse_elements(std::size_t from, std::size_t bis) {
  std::size_t i = from;
  // Tested at the start only: a block that begins otherwise is dropped whole, whereas characters
  // between later elements are stepped over.
  if (i < bis && text_[i] != '.') {
    std::string rest = text_.substr(i, bis - i);
    std::printf("ERROR: what's this -> %s\n", rest.c_str());
    warn(EDX_UNBEKANNT, i, rest.substr(0, 40));
    return true;
  }
  while (i < bis) {
    if (text_[i] != '.') {
      ++i;
      continue;
    }
    const char art = i + 1 < bis ? text_[i + 1] : '\0';
    // The argument: from the parenthesis after the letter (".(" is a point
    // whose argument starts at once) to its closing partner.
    const std::size_t auf = art == '(' ? i + 1 : i + 2;
    // Stays npos when there is no argument or its parentheses do not balance.
    std::size_t zu = std::string::npos;
    if (auf < bis && text_[auf] == '(') {
      int tiefe = 0;
      for (std::size_t k = auf; k < bis; ++k) {
        if (text_[k] == '(') ++tiefe;
        if (text_[k] == ')' && --tiefe == 0) {
          zu = k;
          break;
        }
      }
    }
    const bool bekannt = std::string_view("PpLlCc(").find(art) != std::string_view::npos && art != '\0';
    if (!bekannt) {
      std::printf("Unknown element found (Starts with a dot (%c%c), what's to do now ?\n", '.', art ? art : ' ');
      warn(EDX_UNBEKANNT, i, std::string(".") + (art ? art : ' '));
      // Jumping over the argument keeps the decimal point in ".X(1.5)" from being taken for
      // another element. Without a closed argument just the dot is passed.
      i = zu != std::string::npos ? zu + 1 : i + 1;
      continue;
    }
    if (zu == std::string::npos) return fail(EDX_TRIPEL, i);
    EdxItem item;
    item.set_text(std::string_view(text_).substr(auf + 1, zu - auf - 1));
    PUNKT a, b;
    if (art == 'P' || art == 'p' || art == '(') {
      if (item.read_point(&a) != 0) return fail(EDX_TRIPEL, i);
      extend_box(a);
      auto e = std::make_unique<EdxPoint>();
      e->art = EDX_PUNKT;
      e->pnkt = a;
      append(std::move(e));
    } else if (art == 'L' || art == 'l') {
      if (item.read_point(&a) != 0 || item.read_point(&b) != 0) return fail(EDX_TRIPEL, i);
      auto e = std::make_unique<EdxLine>();
      e->art = EDX_LINIE;
      // The second triple is a direction, and the line reaches ten times its length to both sides
      // of the first: (1,0,0) with (0,1,0) gives (1,-10,0) to (1,10,0).
      e->line.anfg = PUNKT(a.x - 10 * b.x, a.y - 10 * b.y, a.z - 10 * b.z);
      e->line.ende = PUNKT(a.x + 10 * b.x, a.y + 10 * b.y, a.z + 10 * b.z);
      extend_box(e->line.anfg);
      extend_box(e->line.ende);
      append(std::move(e));
    } else {
      if (item.read_point(&a) != 0 || item.read_point(&b) != 0) return fail(EDX_TRIPEL, i);
      auto e = std::make_unique<EdxCircle>();
      e->art = EDX_KREIS;
      e->bogen.mitt = a;
      e->radius = b;
      // The radius is the length of the second triple: (3,4,0) gives 5.
      extend_box_circle(a, b.eucl_norm());
      append(std::move(e));
    }
    i = zu + 1;
  }
  return true;
}

bool EdxReader::read_group(std::string name, std::size_t from, std::size_t bis, int tiefe) {
  auto g = std::make_unique<EdxGroup>();
  g->art = EDX_GRUPPE;
  g->name = std::move(name);
  // Appended before it is pushed, so the group is linked to the father around it and not to
  // itself; what parse_items reads next then becomes its child.
  const int index = append(std::move(g));
  if (index < 0) return false;
  vaeter_.push_back(index);
  const bool ok = parse_items(from, bis, tiefe);
  // Popped on failure too, so the stack stays balanced.
  vaeter_.pop_back();
  return ok;
}

// Expects two brace blocks, the coordinates and then the curve codes. The codes decide how many
// triples are taken: "1,19" needs five, one for the start, one for the line and three for the arc.
bool EdxReader::read_segment(std::size_t from, std::size_t bis) {
  Bereich punkte, codes;
  if (!next_item(from, bis, &punkte) || !next_item(punkte.ende + 1, bis, &codes))
    return fail(EDX_OHNE_CODES, from);
  auto s = std::make_unique<EdxSegment>();
  s->art = EDX_SEGMENT;
  // Stays valid after the move: the list owns the element by pointer, so growing the list does not
  // relocate it.
  EdxSegment* seg = s.get();
  const int index = append(std::move(s));
  if (index < 0) return false;

  EdxItem item;
  item.set_text(std::string_view(text_).substr(punkte.anfang, punkte.ende - punkte.anfang));
  if (item.read_point(&seg->anfg) != 0) return fail(EDX_TRIPEL, punkte.anfang);
  extend_box(seg->anfg);
  PUNKT aktuell = seg->anfg;

  vaeter_.push_back(index);
  std::string_view liste(text_.data() + codes.anfang, codes.ende - codes.anfang);
  if (!liste.empty() && liste.front() == '(') liste.remove_prefix(1);
  if (!liste.empty() && liste.back() == ')') liste.remove_suffix(1);
  bool ok = true;
  std::size_t a = 0;
  // The <= lets a trailing comma produce an empty word, which is then an error. For "1,19" a runs
  // 0, 2, 5 and ends the loop. An empty list leaves a segment without curves.
  while (ok && a <= liste.size() && !liste.empty()) {
    std::size_t komma = liste.find(',', a);
    if (komma == std::string_view::npos) komma = liste.size();
    const std::string_view wort = liste.substr(a, komma - a);
    a = komma + 1;
    char* ende = nullptr;
    const std::string w(wort);
    const long code = std::strtol(w.c_str(), &ende, 10);
    if (w.empty() || *ende != '\0') {
      ok = fail(EDX_OHNE_CODES, codes.anfang);
      break;
    }
    // Codes other than 1 and 19 take no triple and create nothing.
    if (code == 1) {
      PUNKT p;
      if (item.read_point(&p) != 0) {
        ok = fail(EDX_TRIPEL, punkte.anfang);
        break;
      }
      extend_box(p);
      auto l = std::make_unique<EdxLine>();
      l->art = EDX_LINIE;
      l->line.anfg = aktuell;
      l->line.ende = p;
      // The end becomes the start of the next curve, so the segment's curves form a chain.
      aktuell = p;
      ok = append(std::move(l)) >= 0;
    } else if (code == 19) {
      // Order in the file: centre, normal, end. The start is not given but taken from the previous
      // curve.
      PUNKT m, n, e;
      if (item.read_point(&m) != 0 || item.read_point(&n) != 0 || item.read_point(&e) != 0) {
        ok = fail(EDX_TRIPEL, punkte.anfang);
        break;
      }
      // The normal is a direction, not a place: it does not extend the box.
      extend_box(e);
      auto b = std::make_unique<EdxArc>();
      b->art = EDX_BOGEN;
      b->bogen.anfg = aktuell;
      b->bogen.mitt = m;
      b->bogen.ende = e;
      b->normal = n;
      const PUNKT start = aktuell;
      // The radius is the distance from start to centre. The box takes in the full circle, so it
      // can be larger than the arc itself.
      const double r = std::sqrt((start.x - m.x) * (start.x - m.x) + (start.y - m.y) * (start.y - m.y) +
                                 (start.z - m.z) * (start.z - m.z));
      extend_box_circle(m, r);
      aktuell = e;
      ok = append(std::move(b)) >= 0;
    }
  }
  vaeter_.pop_back();
  return ok;
}

// Links groups by blocks of the form son, father, in spite of the message printed first. Groups
// must already have been appended: a pair with a name not found is passed over.
bool EdxReader::read_hierarchy(std::size_t from, std::size_t bis) {
  std::printf("\n-> Reading group hierarchie !\n");
  std::printf("   WARNING: currently not available !\n\n");
  Bereich b;
  while (next_item(from, bis, &b)) {
    from = b.ende + 1;
    EdxItem item;
    item.set_text(std::string_view(text_).substr(b.anfang, b.ende - b.anfang));
    std::string_view values;
    bool bad = false;
    if (!item.next_triple(&values, &bad)) {
      if (bad) return fail(EDX_TRIPEL, b.anfang);
      continue;
    }
    std::string_view teil[3];
    EdxItem::split(values, teil);
    const std::string sohn(ohne_anfz(teil[0])), vater(ohne_anfz(teil[1]));
    std::printf("Son : %s, ", sohn.c_str());
    std::printf("Father : %s\n", vater.c_str());
    const int s = find_group(sohn), v = find_group(vater);
    if (s < 0 || v < 0) continue;
    EdxElement* fe = element(v);
    const std::vector<int>& schon = element(s)->vaeter;
    // Skips a repeated pair; a link that came from nesting counts as well, since add_to_father
    // fills the same list.
    if (std::find(schon.begin(), schon.end(), v) != schon.end()) continue;
    // A group that would become its own ancestor is not linked.
    if (reaches(s, v)) {
      warn(EDX_ZYKLUS, b.anfang, sohn + " / " + vater);
      continue;
    }
    fe->add_child(s);
    // Both directions must be kept in step, as reaches() goes down through kinder and up through
    // vaeter.
    element(s)->vaeter.push_back(v);
  }
  std::printf("\n-> End group hierarchie !\n\n");
  return true;
}

// Quotes are removed as the stored names have none. Letter case matters here, unlike for the
// reserved block names.
int EdxReader::find_group(std::string_view name) const {
  const auto it = gruppen_.find(ohne_anfz(name));
  return it == gruppen_.end() ? -1 : it->second;
}

// True when `ziel` is `von` or one of its descendants. Only groups lead on
// to groups (a segment's children are lines and arcs). The groups below
// `von` and those above `ziel` are walked by turns, each once: the walk that
// runs out first ends the test, so a chain costs the shorter of its two
// sides whatever order its links come in.
bool EdxReader::reaches(int von, int ziel) {
  if (von == ziel) return true;
  const std::size_t n = static_cast<std::size_t>(list_.count());
  // The list may have grown since the last test; new slots start at 0, which means not seen.
  gesehen_.resize(n, 0);
  gesehen_oben_.resize(n, 0);
  // A new number makes all old marks stale without clearing them, so a test touches just the
  // groups it visits. When the counter wraps to 0 the marks are really cleared, as old ones could
  // match again.
  if (++marke_ == 0) {
    std::fill(gesehen_.begin(), gesehen_.end(), 0u);
    std::fill(gesehen_oben_.begin(), gesehen_oben_.end(), 0u);
    marke_ = 1;
  }
  std::vector<int> unten{von}, oben{ziel};
  gesehen_[static_cast<std::size_t>(von)] = marke_;
  gesehen_oben_[static_cast<std::size_t>(ziel)] = marke_;
  while (!unten.empty() && !oben.empty()) {
    const int k = unten.back();
    unten.pop_back();
    for (int c : element(k)->kinder) {
      if (c < 0 || c >= list_.count() || list_.type(c) != EDX_GRUPPE) continue;
      // The two walks have met. With A above B above C, linking A as a son of C marks B below A;
      // the step up from C then finds B marked, and the link is refused.
      if (gesehen_oben_[static_cast<std::size_t>(c)] == marke_) return true;
      unsigned& mark = gesehen_[static_cast<std::size_t>(c)];
      if (mark == marke_) continue;
      mark = marke_;
      unten.push_back(c);
    }
    const int f = oben.back();
    oben.pop_back();
    for (int p : element(f)->vaeter) {
      if (gesehen_[static_cast<std::size_t>(p)] == marke_) return true;
      unsigned& mark = gesehen_oben_[static_cast<std::size_t>(p)];
      if (mark == marke_) continue;
      mark = marke_;
      oben.push_back(p);
    }
  }
  return false;
}

int EdxReader::append(std::unique_ptr<EdxElement> e) {
  // Read before the move, after which e is null.
  const int art = e->art;
  const int n = list_.add(std::move(e), art, 0);
  if (n == 0) {
    fail(EDX_NICHT_LESBAR, 0);
    return -1;
  }
  if (art == EDX_GRUPPE) {
    // The name lives in the element, which the list owns until the reader
    // ends; the first group of a name is the one found.
    const std::string& name = static_cast<const EdxGroup*>(list_.at(n - 1))->name;
    gruppen_.emplace(std::string_view(name), n - 1);
  }
  // Comes after the add because the link is made with the list index.
  add_to_father(n - 1);
  return n - 1;
}

void EdxReader::add_to_father(int index) {
  // No open group or segment: the element stays at top level without a father.
  if (vaeter_.empty()) return;
  const int v = vaeter_.back();
  const int typ = list_.type(v);
  if (typ != EDX_GRUPPE && typ != EDX_SEGMENT) {
    std::printf("ERROR : FatherType %d unknown !\n", typ);
    return;
  }
  element(v)->add_child(index);
  element(index)->vaeter.push_back(v);
}

void EdxReader::extend_box(const PUNKT& p) {
  if (!box_set_) {
    // The first point sets both corners, so the origin is not drawn into the box by default.
    box_min_ = box_max_ = p;
    box_set_ = true;
    return;
  }
  box_min_ = PUNKT(std::min(box_min_.x, p.x), std::min(box_min_.y, p.y), std::min(box_min_.z, p.z));
  box_max_ = PUNKT(std::max(box_max_.x, p.x), std::max(box_max_.y, p.y), std::max(box_max_.z, p.z));
}

// Two opposite corners are enough: centre (5,5,2) with radius 3 adds (2,2,2) and (8,8,2). z is not
// widened by the radius.
void EdxReader::extend_box_circle(const PUNKT& m, double r) {
  extend_box(PUNKT(m.x - r, m.y - r, m.z));
  extend_box(PUNKT(m.x + r, m.y + r, m.z));
}
