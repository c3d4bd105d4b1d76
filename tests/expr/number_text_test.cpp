/*
 * Checks the conversion between long double values and comma-decimal texts: writing with fifteen
 * significant digits in general format, strict reading back, integer reading and fixed-point text.
 * Written digits are compared with snprintf's "%.14Le" rounding for ties, their neighbours and
 * random values. Reading accepts only an optional sign, digits with at most one comma and an
 * optional exponent, with spaces around them.
 */
#include "expr/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"

namespace geomira {
namespace {

// A value and the exact text it must be written as.
struct NumberCase {
  long double value;
  const char* text;
};

TEST(NumberText, WritesGeneralFormatWithFifteenDigitsAndComma) {
  const NumberCase cases[] = {
      {0, "0"},
      {1, "1"},
      {-2.5L, "-2,5"},
      {1.0L / 3, "0,333333333333333"},
      {2.0L / 3, "0,666666666666667"},
      {0.0001L, "0,0001"},
      {0.00001L, "1E-5"},
      {-0.000015L, "-1,5E-5"},
      {1.5e20L, "1,5E20"},
      {123456789012345.0L, "123456789012345"},
      {1e15L, "1E15"},
      {999999999999999.9L, "1E15"},
      {100, "100"},
      {static_cast<long double>(0.1f), "0,100000001490116"},
      {std::sqrt(2.0L), "1,4142135623731"},
      {std::numeric_limits<long double>::infinity(), "INF"},
      {-std::numeric_limits<long double>::infinity(), "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << static_cast<double>(c.value);
}

// Accepted inputs may have spaces around them, a leading sign, either exponent letter with its own
// sign, and digits on only one side of the comma; "-0" reads as 0. INF and NAN are written but not
// read back, and a point in place of the comma fails.
TEST(NumberText, ReadingIsTheStrictInverse) {
  const std::pair<const char*, long double> good[] = {
      {"3", 3},        {" -2,5 ", -2.5L}, {"+4", 4},      {"2,5E-3", 0.0025L}, {"1e3", 1000},
      {"1E+2", 100},   {",5", 0.5L},      {"7,", 7},      {"0,100000001490116", 0.100000001490116L},
      {"-0", 0},
  };
  for (const auto& [text, value] : good) {
    EXPECT_TRUE(IsNumberText(text)) << text;
    EXPECT_EQ(ReadNumber(text), value) << text;
  }
  const char* bad[] = {"", " ", "INF", "NAN", "-INF", "1.5", "3-1", "--3", "E", "1E", "1,2,3", "2a", "1 2", ",", "-", "1E-"};
  for (const char* text : bad) {
    EXPECT_FALSE(IsNumberText(text)) << text;
    EXPECT_THROW(ReadNumber(text), ConversionError) << text;
  }
}

// The message quotes the rejected text.
TEST(NumberText, ConversionErrorNamesTheText) {
  try {
    ReadNumber("1.5");
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'1.5' ist kein gültiger Gleitkommawert");
  }
}

// Exponents out of range do not fail; the value becomes infinity or zero, keeping its sign.
TEST(NumberText, HugeExponentsReadAsInfinityOrZero) {
  EXPECT_TRUE(std::isinf(ReadNumber("1E99999")));
  EXPECT_EQ(ReadNumber("1E-99999"), 0);
  EXPECT_TRUE(std::isinf(ReadNumber("-1E99999999999999")));
}

// Fifteen digits keep the value read back within a relative error of 1e-14.
TEST(NumberText, RoundTripsThroughText) {
  for (long double v : {1.0L / 7, -123.456L, 6.02e23L, 1e-300L, 0.00012345L, 98765.4321L}) {
    long double back = ReadNumber(NumberText(v));
    EXPECT_NEAR(static_cast<double>(back / v), 1.0, 1e-14);
  }
}

// The digits are those printf rounds to (half to even on the exact binary
// value), also where the sixteenth digit is a tie or next to one, at the ends
// of the plain notation and for the single values coordinates come from.
TEST(NumberText, HasPrintfsFifteenDigits) {
  // The reference rounds v to fifteen significant digits through snprintf and reads it back with
  // strtold; NumberText must read back to the same value for each case.
  auto printed = [](long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", v);
    return std::strtold(buffer, nullptr);
  };
  std::vector<long double> values;
  for (long double x : {123456789012345.5L, 123456789012344.5L, 999999999999999.5L, 999999999999999.4L,
                        99999999999999.95L, 0.99999999999999995L, 0.0001L, 0.000099999999999999995L, 1e15L,
                        1e-12L, 1e-13L, 2.5e-7L, 1.0L / 3}) {
    // Each seed is tested together with its two long double neighbours, so values just below, at
    // and just above a tie are all covered.
    values.insert(values.end(), {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e30L)});
  }
  std::mt19937_64 random(5);
  for (int i = 0; i < 20000; ++i) {
    // m has fifteen digits, and adding 0.5 makes the sixteenth digit a tie; scaling by a power of
    // two keeps the value exact in binary.
    const std::uint64_t m = 100000000000000ULL + random() % 900000000000000ULL;
    values.push_back(std::ldexp(static_cast<long double>(m) + 0.5L, -static_cast<int>(random() % 48)));
    // Random bit patterns are taken as floats, skipping infinities, NaNs and zeros.
    const auto bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && f != 0) values.push_back(f);
    // Setting bit 63 fills all 64 bits of the integer before it is scaled down by up to 2^119.
    values.push_back(std::ldexp(static_cast<long double>(random() | (1ULL << 63)), -static_cast<int>(random() % 120)));
  }
  for (long double v : values) {
    EXPECT_EQ(ReadNumber(NumberText(v)), printed(v)) << NumberText(v);
    EXPECT_EQ(ReadNumber(NumberText(-v)), -printed(v)) << NumberText(-v);
  }
}

// The result must equal NumberText whatever the string held before, including a text longer than
// any number text.
TEST(NumberText, AssignReusesTheString) {
  std::string text = "a text longer than any number text";
  for (long double v : {1.0L / 3, -2.5L, 0.0L, 1.5e20L, -std::numeric_limits<long double>::infinity()}) {
    AssignNumberText(text, v);
    EXPECT_EQ(text, NumberText(v));
  }
}

// Spaces around the number and one sign are allowed; decimals, exponents, letters, two signs,
// empty text and 99999999999 are rejected.
TEST(NumberText, ReadsIntegers) {
  EXPECT_EQ(ReadInteger(" 42 "), 42);
  EXPECT_EQ(ReadInteger("-7"), -7);
  EXPECT_EQ(ReadInteger("+7"), 7);
  for (const char* text : {"", "4,5", "1E3", "x", "+-3", "99999999999"}) EXPECT_THROW(ReadInteger(text), ConversionError) << text;
}

// The value is rounded to the given number of decimals and written with a comma; with zero
// decimals 2.5 gives 2, so the tie goes to the even digit here.
TEST(NumberText, FixedTextUsesTheComma) {
  EXPECT_EQ(FixedText(1, 9), "1,000000000");
  EXPECT_EQ(FixedText(-2, 9), "-2,000000000");
  EXPECT_EQ(FixedText(3.14159L, 3), "3,142");
  EXPECT_EQ(FixedText(12345.678L, 3), "12345,678");
  EXPECT_EQ(FixedText(2.5L, 0), "2");
}

}  // namespace
}  // namespace geomira
