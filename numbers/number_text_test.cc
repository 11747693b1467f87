#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string fixed(float value, int width, int decimals) {
  char text[number_text_capacity];
  return std::string(text, write_fixed(text, value, width, decimals));
}

std::string printf_fixed(float value, int width, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(value));
  return text;
}

TEST(NumberText, DecimalsAsPrintfWritesThem) {
  for (long long value : {0LL, 7LL, -5LL, 10LL, 2147483647LL, -2147483648LL,
                          std::numeric_limits<long long>::min(),
                          std::numeric_limits<long long>::max()}) {
    char text[number_text_capacity];
    char expected[64];
    std::snprintf(expected, sizeof expected, "%lld", value);
    EXPECT_EQ(std::string(text, write_decimal(text, value)), expected);
  }
}

TEST(NumberText, FixedPointAsPrintfWritesIt) {
  const float cases[] = {0.0f, -0.0f, 7.5f, 7.125f, 7.375f, 0.005f, -0.001f, 0.125f,
                         2.675f, 1.005f, 8.5f, 900000.0f, -2147483648.0f, 2097152.0f,
                         1e-30f, 3.4e38f, -3.4e38f, 999999999999.0f, 1e12f, 0.3f,
                         std::numeric_limits<float>::denorm_min()};
  for (float value : cases) {
    for (int decimals : {0, 2, 6, 9}) {
      for (int width : {0, 15}) {
        EXPECT_EQ(fixed(value, width, decimals), printf_fixed(value, width, decimals))
            << value << " with " << decimals << " decimals";
      }
    }
  }
}

TEST(NumberText, FixedPointMatchesPrintfAcrossTheFloats) {
  // A walk over the bit patterns of the floats, every sign and exponent;
  // halves of hundredths (odd multiples of 1/8) are among them.
  int checked = 0;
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
    float value = static_cast<float>(eighths) / 8.0f;
    ASSERT_EQ(fixed(value, 15, 2), printf_fixed(value, 15, 2)) << value;
  }
  EXPECT_GT(checked, 30000);
}

}  // namespace
