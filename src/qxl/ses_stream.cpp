#include "qxl/ses_stream.h"

#include <charconv>
#include <cmath>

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
  return *this << qxl_real(v, digits, show_point);
}

std::string qxl_real(double v, int digits, bool show_point) {
  if (v == 0.0) v = 0.0;  // no "-0"
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char b[64];
  if (show_point) {
    int n = std::snprintf(b, sizeof b, "%#.*g", digits, v);
    return std::string(b, static_cast<std::size_t>(n));
  }
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, digits);
  return std::string(b, static_cast<std::size_t>(r.ptr - b));
}
