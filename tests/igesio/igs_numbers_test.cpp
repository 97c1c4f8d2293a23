// Number texts of IGES records: the leading integer of a field against
// strtol, the value of a real's characters against strtod, bit for bit.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "igesio/igs_numbers.h"

namespace {

// The text and the bound are separate, because igs_leading_integer gets a begin and an end pointer
// and need not meet a NUL where it must stop.
struct IntCase {
  std::string text;
  // May be less than the text's length: "1234567890" with width 8 must read as 12345678, so a
  // parse that runs past its end pointer is caught.
  std::size_t width;  // characters the parse may see
};

TEST(IgsNumbers, LeadingIntegerReadsAsStrtol) {
  const IntCase cases[] = {
      {"", 0},         {"        ", 8},   {"      12", 8},     {"  -7    ", 8},  {"+3", 2},
      {"+", 1},        {"-", 1},          {" + 5", 4},         {"12ab", 4},      {"1 2", 3},
      {"\t\n\v 9", 5}, {"00000042", 8},   {"99999999", 8},     {"-9999999", 8},  {"1234567890", 8},
      {"x1", 2},       {"           17", 13},             {"        \t9", 10},  {"         ", 9},       {std::string("1\0" "5", 3), 3},         {std::string("  \0" "5", 4), 4},
      {"9223372036854775807", 19},        {"9223372036854775808", 19},          {"-9223372036854775808", 20},
      {"-9223372036854775809", 20},       {"123456789012345678901234567890", 30},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    // strtol takes no end pointer, so it gets a copy that is cut at the width. A NUL inside the
    // text stops it too: "1\0" "5" reads as 1.
    const std::string seen = c.text.substr(0, c.width);
    char* stop = nullptr;
    const long want = std::strtol(seen.c_str(), &stop, 10);
    // strtol leaves stop at the start when it found no number. The value 0 alone could not tell
    // "+" or blanks from a real zero.
    const bool want_ok = stop != seen.c_str();
    long got = -12345;
    EXPECT_EQ(igs_leading_integer(c.text.data(), c.text.data() + c.width, &got), want_ok);
    if (want_ok) {
      EXPECT_EQ(got, want);
    }
  }
}

// strtod's reading of the whole text: the value, or false.
bool strtod_whole(const std::string& text, double* value) {
  char* stop = nullptr;
  *value = std::strtod(text.c_str(), &stop);
  // A number followed by a rest is refused: for "1E" strtod reads 1 and stops at the E. The empty
  // text needs its own test, since there stop equals both start and end.
  return !text.empty() && stop == text.c_str() + text.size();
}

// Comparing bit patterns tells -0.0 from 0.0, which == calls equal; "-0" and "-1E-400" depend on
// it.
std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void expect_as_strtod(const std::string& text) {
  SCOPED_TRACE(text);
  double want = 0.0;
  const bool want_ok = strtod_whole(text, &want);
  double got = -12345.0;
  // A failed ASSERT leaves only this helper, so the caller goes on with its next text.
  ASSERT_EQ(igs_real_value(text.data(), text.size(), &got), want_ok);
  if (want_ok) {
    EXPECT_EQ(bits(got), bits(want));
  }
}

TEST(IgsNumbers, RealValueIsStrtodsDouble) {
  // Among these are rounding ties: 9007199254740993 lies halfway between two doubles and goes to
  // the even ...992, while the same number with a tiny fraction added must go up to ...994.
  const char* cases[] = {
      "0", "-0", "1.5", "-1.5", "+1.5", ".5", "5.", "-.5", "+.5", "1E5", "1E+5", "1E-5", "-2.5E-3", "1.5E300",
      "1E400", "-1E400", "1E-400", "-1E-400", "4.9E-324", "2.4E-324", "2.2250738585072011E-308",
      "1.7976931348623157E308", "1.7976931348623159E308", "0.1000000000000000055511151231257827021181583404541015625",
      "9007199254740993", "9007199254740993.0000000000000000000001",
      "123456789012345678901234567890123456789012345678901234567890E-30", "00000000000000000000000001.5",
      "0E99999999999", "1E99999999999", "1E-99999999999", "", ".", "E5", "1E", "1E+", "+-1", "++1", "-+1", "--1",
      "-", "+", "1.2.3", "1E5.5", "1E5E5", "1-", "0.", ".0E0", "9007199254740992", "9007199254740993E-5",
      "1234567890123456789", "12345678901234567890", "0.1", "0.3", "2.675", "1E22", "1E23", "3E-22", "3E-23",
      "123456789012345.6E-7", "-0E5", "1E0300", "0.0000000000000000000000001", "1.0000000000000000000",
      "4503599627370497.5", "1.7976931348623157E+308",
  };
  for (const char* c : cases) expect_as_strtod(c);
}

TEST(IgsNumbers, RealValueOnRandomDigits) {
  // The fixed seed and plain remainders give the same texts on each run, so a failure can be
  // repeated.
  std::mt19937 random(45);
  auto digits = [&](int most) {
    std::string s;
    // n runs from 0 to most. Empty digit strings are wanted: they give texts such as "-", "." or
    // "E5" that must be refused.
    const int n = static_cast<int>(random() % static_cast<unsigned>(most + 1));
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  for (int i = 0; i < 50000; ++i) {
    std::string s;
    if (random() % 4 == 0) s += random() % 2 ? '-' : '+';
    s += digits(random() % 3 == 0 ? 30 : 10);
    if (random() % 2) s += '.' + digits(20);
    if (random() % 2) {
      s += 'E';
      if (random() % 2) s += random() % 2 ? '-' : '+';
      // A third of the exponents reach up to 699, past the range of a double on both sides, so
      // infinity and zero are compared as well.
      s += std::to_string(random() % 3 == 0 ? random() % 700 : random() % 30);
    }
    expect_as_strtod(s);
  }
}

}  // namespace
