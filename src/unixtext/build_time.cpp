/*
 * Builds the stamp once, on the first call of either getter, and cuts the date part from it; both
 * return pointers into that static object, which stay valid until the program ends.
 */
#include "unixtext/build_time.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kTargetWidth = 9;
constexpr std::size_t kDateChars = 9;

#if defined(__linux__)
constexpr const char* kTarget = "LINUX";
#else
constexpr const char* kTarget = "UNIX";
#endif

// yymmdd of the compiler's __DATE__ ("Mmm dd yyyy").
std::array<char, 7> compile_date() {
  static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string_view date = __DATE__;
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (date.substr(0, 3) == std::string_view(kMonths + 3 * m, 3)) month = m + 1;
  // __DATE__ puts a blank before a one-digit day; the zero keeps the date at six digits.
  const char d1 = date[4] == ' ' ? '0' : date[4];
  // Month 7 gives '0' and '7', month 12 gives '1' and '2'.
  return {date[9], date[10], static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), d1, date[5],
          '\0'};
}

// The one stamp of the program, made on first use.
struct Stamp {
  std::string text;
  std::string date;
  Stamp() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%-*s%s", kTargetWidth, kTarget, compile_date().data());
    text = buf;
    // Cut from text, which must be filled first.
    date = build_date_part(text);
  }
};

const Stamp& stamp() {
  static const Stamp s;
  return s;
}

}  // namespace

std::string build_date_part(std::string_view stamp) {
  if (stamp.size() <= static_cast<std::size_t>(kTargetWidth)) return {};
  return std::string(stamp.substr(kTargetWidth, kDateChars));
}

const char* build_stamp() { return stamp().text.c_str(); }
const char* build_time() { return stamp().date.c_str(); }
