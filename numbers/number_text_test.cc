#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The writer returns the end of its text, so the string is built from two pointers and needs no
// closing zero byte.
std::string fixed(float value, int width, int decimals) {
  char text[number_text_capacity];
  return std::string(text, write_fixed(text, value, width, decimals));
}

std::string padded(std::string text, int width) {
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Returns `scaled` / 10^decimals written with that many decimals, after a
// minus sign if `negative`, in a field of `width`.
std::string scaled_text(bool negative, std::string scaled, int decimals, int width) {
  auto point = static_cast<std::size_t>(decimals);
  if (scaled.size() <= point) scaled.insert(0, point + 1 - scaled.size(), '0');
  if (decimals > 0) scaled.insert(scaled.size() - point, 1, '.');
  return padded((negative ? "-" : "") + scaled, width);
}

std::uint64_t power_of_ten(int exponent) {
  std::uint64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The rounding rule worked out by hand. The float's shortest form is read
// as a whole number n times 10^e, and n * 10^(e + decimals) is rounded to a
// whole number in integer arithmetic, with a half rounded upwards (which is
// away from zero, since n is the magnitude).
std::string rounded_by_hand(float value, int width, int decimals) {
  bool negative = std::signbit(value);
  if (std::isinf(value)) return padded(negative ? "-inf" : "inf", width);
  if (std::isnan(value)) return padded(negative ? "-nan" : "nan", width);
  char text[64];
  char* end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
  std::string form(text, end);
  std::size_t e = form.find('e');
  std::string digits = form.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  std::uint64_t n = std::stoull(digits);
  int shift = std::stoi(form.substr(e + 1)) - static_cast<int>(digits.size() - 1) + decimals;
  std::string scaled;
  if (shift >= 0) {
    scaled = std::to_string(n) + std::string(static_cast<std::size_t>(shift), '0');
  } else if (shift < -18) {
    scaled = "0";  // n < 10^9 is below half of 10^19
  } else {
    std::uint64_t unit = power_of_ten(-shift);
    std::uint64_t whole = n / unit;
    std::uint64_t rest = n % unit;
    if (rest >= unit - rest) ++whole;
    scaled = std::to_string(whole);
  }
  return scaled_text(negative, scaled, decimals, width);
}

std::string decimal(long long value) {
  char text[number_text_capacity];
  return std::string(text, write_decimal(text, value));
}

std::string printf_decimal(long long value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld", value);
  return text;
}

TEST(NumberText, DecimalsAsPrintfWritesThem) {
  std::vector<long long> cases = {0LL,
                                  7LL,
                                  -5LL,
                                  10LL,
                                  2147483647LL,
                                  -2147483648LL,
                                  2147483648LL,
                                  -2147483649LL,
                                  std::numeric_limits<long long>::min(),
                                  std::numeric_limits<long long>::max()};
  // Both sides of each step to one more digit: 9 and 10, 99 and 100 ...
  for (long long power = 1;; power *= 10) {
    // The first round gives 0, 1 and 2, the next 9, 10 and 11. Negating is defined for each of
    // them, as the smallest long long is not among them.
    for (long long near : {power - 1, power, power + 1}) {
      cases.push_back(near);
      cases.push_back(-near);
    }
    // Tested before the multiplication, which would otherwise overflow: 10^17 still passes and
    // becomes 10^18, where the loop ends.
    if (power > std::numeric_limits<long long>::max() / 10) break;
  }
  for (long long value : cases) EXPECT_EQ(decimal(value), printf_decimal(value));
}

TEST(NumberText, DecimalsMatchPrintfOnRandomValues) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    long long value = static_cast<long long>(bits >> (bits % 64));  // values of every length
    if (i % 2 == 0) value = static_cast<std::int32_t>(bits);
    ASSERT_EQ(decimal(value), printf_decimal(value));
  }
}

TEST(NumberText, DecimalsLeaveTheBytesAfterThemAlone) {
  for (long long value : {5LL, -42LL, 123456LL}) {
    char text[number_text_capacity];
    std::memset(text, '#', sizeof text);
    char* end = write_decimal(text, value);
    // For 5 the end is text + 1, so all the other bytes must still be '#'. A writer that stores
    // more than it reports fails here.
    EXPECT_EQ(std::string(end, text + sizeof text),
              std::string(static_cast<std::size_t>(text + sizeof text - end), '#'));
  }
}

