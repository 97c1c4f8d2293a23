// The value string of the older Unix build: a handle to a shared,
// reference-counted text. Copies share the text; every operation returns a
// new string and leaves the one it is called on unchanged.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A part of a string: start position (characters from 0) and length.
struct Range {
  int start = 0;
  int length = 0;
  Range() = default;
  Range(int s, int l) : start(s), length(l) {}
};

class String {
 public:
  String();
  String(const char* text);  // NOLINT: a C string converts; null gives ""
  String(const char* text, std::size_t n);
  explicit String(std::string text);

  const char* c_str() const { return rep_->c_str(); }
  std::string_view view() const { return *rep_; }
  int length() const { return static_cast<int>(rep_->size()); }
  // Number of handles sharing this string's text.
  long refcount() const { return rep_.use_count(); }

  // The concatenation of this text and right's text.
  String operator+(const String& right) const;
  // The characters from `start` (a negative start counts as 0), `length` of
  // them at most (none for a negative length), cut at the end of the text.
  String substr(int start, int length) const;
  // For each position i while both from[i] and to[i] are not NUL, every
  // from[i] becomes to[i]; the pairs apply one after the other.
  String tr(const char* from, const char* to) const;
  // The characters from the range's start on become c, at most the range's
  // length of them, never beyond the end. A start outside the text (before
  // it, or at or after its end) or a length of 0 or less changes nothing.
  String replace_char(Range range, char c) const;

  friend bool operator==(const String& a, const String& b) { return a.view() == b.view(); }

 private:
  std::shared_ptr<const std::string> rep_;
};
