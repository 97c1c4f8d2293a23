/*
 * A string class over one owned, NUL-terminated buffer, with free functions that do the same
 * searches and conversions on plain C strings. A string may have no buffer at all; text_of turns
 * that into "", so both forms of empty compare and print alike. Text changes go through assign or
 * append, which may swap the buffer and so invalidate pointers into it. Tokenizing works inside
 * the string's own buffer and keeps its position in a single state for the whole process, so
 * firstToken on one string ends the run on another.
 */
#include "driver/qim_string.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace {

// The character handed out for an index out of range; a blank at start.
char scratch_char = ' ';

// The one tokenizer state of the process: the string, its buffer and the
// offset where the next token search starts.
struct TokenState {
  const qimString* owner = nullptr;
  const char* buffer = nullptr;
  int offset = 0;
};
TokenState token_state;

char classic_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char classic_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* text_of(const qimString& s) { return s.c_str() ? s.c_str() : ""; }

// One token from offset on in a buffer, cut in place like the runtime
// library's tokenizer; null when only delimiters remain.
char* cut_token(char* buffer, int& offset, const char* delimiters) {
  char* p = buffer + offset;
  p += std::strspn(p, delimiters);
  if (*p == '\0') {
    offset = static_cast<int>(p - buffer);
    return nullptr;
  }
  char* end = p + std::strcspn(p, delimiters);
  if (*end != '\0') {
    *end = '\0';
    ++end;
  }
  offset = static_cast<int>(end - buffer);
  return p;
}

}  // namespace

qimString::qimString(const char* text) { assign(text); }

// The capacity counts the NUL. The buffer is zero-filled, so the string reads as empty until
// written to.
qimString::qimString(int capacity) {
  if (capacity < 1) capacity = 1;
  adopt(std::make_unique<char[]>(static_cast<size_t>(capacity)), capacity);
}

qimString::qimString(const qimString& other) : qimString(other.c_str()) {}

qimString::~qimString() {
  // nextToken recognises its string by address, so a state left behind could be taken for that of
  // a new string at the same place.
  if (token_state.owner == this) token_state = TokenState{};
}

qimString& qimString::operator=(const qimString& other) {
  if (this != &other) assign(other.c_str());
  return *this;
}

qimString& qimString::operator=(const char* text) {
  assign(text);
  return *this;
}

void qimString::adopt(std::unique_ptr<char[]> buffer, int capacity) {
  data_ = std::move(buffer);
  capacity_ = capacity;
}

// Null and "" both empty the string; one that has no buffer yet stays without. Text that fits is
// copied into the present buffer, whose capacity then stays as it was.
void qimString::assign(const char* text) {
  if (text == nullptr || *text == '\0') {
    if (data_) adopt(std::make_unique<char[]>(1), 1);
    return;
  }
  size_t needed = std::strlen(text) + 1;
  if (data_ && needed <= static_cast<size_t>(capacity_)) {
    std::memmove(data_.get(), text, needed);  // the text may lie in our own buffer
    return;
  }
  // Keeps the capacity within int; a longer text is cut to INT_MAX - 1 characters.
  if (needed > static_cast<size_t>(INT_MAX)) needed = INT_MAX;
  auto buffer = std::make_unique<char[]>(needed);
  std::memcpy(buffer.get(), text, needed - 1);
  buffer[needed - 1] = '\0';
  adopt(std::move(buffer), static_cast<int>(needed));
}

int qimString::length() const { return data_ ? static_cast<int>(std::strlen(data_.get())) : 0; }

char& qimString::operator[](int i) {
  int len = length();
  // Negative indexes count from the end: in a string of length 5, -1 is index 4 and -5 is index 0,
  // while -6 is out of range.
  int index = i < 0 ? i + len : i;
  if (index < 0) {
    std::fputs("qimString::operator[]: Attempt to access negative index of qimString\n\n", stderr);
    return scratch_char;
  }
  if (index >= len) {
    std::fprintf(stderr, "qimString::operator[]: Attempt to access index %d for qimString of length %d\n", i, len);
    return scratch_char;
  }
  return data_[index];
}

// Returns 1 when it cut something, and 0 for a position outside the text, which includes position
// == length().
int qimString::truncate(int position) {
  if (position < 0 || position >= length()) return 0;
  data_[position] = '\0';
  return 1;
}

