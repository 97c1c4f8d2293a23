/*
 * Builds text operations on a shared, constant std::string: an operation assembles its result in a
 * separate buffer and moves that into a fresh handle, so other handles to the old text are
 * unaffected.
 */
#include "unixtext/unix_string.h"

#include <algorithm>
#include <cstring>

// Even the empty string allocates a text, so the methods can dereference rep_ without a null test.
String::String() : rep_(std::make_shared<const std::string>()) {}

String::String(const char* text) : rep_(std::make_shared<const std::string>(text ? text : "")) {}

// strnlen stops at the first NUL or after n characters, so text need not be terminated within n.
String::String(const char* text, std::size_t n)
    : rep_(std::make_shared<const std::string>(text ? std::string(text, ::strnlen(text, n)) : std::string())) {}

String::String(std::string text) : rep_(std::make_shared<const std::string>(std::move(text))) {}

String String::operator+(const String& right) const {
  std::string joined;
  joined.reserve(rep_->size() + right.rep_->size());
  joined.append(*rep_).append(*right.rep_);
  return String(std::move(joined));
}

String String::substr(int start, int length) const {
  const long long size = static_cast<long long>(rep_->size());
  const long long first = std::max(start, 0);
  if (first >= size || length <= 0) return String(std::string());
  // For "hello" with start 3 and length 10, last is min(12, 4) = 4, giving "lo".
  const long long last = std::min(first + length - 1, size - 1);
  return String(rep_->substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1)));
}

String String::tr(const char* from, const char* to) const {
  std::string out(*rep_);
  if (from && to) {
    // Pairs chain: from "ab" to "bc" turns "a" into "b", then into "c".
    for (std::size_t i = 0; from[i] != '\0' && to[i] != '\0'; ++i)
      std::replace(out.begin(), out.end(), from[i], to[i]);
  }
  return String(std::move(out));
}

String String::replace_char(Range range, char c) const {
  std::string out(*rep_);
  const long long size = static_cast<long long>(out.size());
  if (range.start >= 0 && range.start < size && range.length > 0) {
    const long long end = std::min(static_cast<long long>(range.start) + range.length, size);
    std::fill(out.begin() + range.start, out.begin() + end, c);
  }
  return String(std::move(out));
}
