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

namespace {

// The common real exactly without a library call: at most 2^53 as the
// integer of its digits and a power of ten up to 1e22 to multiply or
// divide by. Both are exact doubles, so the one rounding of the product or
// quotient gives the correctly rounded value, strtod's. False (nothing
// decided) for any other text.
bool kurze_zahl(const char* p, const char* e, double* value) {
  static constexpr double ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool minus = false;
  if (p < e && (*p == '+' || *p == '-')) minus = *p++ == '-';
  // The digits before and after the point as one integer; beyond 19 digits
  // it may have wrapped and is not used.
  const char* anfang = p;
  std::uint64_t w = 0;
  for (; p < e && digit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
  long ziffern = p - anfang;
  long nachpunkt = 0;
  if (p < e && *p == '.') {
    const char* bruch = ++p;
    for (; p < e && digit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
    nachpunkt = p - bruch;
    ziffern += nachpunkt;
  }
  if (ziffern == 0 || ziffern > 19 || w > (std::uint64_t{1} << 53)) return false;
  int hoch = 0;
  if (p < e) {
    if (*p != 'E' && *p != 'e') return false;
    ++p;
    bool hoch_minus = false;
    if (p < e && (*p == '+' || *p == '-')) hoch_minus = *p++ == '-';
    if (p == e || e - p > 4) return false;
    for (; p < e; ++p) {
      if (!digit(*p)) return false;
      hoch = hoch * 10 + (*p - '0');
    }
    if (hoch_minus) hoch = -hoch;
  }
  const long zehner = hoch - nachpunkt;
  if (zehner < -22 || zehner > 22) return false;
  double v = static_cast<double>(w);
  v = zehner < 0 ? v / ten[-zehner] : v * ten[zehner];
  *value = minus ? -v : v;
  return true;
}

}  // namespace

bool igs_real_value(const char* text, std::size_t n, double* value) {
  const char* b = text;
  const char* e = text + n;
  if (kurze_zahl(b, e, value)) return true;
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