void qimString::toupper() {
  if (!data_) return;
  for (char* p = data_.get(); *p; ++p) *p = classic_upper(*p);
}

void qimString::tolower() {
  if (!data_) return;
  for (char* p = data_.get(); *p; ++p) *p = classic_lower(*p);
}

void qimString::trimLeft() {
  if (!data_) return;
  char* p = data_.get();
  size_t skip = std::strspn(p, " \t\n");
  // The extra 1 moves the NUL along; memmove because source and target overlap.
  if (skip > 0) std::memmove(p, p + skip, std::strlen(p + skip) + 1);
}

// Replaces the first occurrence only and returns its position, or -1: "." by "--" in "a.b.c" gives
// "a--b.c" and 1. An empty old_text is found at 0, so new_text is put in front.
int qimString::replace(const qimString& old_text, const qimString& new_text) {
  int p = find(old_text);
  if (p < 0) return -1;
  const char* text = text_of(*this);
  std::string result(text, static_cast<size_t>(p));
  result += text_of(new_text);
  result += text + p + old_text.length();
  // Assigned only after all parts are collected, because text points into the buffer that assign
  // overwrites.
  assign(result.c_str());
  return p;
}

// Returns how many characters were replaced: "a b-c" with set "abc" and '_' becomes "a_b_c" and
// gives 2. A null set replaces every character.
int qimString::replaceNotIn(const char* set, char replacement) {
  if (!data_) return 0;
  if (set == nullptr) set = "";
  int count = 0;
  for (char* p = data_.get(); *p; ++p) {
    if (std::strchr(set, *p) == nullptr) {
      *p = replacement;
      ++count;
    }
  }
  return count;
}

void qimString::append(const char* text) {
  if (text == nullptr) return;
  size_t old_len = static_cast<size_t>(length());
  size_t add_len = std::strlen(text);
  size_t needed = old_len + add_len + 1;
  auto buffer = std::make_unique<char[]>(needed);
  if (old_len) std::memcpy(buffer.get(), data_.get(), old_len);
  std::memcpy(buffer.get() + old_len, text, add_len);
  buffer[needed - 1] = '\0';
  // The old buffer is released only here, after the copying, so text may point into it.
  adopt(std::move(buffer), static_cast<int>(needed));
}

void qimString::append(char c) {
  const char text[2] = {c, '\0'};
  append(text);
}

void qimString::append(const qimString& other) {
  if (&other == this) {
    std::string copy = text_of(other);
    append(copy.c_str());
    return;
  }
  append(text_of(other));
}

// Adds the separator only where it is missing: "dir" and "dir/" both give "dir/a" for the name
// "a".
void qimString::appendPath(const qimString& name) {
  if ((*this)[-1] != '/') append('/');
  append(name);
}

qimString qimString::substr(int from, int to) const { return qimStrSubstr(text_of(*this), from, to); }

qimString qimString::fromInt(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return qimString(text);
}

qimString qimString::random() { return fromInt(std::rand()); }

int qimString::find(const qimString& what) const { return qimStrFind(text_of(*this), text_of(what)); }

int qimString::findFirstOf(const char* set) const { return qimStrFirstOf(text_of(*this), set); }

char* qimString::firstToken(const char* delimiters) {
  // Reset before the check for a buffer, so any earlier run ends even when this string has nothing
  // to cut.
  token_state = TokenState{};
  if (!data_) return nullptr;
  if (delimiters == nullptr) delimiters = "";
  token_state.owner = this;
  token_state.buffer = data_.get();
  return cut_token(data_.get(), token_state.offset, delimiters);
}

char* qimString::nextToken(const char* delimiters) {
  // Continues only for the string and buffer that firstToken started with; if the text has moved
  // to another buffer, the stored offset no longer describes it.
  if (token_state.owner != this || token_state.buffer != data_.get() || !data_ ||
      token_state.offset >= capacity_)
    return nullptr;
  if (delimiters == nullptr) delimiters = "";
  return cut_token(data_.get(), token_state.offset, delimiters);
}

// Sets converted to 1 for a number, 0 for text that does not start with one, and -1 for an empty
// or blank string. Characters after the number are ignored, so "12abc" gives 12 and 1.
int qimString::toInt(int* converted) const {
  int dummy;
  int& out = converted ? *converted : dummy;
  const char* p = text_of(*this);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '\0') {
    out = -1;
    return 0;
  }
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(p, &end, 10);
  if (end == p) {
    out = 0;
    return 0;
  }
  out = 1;
  // Where long is wider than int, a plain cast would change the value; out-of-range numbers become
  // the nearest limit and still count as converted.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double qimString::toDouble(int* converted) const { return qimStrToDouble(text_of(*this), converted); }

