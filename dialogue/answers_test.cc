#include "dialogue/answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "contest/roster.h"
#include "tests/gbk.h"
#include "tests/fakes.h"

namespace {

TEST(ParseInteger, TakesOnlyWholeIntegersWithin32Bits) {
  struct {
    const char* token;
    bool taken;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},           {"8", true, 8},
      {"+8", true, 8},          {"-5", true, -5},
      {"0009", true, 9},        {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"-2147483649", false, 0},
      {"99999999999", false, 0}, {"99999999999999999999", false, 0},
      {"8.5", false, 0},        {"8abc", false, 0},
      {"abc", false, 0},        {"-", false, 0},
      {"+", false, 0},          {"--1", false, 0},
      {"1e3", false, 0},        {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 12345;
    EXPECT_EQ(parse_integer(c.token, value), c.taken) << c.token;
    EXPECT_EQ(value, c.taken ? c.value : 12345) << c.token;
  }
}

TEST(ParseDecimal, TakesFiniteDecimalsThatFitAFloat) {
  struct {
    const char* token;
    bool taken;
    float value;
  } cases[] = {
      {"8.5", true, 8.5f},   {"9", true, 9.0f},       {"-0.25", true, -0.25f},
      {".5", true, 0.5f},    {"5.", true, 5.0f},      {"1e2", true, 100.0f},
      {"2.5E-1", true, 0.25f}, {"+7", true, 7.0f},    {"0.1", true, 0.1f},
      {"3.4e38", true, 3.4e38f},
      {"nan", false, 0},     {"inf", false, 0},       {"-infinity", false, 0},
      {"1e999", false, 0},   {"3.5e38", false, 0},    {"0x1p3", false, 0},
      {"8.5.1", false, 0},   {"e5", false, 0},        {"1e", false, 0},
      {".", false, 0},       {"8,5", false, 0},       {"abc", false, 0},
  };
  for (const auto& c : cases) {
    float value = 42.0f;
    EXPECT_EQ(parse_decimal(c.token, value), c.taken) << c.token;
    EXPECT_EQ(value, c.taken ? c.value : 42.0f) << c.token;
  }
}

TEST(Answers, ARefusedIntegerThrowsAwayItsLineAndIsAskedForAgain) {
  memory_console d("8.5 1 2\n8abc\r\n99999999999 3\n\n7 rest");
  std::int32_t value = 0;
  ASSERT_TRUE(ask_integer(d.in, d.out, "P:", value));
  EXPECT_EQ(value, 7);
  std::string refused = gbk("输入无效，请输入整数\n");
  EXPECT_EQ(d.printed(), "P:" + refused + "P:" + refused + "P:" + refused + "P:");
  // The rest of the line of the answer taken is still there.
  char token[8];
  EXPECT_EQ(d.in.read_token(token, sizeof token), 4u);
}

TEST(Answers, ACountOutsideItsRangeIsAskedForAgain) {
  memory_console d("-1 5\n100\n2147483648 5\n96\n95");
  std::int32_t value = 0;
  ASSERT_TRUE(ask_count(d.in, d.out, "C:", 95, "max %d", value));
  EXPECT_EQ(value, 95);
  EXPECT_EQ(d.printed(), "C:max 95\nC:max 95\nC:" +
                             gbk("输入无效，请输入整数\n") +
                             "C:max 95\nC:");
}

TEST(Answers, ATokenLongerThanTheInputBufferIsOneRefusal) {
  memory_console d(std::string(1 << 20, '1') + "\n3\n", 4096);
  std::int32_t value = 0;
  ASSERT_TRUE(ask_count(d.in, d.out, "C:", 99, "max %d", value));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(d.printed(), "C:" + gbk("输入无效，请输入整数\n") + "C:");
}

// The message of a refusal comes first, then the rest of the line is
// thrown away: when input ends there, nothing more is printed.
TEST(Answers, ReadsEndWithTheInput) {
  std::int32_t count = 0;
  float score = 0;
  char field[name_width] = {};
  memory_console a("x");
  EXPECT_FALSE(ask_integer(a.in, a.out, "P:", count));
  EXPECT_EQ(a.printed(), "P:" + gbk("输入无效，请输入整数\n"));
  memory_console b("nan 5");
  EXPECT_FALSE(read_decimal(b.in, b.out, score, "bad %d", 4));
  EXPECT_EQ(b.printed(), "bad 4\n");
  memory_console c(std::string(30, 'n') + " A");
  EXPECT_FALSE(read_word(c.in, c.out, field, name_width, "long %d", 2));
  EXPECT_EQ(c.printed(), "long 2\n");
  memory_console d("-1 5");
  EXPECT_FALSE(ask_count(d.in, d.out, "C:", 9, "max %d", count));
  EXPECT_EQ(d.printed(), "C:max 9\n");
}

TEST(Answers, AnOverlongWordIsRefusedWholeWithItsLine) {
  std::string chinese_ten = gbk("一二三四五六七八九十");  // 20 bytes
  std::string chinese_nine = gbk("一二三四五六七八九");   // 18 bytes
  memory_console d(chinese_ten + " B C\r\n" + chinese_nine + " D");
  char field[name_width];
  std::memset(field, 'x', sizeof field);
  ASSERT_TRUE(read_word(d.in, d.out, field, name_width, "long %d", 3));
  EXPECT_EQ(field_text(field, name_width), chinese_nine);
  EXPECT_EQ(field[19], '\0');
  EXPECT_EQ(d.printed(), "long 3\n");
}

TEST(Answers, ARefusedDecimalThrowsAwayItsLine) {
  memory_console d("8,5 9 10\n8.5e1 7");
  float value = 0;
  ASSERT_TRUE(read_decimal(d.in, d.out, value, "bad %d", 1));
  EXPECT_EQ(value, 85.0f);
  EXPECT_EQ(d.printed(), "bad 1\n");
}

}  // namespace
