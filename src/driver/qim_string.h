// qimString: a heap string with a recorded capacity, the string class of the
// kit adapter's utility library. A string without a buffer is the empty text
// in every operation. Diagnostics go to the standard error stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

class qimString {
 public:
  qimString() = default;
  qimString(const char* text);  // NOLINT: built from plain texts everywhere
  explicit qimString(int capacity);
  qimString(const qimString& other);
  virtual ~qimString();

  qimString& operator=(const qimString& other);
  qimString& operator=(const char* text);

  // Copies a text: into the present buffer when it fits the recorded
  // capacity, else into a new buffer of exactly its size. An empty or null
  // text leaves a one-byte empty buffer when one was present, else none.
  void assign(const char* text);

  const char* c_str() const { return data_.get(); }
  int length() const;
  bool isEmpty() const { return !data_ || data_[0] == '\0'; }
  int capacity() const { return capacity_; }

  // Character i; a negative i counts from the end. Out of range: a message
  // on standard error and a scratch character shared by all strings.
  char& operator[](int i);

  int truncate(int position);  // 1 when cut, 0 when unchanged
  void toupper();
  void tolower();
  void trimLeft();  // blanks, tabs and line feeds
  int replace(const qimString& old_text, const qimString& new_text);  // position or -1
  int replaceNotIn(const char* set, char replacement);  // how many replaced

  void append(const char* text);
  void append(char c);
  void append(const qimString& other);
  void appendPath(const qimString& name);

  // Characters from..to inclusive (to = -1: up to the last one).
  qimString substr(int from, int to) const;

  static qimString fromInt(int value);
  static qimString random();

  int find(const qimString& what) const;     // position or -1
  int findFirstOf(const char* set) const;    // index, or the length when none

  // The runtime library's tokenizer over this string's own buffer, cut in
  // place. nextToken continues the last firstToken of the process; it answers
  // null when that string has since changed its buffer or is another string.
  char* firstToken(const char* delimiters);
  char* nextToken(const char* delimiters);

  int toInt(int* converted) const;        // "%d"; converted: 1, 0, or -1 when empty
  double toDouble(int* converted) const;  // "%lf", as toInt

 private:
  void adopt(std::unique_ptr<char[]> buffer, int capacity);

  int capacity_ = 0;
  std::unique_ptr<char[]> data_;
};

qimString operator+(const qimString& s, char c);
qimString operator+(const qimString& a, const qimString& b);
bool operator==(const qimString& a, const qimString& b);
bool qimStrEqualNoCase(const qimString& a, const qimString& b);

std::ostream& operator<<(std::ostream& os, const qimString& s);
// One word: blanks and tabs skipped; a double-quoted word with backslash
// escapes kept as written, or a plain word up to a blank or line feed.
// At most 999 characters are kept; the rest of a longer word is dropped.
std::istream& operator>>(std::istream& is, qimString& s);

// Plain-text helpers of the library.
qimString qimStrSubstr(const char* text, int from, int to);
int qimStrFind(const char* text, const char* what);
int qimStrFirstOf(const char* text, const char* set);
double qimStrToDouble(const char* text, int* converted);