qimString operator+(const qimString& s, char c) {
  qimString result(s);
  result.append(c);
  return result;
}

qimString operator+(const qimString& a, const qimString& b) {
  qimString result(a);
  result.append(b);
  return result;
}

bool operator==(const qimString& a, const qimString& b) { return std::strcmp(text_of(a), text_of(b)) == 0; }

bool qimStrEqualNoCase(const qimString& a, const qimString& b) {
  const char* p = text_of(a);
  const char* q = text_of(b);
  for (; *p && *q; ++p, ++q)
    if (classic_lower(*p) != classic_lower(*q)) return false;
  // True only if both ended together, so "ab" and "ABC" differ.
  return *p == *q;
}

std::ostream& operator<<(std::ostream& os, const qimString& s) { return os << text_of(s); }

// Reads one word, or a quoted text without its quotes, in which blanks and line ends are kept. A
// backslash in quotes stays in the result and protects the next character, so \" does not end the
// text.
std::istream& operator>>(std::istream& is, qimString& s) {
  constexpr size_t kMaxWord = 999;
  std::string word;
  auto keep = [&word](int c) {
    // Characters beyond 999 are still taken from the stream but dropped, so the next read starts
    // after the word.
    if (word.size() < kMaxWord) word.push_back(static_cast<char>(c));
  };
  int c;
  while ((c = is.peek()) == ' ' || c == '\t') is.get();
  c = is.get();
  if (c == std::char_traits<char>::eof()) {
    s.assign("");
    return is;
  }
  if (c == '"') {
    // A missing close quote still ends a word: the stream reports only the
    // end of the input, so a read loop keeps what was read.
    auto unclosed = [&is]() {
      std::fputs("No close quote found in string.", stderr);
      // Reading past the end also set the fail bit, which would make a loop on the stream discard
      // this word; only the end-of-file bit is put back.
      is.clear(std::ios::eofbit);
    };
    for (;;) {
      c = is.get();
      if (c == std::char_traits<char>::eof()) {
        unclosed();
        break;
      }
      if (c == '"') break;
      keep(c);
      if (c == '\\') {
        c = is.get();
        if (c == std::char_traits<char>::eof()) {
          unclosed();
          break;
        }
        keep(c);
      }
    }
  } else {
    keep(c);
    while ((c = is.peek()) != std::char_traits<char>::eof() && c != ' ' && c != '\n') keep(is.get());
  }
  s.assign(word.c_str());
  return is;
}

// Both ends are inclusive, and to == -1 means the last character: (1, 3) of "abcdef" gives "bcd".
// A bad range is reported and gives an empty string, and so does any range of an empty text.
qimString qimStrSubstr(const char* text, int from, int to) {
  if (text == nullptr) text = "";
  int n = static_cast<int>(std::strlen(text));
  if (to == -1) to = n - 1;
  if (from < 0 || to < from || to >= n) {
    std::fprintf(stderr, "parameter error qimString::substr(%s,%d,%d)\n", text, from, to);
    return qimString();
  }
  return qimString(std::string(text + from, static_cast<size_t>(to - from + 1)).c_str());
}

int qimStrFind(const char* text, const char* what) {
  if (text == nullptr || what == nullptr) return -1;
  const char* p = std::strstr(text, what);
  return p ? static_cast<int>(p - text) : -1;
}

// Gives the text's length, not -1, when no character of the set occurs, unlike qimStrFind.
int qimStrFirstOf(const char* text, const char* set) {
  if (text == nullptr) return 0;
  if (set == nullptr) set = "";
  return static_cast<int>(std::strcspn(text, set));
}

// Uses the same result codes as toInt. strtod takes the decimal point from the current C locale,
// so "1.5" may stop at 1 where that is a comma.
double qimStrToDouble(const char* text, int* converted) {
  int dummy;
  int& out = converted ? *converted : dummy;
  const char* p = text ? text : "";
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '\0') {
    out = -1;
    return 0.0;
  }
  char* end = nullptr;
  double value = std::strtod(p, &end);
  if (end == p) {
    out = 0;
    return 0.0;
  }
  out = 1;
  return value;
}
