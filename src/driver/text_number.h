// Integers of group and field texts, one conversion shared by every reader
// (IGES parameter fields, DXF groups of both DXF readers, configuration and
// assignment tables). A text that does not hold an integer of the target's
// range, a real in an integer field, NaN or infinity give a fault and the
// field's default: the reader reports the fault with its own numbered
// message. No conversion here has undefined behaviour, whatever the text.
// Header only: the drawing kit uses it as well.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

enum class NumberFault {
  none,
  empty,         // nothing but blanks
  not_a_number,  // no number, or characters after it
  real,          // a real where an integer belongs
  not_finite,    // NaN, infinity, or a real beyond any range
  out_of_range,  // an integer beyond the target's range
};

template <class Int>
struct NumberRead {
  Int value;
  NumberFault fault;
  bool ok() const { return fault == NumberFault::none; }
};

namespace text_number_detail {

inline std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Whether a text is a real: digits with a point or an exponent (E, e, or
// the D of Fortran writers), or the words of NaN and infinity.
inline NumberFault real_fault(std::string_view s) {
  char buf[72] = {};
  if (s.size() >= sizeof buf) return NumberFault::not_a_number;
  std::size_t n = 0;
  for (char c : s) buf[n++] = (c == 'D' || c == 'd') ? 'e' : c;
  const char* b = buf;
  const char* e = buf + n;
  if (b < e && *b == '+') ++b;
  if (b < e && (*b == '+' || (*b == '-' && b != buf))) return NumberFault::not_a_number;
  double v = 0.0;
  auto r = std::from_chars(b, e, v);
  if (r.ptr != e || b == e) return NumberFault::not_a_number;
  if (r.ec == std::errc::result_out_of_range) return NumberFault::not_finite;
  if (r.ec != std::errc()) return NumberFault::not_a_number;
  return std::isfinite(v) ? NumberFault::real : NumberFault::not_finite;
}

}  // namespace text_number_detail

// The integer of a text: blanks around it and a leading "+" are allowed.
// On any fault the value is the fallback.
template <class Int>
NumberRead<Int> text_to_int(std::string_view text, Int fallback) {
  const std::string_view s = text_number_detail::trimmed(text);
  if (s.empty()) return {fallback, NumberFault::empty};
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+' && e - b > 1 && b[1] != '-') ++b;
  Int v{};
  auto r = std::from_chars(b, e, v);
  if (r.ptr == e && r.ec == std::errc()) return {v, NumberFault::none};
  // Digits to the end: an integer, only not one of the target's range.
  const char* d = b + (*b == '-');
  bool digits = d < e;
  for (const char* p = d; p < e; ++p) digits = digits && *p >= '0' && *p <= '9';
  if (digits) return {fallback, NumberFault::out_of_range};
  return {fallback, text_number_detail::real_fault(s)};
}

// A real as an integer of the target type, cut toward zero: NaN and
// infinity, or a value beyond the target's range, give the fallback.
template <class Int>
NumberRead<Int> real_to_int(double v, Int fallback) {
  if (!std::isfinite(v)) return {fallback, NumberFault::not_finite};
  // The bounds as doubles: the lowest is a power of two and exact; one past
  // the highest is exact as well.
  const double low = static_cast<double>(std::numeric_limits<Int>::lowest());
  const double past_high = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
  if (!(v >= low && v < past_high)) return {fallback, NumberFault::out_of_range};
  return {static_cast<Int>(v), NumberFault::none};
}

// An integer of a file brought into a narrower target's range: the
// fallback and out_of_range when it does not fit.
template <class Int, class Wide>
NumberRead<Int> narrowed(Wide v, Int fallback) {
  if (v < static_cast<Wide>(std::numeric_limits<Int>::lowest()) ||
      v > static_cast<Wide>(std::numeric_limits<Int>::max()))
    return {fallback, NumberFault::out_of_range};
  return {static_cast<Int>(v), NumberFault::none};
}

// Magnitude of a read int in a wider type, so that the lowest int has one.
constexpr long long magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }
