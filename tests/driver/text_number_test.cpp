// The integer conversion every reader shares: texts at the limits of their
// target, reals, NaN and infinity, and reals brought into integers.
#include "driver/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using F = NumberFault;

TEST(TextNumber, TextsAtTheLimitsOfTheirTarget) {
  struct Case {
    const char* text;
    long long value;  // of an int, fallback 7
    F fault;
  };
  // On a fault the value is the fallback, so 7 comes with each faulty row. Blanks and a CR around
  // the number are accepted. The form decides before the value: "1.0" is a real although it is
  // whole, D serves as an exponent mark as in "1D3", and "1.0D99999" overflows to not_finite. An
  // integer too long for any target stays out_of_range.
  const Case cases[] = {
      {"42", 42, F::none},
      {"  -42 \r", -42, F::none},
      {"+42", 42, F::none},
      {"2147483647", 2147483647, F::none},
      {"-2147483648", -2147483647LL - 1, F::none},
      {"2147483648", 7, F::out_of_range},
      {"-2147483649", 7, F::out_of_range},
      {"99999999999999999999999", 7, F::out_of_range},
      {"3.5", 7, F::real},
      {"1.0", 7, F::real},
      {"1D3", 7, F::real},
      {"1.0D99999", 7, F::not_finite},
      {"1e300", 7, F::real},
      {"nan", 7, F::not_finite},
      {"-inf", 7, F::not_finite},
      {"", 7, F::empty},
      {"   ", 7, F::empty},
      {"12abc", 7, F::not_a_number},
      {"+-1", 7, F::not_a_number},
      {"-", 7, F::not_a_number},
  };
  for (const Case& c : cases) {
    const NumberRead<int> r = text_to_int<int>(c.text, 7);
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.fault, c.fault) << '"' << c.text << '"';
  }
  // The target decides the range.
  EXPECT_EQ(text_to_int<std::int16_t>("-32768", 0).fault, F::none);
  // Fits an int but not 16 bits, so the fallback 5 comes back.
  EXPECT_EQ(text_to_int<std::int16_t>("-2147483648", 5).value, 5);
  EXPECT_EQ(text_to_int<long long>("-2147483648", 0).value, -2147483648LL);
  // A negative text is refused for an unsigned target, not wrapped round to a large value.
  EXPECT_EQ(text_to_int<unsigned>("-1", 3).fault, F::out_of_range);
}

TEST(TextNumber, RealsIntoIntegers) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int value;  // fallback -9
    F fault;
  };
  // Fractions are cut towards zero, so -3.9 gives -3. The limits themselves pass; one beyond
  // either of them gives the fallback.
  const Case cases[] = {
      {3.9, 3, F::none},
      {-3.9, -3, F::none},
      {2147483647.0, 2147483647, F::none},
      {-2147483648.0, -2147483647 - 1, F::none},
      {2147483648.0, -9, F::out_of_range},
      {-2147483649.0, -9, F::out_of_range},
      {1e300, -9, F::out_of_range},
      {inf, -9, F::not_finite},
      {std::nan(""), -9, F::not_finite},
  };
  for (const Case& c : cases) {
    const NumberRead<int> r = real_to_int<int>(c.v, -9);
    EXPECT_EQ(r.value, c.value) << c.v;
    EXPECT_EQ(r.fault, c.fault) << c.v;
  }
  // The upper limit of long long is about 9.223e18, so 9.3e18 lies just above it. The next value
  // is exactly its lowest, -2^63, and must still pass.
  EXPECT_EQ(real_to_int<long long>(9.3e18, 0).fault, F::out_of_range);
  EXPECT_EQ(real_to_int<long long>(-9.2233720368547758e18, 0).fault, F::none);
  // 2147483648 does not fit an int, so the magnitude must come back in a wider type.
  EXPECT_EQ(magnitude(std::numeric_limits<int>::lowest()), 2147483648LL);
}

}  // namespace
