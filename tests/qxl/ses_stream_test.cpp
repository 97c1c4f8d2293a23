// Reals in the QXL file are printf's %.<digits>g text (no "-0"), whichever
// way the text is made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "qxl/ses_stream.h"

namespace {

// Makes the reference text with snprintf, against which qxl_real is compared for chosen boundary
// values and for 200000 random ones. Zero is assigned anew first, because -0.0 compares equal to
// 0.0 and would otherwise print as "-0".
std::string printf_g(double v, int digits) {
  if (v == 0.0) v = 0.0;
  char b[64];
  std::snprintf(b, sizeof b, "%.*g", digits, v);
  return b;
}

TEST(QxlReal, MatchesPrintfOnBoundaries) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 1e-4, 1e-5, 9.99999e-5, 0.00012345,
                           123456789.0, 1234567890.0, 9999999999.0, 9999999999.5, 99999999995.0, 1e10, 1e15,
                           12345678901.0, 1.23456789012, 0.30000000000000004, 1.0 / 3.0, 2.0 / 3.0, 1e100,
                           -1e-100, 5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
                           4503599627370496.5, 0.000099999999995, 123.4500000001, 1e-300, 1.5e-300};
  for (int digits : {1, 6, 10, 15, 17})
    for (double v : values) {
      EXPECT_EQ(qxl_real(v, digits), printf_g(v, digits)) << v << " digits " << digits;
      EXPECT_EQ(qxl_real(-v, digits), printf_g(-v, digits)) << -v << " digits " << digits;
    }
  EXPECT_EQ(qxl_real(std::nan("")), "nan");
  EXPECT_EQ(qxl_real(-HUGE_VAL), "-inf");
  // The third argument keeps trailing zeros, so ten digits of 1.5 are all written.
  EXPECT_EQ(qxl_real(1.5, 10, true), "1.500000000");
}

// Coordinates as drawings have them: short decimals, integers, values
// right at a rounding edge, and random bit patterns of every magnitude.
TEST(QxlReal, MatchesPrintfOnRandomValues) {
  // The fixed seed makes a failing value come up again in the next run.
  std::mt19937_64 rng(45);
  std::uniform_int_distribution<int> exp10(-12, 14), dec(0, 6);
  for (int i = 0; i < 200000; ++i) {
    double v = 0;
    switch (i % 4) {
      case 0: v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / std::pow(10.0, dec(rng)); break;
      // The shift leaves 53 bits, as many as a double holds exactly; -53 brings them below 1
      // before the random power of two.
      case 1: v = std::ldexp(static_cast<double>(rng() >> 11), exp10(rng) * 3 - 53); break;
      // The added half puts ten-digit integers midway between two results of ten digits.
      case 2: v = (static_cast<double>(rng() % 10000000000ULL) + 0.5) * std::pow(10.0, exp10(rng) - 10); break;
      default: {
        std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        // Random bits can form an infinity or NaN, which have no digits to compare.
        if (!std::isfinite(v)) v = 1.0;
      }
    }
    // 7 and 5 share no factor with 4, so each digit count meets all four kinds of value.
    const int digits = i % 7 == 0 ? 15 : (i % 5 == 0 ? 6 : 10);
    ASSERT_EQ(qxl_real(v, digits), printf_g(v, digits)) << v;
  }
}

}  // namespace
