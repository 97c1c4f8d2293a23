#include "igesio/igs_numbers.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// White space as isspace knows it in the C locale.
inline bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool igs_leading_integer(const char* text, const char* end, long* value) {
  const char* p = text;
  while (p < end && white(*p)) ++p;
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
  const char* first = p;
  const unsigned long limit = minus ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  unsigned long v = 0;
  bool beyond = false;
  for (; p < end && digit(*p); ++p) {
    const unsigned long d = static_cast<unsigned long>(*p - '0');
    if (beyond || v > (limit - d) / 10) {
      beyond = true;
      continue;
    }
    v = v * 10 + d;
  }
  if (p == first) return false;
  if (beyond) v = limit;
  *value = minus ? static_cast<long>(0 - v) : static_cast<long>(v);
  return true;
}

bool igs_real_value(const char* text, std::size_t n, double* value) {
  const char* b = text;
  const char* e = text + n;
  // from_chars takes a minus sign only.
  if (b < e && *b == '+') ++b;
  if (b == e || *b == '+' || (*b == '-' && b != text)) return false;
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(b, e, v);
  if (r.ptr != e) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow and underflow are rare: strtod gives their value.
    const std::string copy(text, n);
    char* stop = nullptr;
    v = std::strtod(copy.c_str(), &stop);
  } else if (r.ec != std::errc()) {
    return false;
  }
  *value = v;
  return true;
}