TEST(NumberText, FixedPointRoundsEveryEighthAsAJudgeDoes) {
  // A final score is a whole number of eighths. k / 8 * 10^d is exactly
  // k * 10^d / 8, which rounds half up as (2 * k * 10^d + 8) / 16.
  for (long long k = -800; k <= 800; ++k) {
    float value = static_cast<float>(k) / 8.0f;
    long long magnitude = k < 0 ? -k : k;
    for (int decimals = 0; decimals <= 9; ++decimals) {
      long long scaled = (2 * magnitude * static_cast<long long>(power_of_ten(decimals)) + 8) / 16;
      for (int width : {0, 15}) {
        ASSERT_EQ(fixed(value, width, decimals),
                  scaled_text(k < 0, std::to_string(scaled), decimals, width))
            << k << " eighths with " << decimals << " decimals";
      }
    }
  }
}

TEST(NumberText, FixedPointRoundsTypedDecimalsAsTyped) {
  // How a score typed as `typed` is shown with two decimals and with six:
  // the shortest form that reads back as its float, rounded half away from
  // zero. Beyond a float's seven digits or so, the shortest form is not
  // what was typed but what the float keeps of it.
  struct typed_case {
    const char* typed;
    const char* two;
    const char* six;
  };
  const typed_case cases[] = {
      {"91.125", "91.13", "91.125000"},
      {"85.625", "85.63", "85.625000"},
      {"83.125", "83.13", "83.125000"},
      {"79.875", "79.88", "79.875000"},
      {"92.755", "92.76", "92.755000"},
      {"-92.755", "-92.76", "-92.755000"},
      {"0.005", "0.01", "0.005000"},
      {"-0.005", "-0.01", "-0.005000"},
      {"0.0049", "0.00", "0.004900"},
      {"1e-7", "0.00", "0.000000"},
      {"-1e-7", "-0.00", "-0.000000"},
      {"5e-7", "0.00", "0.000001"},
      {"-5e-7", "-0.00", "-0.000001"},
      {"4.9999e-7", "0.00", "0.000000"},
      {"1e-45", "0.00", "0.000000"},
      {"99.995", "100.00", "99.995000"},
      {"-99.995", "-100.00", "-99.995000"},
      {"9.995", "10.00", "9.995000"},
      {"2.675", "2.68", "2.675000"},
      {"1.005", "1.01", "1.005000"},
      {"0.125", "0.13", "0.125000"},
      {"-0.125", "-0.13", "-0.125000"},
      {"0.9999995", "1.00", "1.000000"},
      {"0.3", "0.30", "0.300000"},
      {"8.5", "8.50", "8.500000"},
      {"0", "0.00", "0.000000"},
      {"-0", "-0.00", "-0.000000"},
      {"123456.789", "123456.79", "123456.790000"},
      {"600000.125", "600000.10", "600000.100000"},
      {"16777217", "16777216.00", "16777216.000000"},
      {"2147483647", "2147483600.00", "2147483600.000000"},
      {"1e30", "1000000000000000000000000000000.00", "1000000000000000000000000000000.000000"},
      {"3.4028235e38", "340282350000000000000000000000000000000.00",
       "340282350000000000000000000000000000000.000000"},
  };
  for (const typed_case& c : cases) {
    float value = std::strtof(c.typed, nullptr);
    EXPECT_EQ(fixed(value, 0, 2), c.two) << c.typed;
    EXPECT_EQ(fixed(value, 15, 2), padded(c.two, 15)) << c.typed;
    EXPECT_EQ(fixed(value, 0, 6), c.six) << c.typed;
    EXPECT_EQ(rounded_by_hand(value, 0, 2), c.two) << c.typed;
    EXPECT_EQ(rounded_by_hand(value, 0, 6), c.six) << c.typed;
  }
}

