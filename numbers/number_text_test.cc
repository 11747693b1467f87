/*
 * Checks write_decimal and write_fixed against snprintf, character for character. Four small
 * helpers turn either way of writing a number into a std::string, so a test is a loop over inputs
 * with one comparison per input. The inputs come from hand-picked edges, from random generators
 * with a fixed seed, which fail the same way on a second run, and from an even walk over the float
 * bit patterns. One test compares with no reference: it looks at the buffer behind the written
 * text instead.
 */
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Every float converts to double exactly, so snprintf rounds the same value that write_fixed is
// given.
std::string printf_fixed(float value, int width, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(value));
  return text;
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
  // Each side of every number of digits: 9 and 10, 99 and 100 ...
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
    // The low six bits choose the shift: 0 keeps all 64 bits, and so perhaps a negative number,
    // while 63 leaves just 0 or 1.
    long long value = static_cast<long long>(bits >> (bits % 64));  // every length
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

TEST(NumberText, FixedPointAsPrintfWritesIt) {
  // 0.125f is an exact half at two decimals, while 2.675f is stored slightly below its decimal
  // form and so gives 2.67. The neighbours of 1e12f test both sides of that size, and -0.001f must
  // keep its sign when it rounds to -0.00.
  const float cases[] = {0.0f,
                         -0.0f,
                         7.5f,
                         7.125f,
                         7.375f,
                         0.005f,
                         -0.001f,
                         0.125f,
                         2.675f,
                         1.005f,
                         8.5f,
                         900000.0f,
                         -2147483648.0f,
                         2097152.0f,
                         1e-30f,
                         3.4e38f,
                         -3.4e38f,
                         999999999999.0f,
                         1e12f,
                         0.3f,
                         -7.125f,
                         -0.005f,
                         0.995f,
                         -0.995f,
                         9.995f,
                         99.995f,
                         0.5f,
                         -0.5f,
                         1.5f,
                         2.5f,
                         16777216.0f,
                         16777215.0f,
                         2147483647.0f,
                         std::nextafter(1e12f, 0.0f),
                         std::nextafter(1e12f, 2e12f),
                         -std::nextafter(1e12f, 0.0f),
                         1e11f,
                         123456789012.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (float value : cases) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      // Width is a minimum, as in printf: 7.5 with one decimal is padded at width 15, while 3.4e38
      // runs past it uncut.
      for (int width = 0; width <= 15; ++width) {
        EXPECT_EQ(fixed(value, width, decimals), printf_fixed(value, width, decimals))
            << value << " in " << width << " with " << decimals << " decimals";
      }
    }
  }
}

TEST(NumberText, FixedPointRoundsHalvesAsPrintfDoes) {
  // Odd multiples of 2^-k lie halfway between two numbers of k - 1 or fewer
  // decimals: 1/8 between 0.12 and 0.13, 1/128 between 0.007812 and
  // 0.007813. Each sign, small and large whole parts.
  for (int k = 1; k <= 12; ++k) {
    for (int odd = 1; odd < 1000; odd += 2) {
      for (float whole : {0.0f, 1.0f, 7.0f, 99.0f, 12345.0f}) {
        // The remainder of an odd number by a power of two is odd again, so the fraction stays
        // below 1 and never reduces: k = 3 and odd = 9 give 1/8. Beside 12345 a float has steps of
        // 2^-10, so smaller fractions are rounded in the sum; the comparison still holds, as both
        // sides get the same float.
        float value = whole + std::ldexp(static_cast<float>(odd % (1 << k)), -k);
        for (float signed_value : {value, -value}) {
          for (int decimals = 0; decimals <= 7; ++decimals) {
            ASSERT_EQ(fixed(signed_value, 15, decimals), printf_fixed(signed_value, 15, decimals))
                << signed_value << " with " << decimals << " decimals";
          }
        }
      }
    }
  }
}

TEST(NumberText, FixedPointMatchesPrintfOnRandomFloats) {
  std::mt19937 random(14);
  for (int i = 0; i < 300000; ++i) {
    std::uint32_t pattern = static_cast<std::uint32_t>(random());
    // The mask keeps the sign and the fraction bits; the new exponent field of 100 to 169 means
    // 2^-27 to 2^42, a range with 1e12 inside it.
    if (i % 3 == 0) {
      // Exponents near the whole part's digits, where the fast path works.
      pattern = (pattern & 0x807FFFFFu) | ((100u + pattern % 70u) << 23);
    }
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    int width = static_cast<int>(random() % 16);
    int decimals = static_cast<int>(random() % 10);
    ASSERT_EQ(fixed(value, width, decimals), printf_fixed(value, width, decimals))
        << value << " in " << width << " with " << decimals << " decimals";
  }
}

TEST(NumberText, FixedPointMatchesPrintfAcrossTheFloats) {
  // A walk over the bit patterns of the floats, every sign and exponent;
  // halves of hundredths (odd multiples of 1/8) are among them.
  int checked = 0;
  // The counter has 64 bits because a 32-bit one would wrap before reaching 2^32 and never end the
  // loop. A step of 102947 visits about 41,700 patterns, some 81 for each sign and exponent.
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 7919 * 13) {
    std::uint32_t pattern = static_cast<std::uint32_t>(bits);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(fixed(value, 15, 2), printf_fixed(value, 15, 2)) << value;
    ASSERT_EQ(fixed(value, 0, 6), printf_fixed(value, 0, 6)) << value;
    ++checked;
  }
  for (int eighths = -80000; eighths <= 80000; ++eighths) {
    // Eighths up to 10000 are exact in a float, so each odd one is a true half at two decimals,
    // such as 0.375 between 0.37 and 0.38.
    float value = static_cast<float>(eighths) / 8.0f;
    ASSERT_EQ(fixed(value, 15, 2), printf_fixed(value, 15, 2)) << value;
  }
  // Guards against a walk that passes because it checked next to nothing; infinities and NaNs take
  // only one exponent in 256.
  EXPECT_GT(checked, 30000);
}

}  // namespace
