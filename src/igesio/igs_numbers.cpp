#include "igesio/igs_numbers.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// White space as isspace knows it in the C locale.
inline bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

// Past the blanks at the start of [p, end): eight at a time, the first
// byte that is not a blank found as the lowest nonzero byte of a word.
const char* skip_blanks(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      w ^= 0x2020202020202020ULL;
      if (w != 0) return p + std::countr_zero(w) / 8;
    }
  }
  while (p < end && *p == ' ') ++p;
  return p;
}

}  // namespace

bool igs_leading_integer(const char* text, const char* end, long* value) {
  const char* p = skip_blanks(text, end);
  while (p < end && white(*p)) ++p;
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
  const char* first = p;
  // Eighteen digits cannot leave long; more are checked one by one.
  const char* safe = end - p > 18 ? p + 18 : end;
  unsigned long v = 0;
  for (; p < safe && digit(*p); ++p) v = v * 10 + static_cast<unsigned long>(*p - '0');
  if (p == first) return false;
  const unsigned long limit = minus ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  for (; p < end && digit(*p); ++p) {
    const unsigned long d = static_cast<unsigned long>(*p - '0');
    v = v > (limit - d) / 10 ? limit : v * 10 + d;
  }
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