TEST(NumberText, FixedPointLaysOutEveryWidthAndNumberOfDecimals) {
  const float cases[] = {0.0f,
                         -0.0f,
                         7.5f,
                         7.125f,
                         -7.125f,
                         0.005f,
                         -0.001f,
                         0.995f,
                         99.995f,
                         0.5f,
                         -0.5f,
                         1.5f,
                         2.5f,
                         900000.0f,
                         -2147483648.0f,
                         16777215.0f,
                         999999999999.0f,
                         1e12f,
                         1e-30f,
                         3.4e38f,
                         -3.4e38f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max()};
  for (float value : cases) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      for (int width = 0; width <= 15; ++width) {
        EXPECT_EQ(fixed(value, width, decimals), rounded_by_hand(value, width, decimals))
            << value << " in " << width << " with " << decimals << " decimals";
      }
    }
  }
  // A width or number of decimals beyond the bounds is taken as the nearest
  // bound.
  EXPECT_EQ(fixed(7.5f, 40, 2), fixed(7.5f, 15, 2));
  EXPECT_EQ(fixed(7.5f, -3, 2), fixed(7.5f, 0, 2));
  EXPECT_EQ(fixed(1.0f / 3.0f, 0, 20), fixed(1.0f / 3.0f, 0, 9));
  EXPECT_EQ(fixed(7.5f, 0, -1), "8");
}

TEST(NumberText, FixedPointWritesInfinitiesAndNaNsAsWords) {
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(fixed(infinity, 0, 2), "inf");
  EXPECT_EQ(fixed(-infinity, 0, 6), "-inf");
  EXPECT_EQ(fixed(infinity, 15, 2), "            inf");
  EXPECT_EQ(fixed(nan, 0, 2), "nan");
  EXPECT_EQ(fixed(-nan, 15, 6), "           -nan");
}

TEST(NumberText, FixedPointRoundsHalvesAwayFromZero) {
  // Odd multiples of 2^-k lie halfway between two numbers with at most
  // k - 1 decimals: 1/8 lies between 0.12 and 0.13, and 1/128 between
  // 0.007812 and 0.007813. The values have either sign and small or large
  // whole parts. From 2^17 on, a float's step is so wide that the shortest
  // form of 600000.125 is 600000.1.
  for (int k = 1; k <= 12; ++k) {
    for (int odd = 1; odd < 1000; odd += 2) {
      for (float whole :
           {0.0f, 1.0f, 7.0f, 99.0f, 12345.0f, 131071.0f, 131072.0f, 600000.0f, 2097151.0f}) {
        float value = whole + std::ldexp(static_cast<float>(odd % (1 << k)), -k);
        for (float signed_value : {value, -value}) {
          for (int decimals = 0; decimals <= 7; ++decimals) {
            ASSERT_EQ(fixed(signed_value, 15, decimals),
                      rounded_by_hand(signed_value, 15, decimals))
                << signed_value << " with " << decimals << " decimals";
          }
        }
      }
    }
  }
}

TEST(NumberText, FixedPointFollowsTheRuleOnRandomFloats) {
  std::mt19937 random(14);
  for (int i = 0; i < 300000; ++i) {
    std::uint32_t pattern = static_cast<std::uint32_t>(random());
    if (i % 3 == 0) {
      // Every third value gets a binary exponent from -27 to 42, around the
      // digits of a whole part, where scores lie.
      pattern = (pattern & 0x807FFFFFu) | ((100u + pattern % 70u) << 23);
    }
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    int width = static_cast<int>(random() % 16);
    int decimals = static_cast<int>(random() % 10);
    ASSERT_EQ(fixed(value, width, decimals), rounded_by_hand(value, width, decimals))
        << value << " in " << width << " with " << decimals << " decimals";
  }
}

TEST(NumberText, FixedPointFollowsTheRuleAcrossTheFloats) {
  // Walks over the bit patterns of the floats, through every sign and
  // exponent.
  int checked = 0;
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 7919 * 13) {
    std::uint32_t pattern = static_cast<std::uint32_t>(bits);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(fixed(value, 15, 2), rounded_by_hand(value, 15, 2)) << value;
    ASSERT_EQ(fixed(value, 0, 6), rounded_by_hand(value, 0, 6)) << value;
    ++checked;
  }
  EXPECT_GT(checked, 30000);
}

}  // namespace
