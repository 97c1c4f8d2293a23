// The QXL file's output stream: every statement of the QXL command writer
// goes through glob_qxl. Lines are collected in memory and written in large
// pieces; a write error (a full disk) is remembered, so that the run can
// fail instead of leaving a cut file behind a success, and the file is then
// taken back (removed when this run created it; a file it was to replace
// stays as it was). Reals are written in
// the shortest form of at most 10 significant digits (as printf's %.10g).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/output_files.h"

class QxlStream {
 public:
  QxlStream() = default;
  QxlStream(const QxlStream&) = delete;
  QxlStream& operator=(const QxlStream&) = delete;
  ~QxlStream();

  // Opens (truncates) the named file with a clean state: no error, nothing
  // buffered, precision 10. False when it cannot be opened.
  bool open(const std::string& name);
  // Collects the text in memory only (tests); text() gives it.
  void open_memory();
  bool is_open() const { return open_; }
  // Writes what is buffered; false when a write failed since opening.
  bool flush();
  // Flushes and closes; false when any write failed since opening (the file
  // is then taken back). Harmless when closed.
  bool close();
  // A write failed since opening.
  bool failed() const { return failed_; }
  // Everything written since open_memory (memory streams).
  const std::string& text() const { return buf_; }

  // Text written while the stream is closed is dropped.
  QxlStream& operator<<(std::string_view s) {
    if (open_) {
      buf_.append(s);
      if (buf_.size() >= PIECE) drain(false);
    }
    return *this;
  }
  QxlStream& operator<<(const char* s) { return *this << std::string_view(s ? s : ""); }
  QxlStream& operator<<(const std::string& s) { return *this << std::string_view(s); }
  QxlStream& operator<<(char c) { return *this << std::string_view(&c, 1); }
  QxlStream& operator<<(int v) { return *this << static_cast<long long>(v); }
  QxlStream& operator<<(long v) { return *this << static_cast<long long>(v); }
  QxlStream& operator<<(long long v);
  QxlStream& operator<<(double v);
  // One real with the given significant digits; show_point keeps the
  // decimal point and trailing zeros (printf's %#.<digits>g).
  QxlStream& real(double v, int digits, bool show_point);
  // Significant digits of plain reals (10 after open).
  void precision(int digits) { precision_ = digits; }

 private:
  static constexpr std::size_t PIECE = 1 << 18;  // written to the file in pieces of this size
  void drain(bool all);
  OutputFile out_;
  std::string buf_;
  bool open_ = false;
  bool memory_ = false;
  bool failed_ = false;
  int precision_ = 10;
};

// A real in the QXL number form (%.10g, -0 written as 0).
std::string qxl_real(double v, int digits = 10, bool show_point = false);
// The same into b without an allocation; the length of the text.
std::size_t format_real(char (&b)[64], double v, int digits, bool show_point);

// The QXL file of the run and its name.
extern QxlStream glob_qxl;
