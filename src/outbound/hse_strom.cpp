/*
 * Loads a whole file into one string and answers every read from it through a single position. The
 * value readers skip white space, scan by hand how far the value reaches, and move the position
 * behind it once it has been accepted. A failed read sets the error flag, which good() reports;
 * the flag does not block later reads, so a caller has to test each result or good() itself.
 */
#include "outbound/hse_strom.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Compared by hand, so a byte above 127, negative where char is signed, simply counts as no white
// space.
bool weiss(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool ziffer(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool HSE_STROM::oeffnen(const std::string& name) {
  schliessen();
  // Binary mode keeps each offset equal to the byte position in the file, which the record
  // positions depend on.
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  char puffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) {
    daten_.append(puffer, n);
    // Positions are 32-bit: a larger file cannot be read.
    if (daten_.size() > static_cast<std::size_t>(INT_MAX) - 2) {
      ok = false;
      break;
    }
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) {
    schliessen();
    return false;
  }
  offen_ = true;
  return true;
}

void HSE_STROM::schliessen() {
  // The swap gives the memory back, whereas clear() could keep the capacity of a large file.
  std::string().swap(daten_);
  pos_ = 0;
  fehler_ = false;
  offen_ = false;
}

void HSE_STROM::seek(long offset) {
  if (offset < 0) offset = 0;
  if (offset > laenge()) offset = laenge();
  pos_ = offset;
  fehler_ = false;
}

int HSE_STROM::get() {
  if (pos_ >= laenge()) {
    fehler_ = true;
    return ENDE;
  }
  // Without the cast a byte of value 255 could come back as -1 and be taken for ENDE.
  return static_cast<unsigned char>(daten_[pos_++]);
}

void HSE_STROM::skip_line() {
  if (pos_ >= laenge()) {
    fehler_ = true;
    return;
  }
  const void* lf = std::memchr(daten_.data() + pos_, '\n', daten_.size() - pos_);
  pos_ = lf ? static_cast<long>(static_cast<const char*>(lf) - daten_.data()) + 1 : laenge();
}

bool HSE_STROM::skip_space() {
  while (pos_ < laenge() && weiss(daten_[pos_])) ++pos_;
  if (pos_ >= laenge()) {
    fehler_ = true;
    return false;
  }
  return true;
}

bool HSE_STROM::wort(std::string& out) {
  out.clear();
  if (!skip_space()) return false;
  const long a = pos_;
  while (pos_ < laenge() && !weiss(daten_[pos_])) ++pos_;
  out.assign(daten_, a, pos_ - a);
  return true;
}

bool HSE_STROM::zeile(std::string& out) {
  out.clear();
  if (pos_ >= laenge()) {
    fehler_ = true;
    return false;
  }
  const long a = pos_;
  const void* lf = std::memchr(daten_.data() + pos_, '\n', daten_.size() - pos_);
  long e = lf ? static_cast<long>(static_cast<const char*>(lf) - daten_.data()) : laenge();
  pos_ = lf ? e + 1 : e;
  // "ab" CR LF gives "ab" with the position after the LF; a CR that ends the file without an LF
  // stays in the text.
  if (lf && e > a && daten_[e - 1] == '\r') --e;
  out.assign(daten_, a, e - a);
  return true;
}

bool HSE_STROM::zahl(long& out) {
  if (!skip_space()) return false;
  long p = pos_;
  if (daten_[p] == '+' || daten_[p] == '-') ++p;
  const long ziffern = p;
  while (p < laenge() && ziffer(daten_[p])) ++p;
  if (p == ziffern) {
    fehler_ = true;
    return false;
  }
  errno = 0;
  // "12abc" gives 12 and leaves the position on the "a". The range test runs on long long, so the
  // limit is the same whether long has 32 or 64 bits.
  const long long v = std::strtoll(daten_.c_str() + pos_, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
    fehler_ = true;
    return false;
  }
  pos_ = p;
  out = static_cast<long>(v);
  return true;
}

bool HSE_STROM::zahl(double& out) {
  if (!skip_space()) return false;
  long p = pos_;
  if (daten_[p] == '+' || daten_[p] == '-') ++p;
  long vorne = p;
  while (p < laenge() && ziffer(daten_[p])) ++p;
  long n = p - vorne;
  if (p < laenge() && daten_[p] == '.') {
    ++p;
    vorne = p;
    while (p < laenge() && ziffer(daten_[p])) ++p;
    n += p - vorne;
  }
  // n counts the digits on both sides of the point: "5." and ".5" are numbers, "." or a lone sign
  // is not.
  if (n == 0) {
    fehler_ = true;
    return false;
  }
  if (p < laenge() && (daten_[p] == 'e' || daten_[p] == 'E')) {
    long q = p + 1;
    if (q < laenge() && (daten_[q] == '+' || daten_[q] == '-')) ++q;
    const long exp = q;
    while (q < laenge() && ziffer(daten_[q])) ++q;
    // An exponent without digits is not consumed: "1e+" reads as 1 and the position stays on the
    // "e".
    if (q > exp) p = q;
  }
  // The text is NUL-terminated: strtod reads in place unless it would read
  // further than the number scanned (a hexadecimal form).
  char* ende = nullptr;
  double v = std::strtod(daten_.c_str() + pos_, &ende);
  if (ende != daten_.c_str() + p) v = std::strtod(std::string(daten_, pos_, p - pos_).c_str(), nullptr);
  // Refuses NaN and huge values; "1e400" overflows to infinity in strtod and ends here.
  if (v != v || v > 1e300 || v < -1e300) {
    fehler_ = true;
    return false;
  }
  pos_ = p;
  out = v;
  return true;
}
