// One piece of a dimension text: a string of the dimension's note with its
// place along and across the text direction, its text line and height class,
// and the link to the piece joined behind it. The pieces of a line form a
// chain through `next`. Beside the pieces: the text tools of the value
// analysis (ranges, regular expressions), the 2-D line of a dimension and
// the alignment of a text position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/regexp.h"
#include "igesmodel/igs_strc_ent.h"

class String;
class IGES_TRMT;

namespace dimtext {

// A part of a text: first and last character (both inclusive).
struct Range {
  int from = -1;
  int to = -2;
  int length() const { return to - from + 1; }
  bool valid() const { return from >= 0 && to >= from; }
};

// The characters from max(start, 0), at most max(count, 0) of them.
std::string substr(const std::string& text, int start, int count);
// Pair by pair, every from-character becomes its to-character.
std::string tr(const std::string& text, const char* from, const char* to);
// The characters of the range (within the text) overwritten with c.
std::string replace_char(const std::string& text, Range range, char c);
std::string before(const std::string& text, Range range);
std::string of(const std::string& text, Range range);
std::string behind(const std::string& text, Range range);

// A compiled built-in expression of the own engine. With `fold` the
// pattern and every text matched are lower-cased first.
class Regex {
 public:
  explicit Regex(const char* pattern, bool fold = false);
  // True when the expression matches somewhere in the text.
  bool match(const std::string& text);
  // Subexpression n (0: the whole match) of the last match, relative to the
  // start of the text; invalid when the group took no part.
  Range group(int n) const;

 private:
  std::unique_ptr<rgx::igs_Regexp> compiled_;
  bool fold_ = false;
  std::string text_;  // the text last matched (the groups point into it)
};

}  // namespace dimtext

// 0 when a and b differ by less than ALLG_SYST_EPSL x 100, else -1 when a
// is the smaller, else 1.
int piece_compare(double a, double b);

// Scale of the pieces' sizes: the current view's scale (not for the proren
// dialect), else the model-space scale of the input.
double piece_view_scale();

class String_info {
 public:
  int index = 0;                    // position of its string in the note
  IGES_STRING* string = nullptr;    // the note's string (not owned)
  double x = 0.0;                   // along the text direction
  double y = 0.0;                   // across it
  int level = 0;                    // text line
  int klass = 0;                    // height class
  bool joined = false;              // joined to another piece (or dropped)
  String_info* next = nullptr;      // the piece joined behind this one
  std::string text;                 // text of the chain (see build_text)
  double scale = 1.0;               // view scale of the sizes

  double height() const { return string ? string->rahm_hoeh * scale : 0.0; }
  double right_end() const;
  double angle() const { return string ? string->roti_wnkl : 0.0; }
  int char_count() const { return string ? string->char_anzl : 0; }
  char first_char() const { return text.empty() ? '\0' : text[0]; }
  void set_joined() { joined = true; }

  // The other piece continues this one on its line (the Tarquel dialect may
  // exchange the two pieces' strings).
  bool joinable(String_info& other);
  // The other piece is a super- or subscript of this one.
  bool adjoinable(const String_info& other) const;
  // Same level and same height class.
  bool postfixable(const String_info& other) const { return level == other.level && klass == other.klass; }
  // Joins the other piece behind the last piece of this chain.
  void join(String_info& other);
  // At most 23 converted characters of each piece's string along the
  // chain (a converted text of blanks only counts as empty); the note's
  // strings keep their texts.
  std::string chain_text() const;
  // Stores the chain text in `text`.
  const std::string& build_text() { return text = chain_text(); }

  // The converted texts of this piece and the pieces behind it, joined
  // (older Unix build only).
  operator String() const;  // NOLINT: the chain converts to its text
};

// The pieces of one note, one per string in note order.
class Text_info {
 public:
  Text_info(IGES_TEXT* note, const IGES_TRMT* trmt);
  int count() const { return static_cast<int>(pieces.size()); }
  std::vector<String_info> pieces;
};

class Text_info_Iterator {
 public:
  using Less = bool (*)(const String_info*, const String_info*);
  explicit Text_info_Iterator(Text_info& info);
  // To the first piece that is not joined.
  void init() { pos_ = 0; }
  // The next piece that is not joined, or null at the end.
  String_info* next();
  void sorted_by(Less less);
  static bool by_position(const String_info* a, const String_info* b);
  static bool by_y(const String_info* a, const String_info* b);
  static bool by_height(const String_info* a, const String_info* b);

 private:
  std::vector<String_info*> items_;
  size_t pos_ = 0;
};

struct Vect2D {
  double x = 0.0, y = 0.0;
  Vect2D operator-(const Vect2D& o) const { return {x - o.x, y - o.y}; }
  double dot(const Vect2D& o) const { return x * o.x + y * o.y; }
  double cross(const Vect2D& o) const { return x * o.y - o.x * y; }
  double length() const;
  Vect2D unit() const;
};

class Line2D {
 public:
  Line2D(const IGES_MSPF& first, const IGES_MSPF& second);
  // The line from one point to another.
  Line2D(const Vect2D& from, const Vect2D& to);
  // (along the line from its start, signed distance to the left of it).
  Vect2D project(const Vect2D& point) const;
  // Turns the direction round when its angle lies beyond pi/2 + pi/180 or
  // below -pi/2 + pi/180; the start stays. Test level 4 prints the angle.
  void orient();
  Vect2D start, end, direction;
};

// Aligns a text position with a point: a horizontal angle takes the point's
// y, a vertical one its x; other angles change nothing. 0.
int textpos_korr(double angle, const VEKTOR& point, VEKTOR& text_position);
