#include "qxl/ses_stream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "driver/stt_exit.h"

QxlStream glob_qxl;

namespace {
constexpr std::size_t PIECE = 1 << 18;  // written to the file in pieces of this size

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

QxlStream& QxlStream::operator<<(std::string_view s) {
  if (!open_) return *this;
  buf_.append(s);
  drain(false);
  return *this;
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

// The %.<digits>g text of v from its shortest round-trip digits, when those
// are at most `digits` long; 0 otherwise. Up to 15 digits the decimal grid
// is coarser than the spacing of doubles, so the shortest digits that read
// back as v are also v rounded to `digits` places: the text is printf's.
std::size_t shortest_g(char* b, double v, int digits) {
  if (digits < 1 || digits > 15) return 0;
  char s[40];
  auto r = std::to_chars(s, s + sizeof s, v, std::chars_format::scientific);
  if (r.ec != std::errc()) return 0;
  // s is [-]d[.ddd]e(+|-)xx
  const char* p = s;
  char* o = b;
  if (*p == '-') *o++ = *p++;
  char mant[20];
  int n = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') {
      if (n == static_cast<int>(sizeof mant)) return 0;
      mant[n++] = *p;
    }
  if (p == r.ptr || n > digits) return 0;
  int exp = 0;
  if (std::from_chars(p[1] == '+' ? p + 2 : p + 1, r.ptr, exp).ec != std::errc()) return 0;
  if (exp < -4 || exp >= digits) {
    *o++ = mant[0];
    if (n > 1) {
      *o++ = '.';
      for (int i = 1; i < n; ++i) *o++ = mant[i];
    }
    *o++ = 'e';
    *o++ = exp < 0 ? '-' : '+';
    const int a = exp < 0 ? -exp : exp;
    if (a < 10) *o++ = '0';
    o = std::to_chars(o, o + 4, a).ptr;
  } else if (exp < 0) {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > exp; --i) *o++ = '0';
    for (int i = 0; i < n; ++i) *o++ = mant[i];
  } else {
    for (int i = 0; i <= exp; ++i) *o++ = i < n ? mant[i] : '0';
    if (n > exp + 1) {
      *o++ = '.';
      for (int i = exp + 1; i < n; ++i) *o++ = mant[i];
    }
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
  if (std::size_t n = std::fabs(v) >= 1e-300 ? shortest_g(b, v, digits) : 0) return n;
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, digits);
  return static_cast<std::size_t>(r.ptr - b);
}

std::string qxl_real(double v, int digits, bool show_point) {
  char b[64];
  return std::string(b, format_real(b, v, digits, show_point));
}
