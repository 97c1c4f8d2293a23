#include "qxl/ses_stream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>

#include "driver/stt_exit.h"

QxlStream glob_qxl;

namespace {
// Whatever ends the process closes the QXL file first (a stopped run's file
// is still complete up to its last statement).
void close_at_exit() { glob_qxl.close(); }
}  // namespace

QxlStream::~QxlStream() { close(); }

bool QxlStream::open(const std::string& name) {
  close();
  failed_ = false;
  memory_ = false;
  precision_ = 10;
  buf_.clear();
  buf_.reserve(PIECE + 4096);
  open_ = out_.open(name, "wb");
  static bool registered = false;
  if (open_ && !registered) {
    registered = true;
    stt_register_file_closer(close_at_exit);
  }
  return open_;
}

void QxlStream::open_memory() {
  close();
  failed_ = false;
  memory_ = true;
  open_ = true;
  precision_ = 10;
  buf_.clear();
}

void QxlStream::drain(bool all) {
  std::FILE* fp = out_.stream();
  if (memory_ || !fp || buf_.empty()) return;
  if (!all && buf_.size() < PIECE) return;
  if (std::fwrite(buf_.data(), 1, buf_.size(), fp) != buf_.size()) failed_ = true;
  buf_.clear();
}

bool QxlStream::flush() {
  drain(true);
  if (out_.stream() && std::fflush(out_.stream()) != 0) failed_ = true;
  return !failed_;
}

bool QxlStream::close() {
  if (!open_) return !failed_;
  flush();
  // A file that could not be written completely is taken back.
  if (failed_)
    out_.abandon();
  else if (!memory_ && !out_.commit())
    failed_ = true;
  open_ = false;
  if (!memory_) buf_.clear();
  return !failed_;
}

QxlStream& QxlStream::operator<<(long long v) {
  char b[24];
  auto r = std::to_chars(b, b + sizeof b, v);
  return *this << std::string_view(b, static_cast<std::size_t>(r.ptr - b));
}

QxlStream& QxlStream::operator<<(double v) { return real(v, precision_, false); }

QxlStream& QxlStream::real(double v, int digits, bool show_point) {
  if (!open_) return *this;
  char b[64];
  return *this << std::string_view(b, format_real(b, v, digits, show_point));
}

namespace {

// The %.<digits>g text of v in fixed form (decimal exponent -4 to
// digits - 1) for up to 10 digits, or 0 when v needs the general path. The
// digits come from v times a power of ten, which is exact up to 1e22, so the
// product is off by at most half its last place (under 2e-6 below 1e10);
// when that cannot move the rounding the digits are printf's.
std::size_t fixed_g(char* b, double v, int digits) {
  static constexpr double ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
  if (digits < 1 || digits > 10) return 0;
  const double a = std::fabs(v);
  const double low = ten[digits - 1], high = ten[digits];
  if (!(a >= 1e-4) || a >= high) return 0;
  int k = digits - 1;  // digits after the point of the scaled value
  double m = a * ten[k];
  while (m >= high && k > 0) m = a * ten[--k];
  while (m < low && k < digits + 3) m = a * ten[++k];
  if (m < low || m >= high) return 0;
  const double whole = static_cast<double>(static_cast<std::uint64_t>(m));  // floor: 0 < m < 1e10
  const double frac = m - whole;
  if (std::fabs(frac - 0.5) < 1e-4) return 0;
  const auto n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
  if (static_cast<double>(n) >= high) return 0;  // rounds up to the next power of ten
  // Exactly `digits` digits, two at a time; `last` ends them without
  // trailing zeros.
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char d[16];
  std::uint64_t rest = n;
  int i = digits;
  for (; i >= 2; i -= 2) {
    const std::uint64_t q = rest / 100;
    const auto r = static_cast<std::size_t>(rest - q * 100);
    d[i - 2] = pairs[2 * r];
    d[i - 1] = pairs[2 * r + 1];
    rest = q;
  }
  if (i == 1) d[0] = static_cast<char>('0' + rest);
  int last = digits;
  while (last > 0 && d[last - 1] == '0') --last;
  const int e = digits - 1 - k;  // decimal exponent of the first digit
  char* o = b;
  if (v < 0) *o++ = '-';
  if (e >= 0) {
    for (int i = 0; i <= e; ++i) *o++ = d[i];
    if (last > e + 1) {
      *o++ = '.';
      for (int i = e + 1; i < last; ++i) *o++ = d[i];
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > e; --i) *o++ = '0';
    for (int i = 0; i < last; ++i) *o++ = d[i];
  }
  return static_cast<std::size_t>(o - b);
}

}  // namespace

std::size_t format_real(char (&b)[64], double v, int digits, bool show_point) {
  if (v == 0.0) v = 0.0;  // no "-0"
  auto put = [&](std::string_view t) {
    t.copy(b, t.size());
    return t.size();
  };
  if (std::isnan(v)) return put("nan");
  if (std::isinf(v)) return put(v > 0 ? "inf" : "-inf");
  if (show_point) {
    int n = std::snprintf(b, sizeof b, "%#.*g", digits, v);
    return static_cast<std::size_t>(n);
  }
  if (std::size_t n = fixed_g(b, v, digits)) return n;
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, digits);
  return static_cast<std::size_t>(r.ptr - b);
}

std::string qxl_real(double v, int digits, bool show_point) {
  char b[64];
  return std::string(b, format_real(b, v, digits, show_point));
}
