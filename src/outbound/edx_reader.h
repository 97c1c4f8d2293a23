// Element file of -edxin: a brace-nested text of groups, contour segments
// and dot elements (points, lines, circles) with coordinate triples, read
// into a flat list of element records with their father-son links and the
// box of the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "driver/text_file_reader.h"
#include "igesmodel/geom.h"

// Base of everything a TypedPtrList holds: the list owns its entries
// through this base.
struct EdxTyped {
  virtual ~EdxTyped() = default;
};

// A growable list of typed pointers: capacity 10 with the first entry, then
// doubling, one slot always kept free. The list owns what it still holds.
class TypedPtrList {
 public:
  struct Entry {
    std::int16_t type = 0;
    int size = 0;
    std::unique_ptr<EdxTyped> ptr;
  };

  TypedPtrList() = default;
  TypedPtrList(const TypedPtrList&) = delete;
  TypedPtrList& operator=(const TypedPtrList&) = delete;

  // Appends; the new count (the entry's 1-based number), 0 when no room.
  int add(std::unique_ptr<EdxTyped> element, int type, int size);
  // Count 0, position 0, n empty entries of room; false when no room.
  bool alloc(int n);
  void set_pos(int i) { pos_ = i; }
  // Type at the read position; -1 at the end.
  int type_at_pos() const;
  // The entry at the read position handed over to the caller, the position
  // advanced; null at the end.
  std::unique_ptr<EdxTyped> take();
  // The entry at the read position, kept; the position advanced.
  EdxTyped* next();

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  int type(int i) const { return entries_[i].type; }
  EdxTyped* at(int i) const { return entries_[i].ptr.get(); }

 private:
  std::unique_ptr<Entry[]> entries_;
  int count_ = 0;
  int capacity_ = 0;
  int pos_ = 0;
};

// Element kinds of the list.
enum EdxArt : int { EDX_PUNKT = 2, EDX_LINIE = 3, EDX_KREIS = 4, EDX_BOGEN = 5, EDX_GRUPPE = 50, EDX_SEGMENT = 1024 };

// Every element: its kind and the list indices of its children (grown
// geometrically).
struct EdxElement : EdxTyped {
  int art = 0;
  std::vector<int> kinder;
  std::vector<int> vaeter;  // the groups and segments holding it
  // Adds a child; the new count.
  int add_child(int index) {
    kinder.push_back(index);
    return static_cast<int>(kinder.size());
  }
};

struct EdxPoint : EdxElement {
  PUNKT pnkt;
};
struct EdxLine : EdxElement {
  LINIE line;
};
// Circle: centre in bogen.mitt, the second triple (its length is the radius)
// in radius; normal stays zero.
struct EdxCircle : EdxElement {
  KREISBOGEN bogen;
  VEKTOR normal, radius;
};
// Arc: centre, start and end in bogen; the normal of its plane.
struct EdxArc : EdxElement {
  KREISBOGEN bogen;
  VEKTOR normal;
};
struct EdxGroup : EdxElement {
  std::string name;
};
struct EdxSegment : EdxElement {
  PUNKT anfg;
};

// A numbered message of the reader: number, line of the file (1-based, 0
// when none) and a detail text.
struct EdxMeldung {
  int nummer = 0;
  int zeile = 0;
  std::string text;
};

// Numbers of the reader's messages.
inline constexpr int EDX_NICHT_LESBAR = 1080;    // cannot be opened or read
inline constexpr int EDX_LEER = 1081;            // holds no elements
inline constexpr int EDX_KLAMMER_OFFEN = 1082;   // "{" not closed
inline constexpr int EDX_KLAMMER_ZU = 1083;      // "}" without "{"
inline constexpr int EDX_ANFZ_OFFEN = 1084;      // '"' not closed
inline constexpr int EDX_OHNE_CODES = 1085;      // segment without codes
inline constexpr int EDX_TRIPEL = 1086;          // bad coordinate triple
inline constexpr int EDX_ZU_TIEF = 1087;         // nested too deeply
inline constexpr int EDX_UNBEKANNT = 1088;       // warning: unknown kind
inline constexpr int EDX_ZYKLUS = 1089;          // warning: group link cut

// Reads the triples of an element's argument.
class EdxItem {
 public:
  // The argument: the text inside the element's outer parentheses.
  void set_text(std::string_view text) {
    text_ = text;
    pos_ = 0;
  }
  // The next triple's values (without parentheses); false when none is left
  // or a parenthesis is not closed (then *bad is set).
  bool next_triple(std::string_view* values, bool* bad);
  // Up to three values into p; -1 none left, -2 a value is no number or
  // longer than 51 characters, 0 read.
  int read_point(PUNKT* p);
  // Splits the values of a triple at commas: up to three, further ignored.
  static int split(std::string_view values, std::string_view out[3]);
  // A value: 0 for an empty value; false when it is no finite number or
  // longer than 51 characters.
  static bool next_value(std::string_view text, double* v);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

class EdxReader : public TextFileReader {
 public:
  EdxReader();
  ~EdxReader() override;

  // Parses the loaded text; 0, or -1 after the first error (in fehler()).
  int parse();

  const PUNKT& box_min() const { return box_min_; }
  const PUNKT& box_max() const { return box_max_; }
  bool box_set() const { return box_set_; }
  TypedPtrList& list() { return list_; }
  int count() const { return list_.count(); }
  EdxElement* element(int i) const { return static_cast<EdxElement*>(list_.at(i)); }
  const EdxMeldung& fehler() const { return fehler_; }
  const std::vector<EdxMeldung>& warnungen() const { return warnungen_; }
  // Characters kept by the compression (the two closing NULs counted).
  int compressed_length() const { return static_cast<int>(text_.size()) + 2; }

  // Removes spaces, carriage returns and line feeds; the new length.
  int compress();

 private:
  struct Bereich {
    std::size_t anfang = 0, ende = 0;  // content between the braces
  };

  bool check_braces();
  // Next outer brace pair from `from` up to `bis`; false when none.
  bool next_item(std::size_t from, std::size_t bis, Bereich* b) const;
  bool parse_items(std::size_t from, std::size_t bis, int tiefe);
  bool parse_item(Bereich b, int tiefe);
  bool parse_elements(std::size_t from, std::size_t bis);
  bool read_group(std::string name, std::size_t from, std::size_t bis, int tiefe);
  bool read_segment(std::size_t from, std::size_t bis);
  bool read_hierarchy(std::size_t from, std::size_t bis);
  int find_group(std::string_view name) const;
  bool reaches(int von, int ziel);
  int append(std::unique_ptr<EdxElement> e);
  void add_to_father(int index);
  void extend_box(const PUNKT& p);
  void extend_box_circle(const PUNKT& mitte, double r);
  bool fail(int nummer, std::size_t at, std::string text = {});
  void warn(int nummer, std::size_t at, std::string text = {});
  int line_of(std::size_t at) const;

  std::string text_;                   // compressed text
  std::vector<std::size_t> zeilen_;    // compressed offset where each line starts
  PUNKT box_min_, box_max_;
  bool box_set_ = false;
  std::vector<int> vaeter_;            // father stack: list indices
  // First group of each name: list index (filled as groups are appended).
  std::unordered_map<std::string_view, int> gruppen_;
  // Marks of the ancestor test: a row is seen in the test numbered marke_
  // below the son, or above the father.
  std::vector<unsigned> gesehen_, gesehen_oben_;
  unsigned marke_ = 0;
  TypedPtrList list_;
  EdxMeldung fehler_;
  std::vector<EdxMeldung> warnungen_;
};
