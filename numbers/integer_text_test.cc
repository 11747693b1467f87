/*
 * Runs tables of tokens through both parsers, checking the verdict and also that a refused token
 * leaves the output variable alone.
 */
#include "numbers/integer_text.h"

#include <gtest/gtest.h>

namespace {

// The limits are tried on both sides, and the twenty nines exceed even 64 bits, so they pass only
// if accumulation stops early.
TEST(ParseInteger, TakesOnlyWholeIntegersWithin32Bits) {
  struct {
    const char* token;
    bool taken;
    // The lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit
    // int.
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"8", true, 8},
      {"+8", true, 8},
      {"-5", true, -5},
      {"0009", true, 9},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999", false, 0},
      {"99999999999999999999", false, 0},
      {"8.5", false, 0},
      {"8abc", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"--1", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects 12345, so finding it afterwards shows that nothing was stored.
    std::int32_t value = 12345;
    EXPECT_EQ(parse_integer(c.token, value), c.taken) << c.token;
    EXPECT_EQ(value, c.taken ? c.value : 12345) << c.token;
  }
}

// "+7", "07", "-0" and "00" are integers to parse_integer and are refused only here.
TEST(ParsePrintedInteger, TakesAnIntegerOnlyAsPercentDPrintsIt) {
  struct {
    const char* token;
    bool taken;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"7", true, 7},
      {"-3", true, -3},
      {"99", true, 99},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"+7", false, 0},
      {"07", false, 0},
      {"-0", false, 0},
      {"00", false, 0},
      {"2147483648", false, 0},
      {"", false, 0},
      {"7 ", false, 0},
      {"1e1", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 12345;
    EXPECT_EQ(parse_printed_integer(c.token, value), c.taken) << c.token;
    EXPECT_EQ(value, c.taken ? c.value : 12345) << c.token;
  }
}

}  // namespace
