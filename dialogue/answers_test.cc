#include "dialogue/answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "contest/roster.h"
#include "tests/fakes.h"
#include "tests/gbk.h"
#include "tests/random_typing.h"

namespace {

const word_refusals word_messages = {"long %d", "bad word %d"};

TEST(ParseDecimal, TakesFiniteDecimalsThatFitAFloat) {
  struct {
    const char* token;
    bool taken;
    float value;
  } cases[] = {
      {"8.5", true, 8.5f},       {"9", true, 9.0f},   {"-0.25", true, -0.25f},
      {".5", true, 0.5f},        {"5.", true, 5.0f},  {"1e2", true, 100.0f},
      {"2.5E-1", true, 0.25f},   {"+7", true, 7.0f},  {"0.1", true, 0.1f},
      {"3.4e38", true, 3.4e38f}, {"nan", false, 0},   {"inf", false, 0},
      {"-infinity", false, 0},   {"1e999", false, 0}, {"3.5e38", false, 0},
      {"0x1p3", false, 0},       {"8.5.1", false, 0}, {"e5", false, 0},
      {"1e", false, 0},          {".", false, 0},     {"8,5", false, 0},
      {"abc", false, 0},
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
  EXPECT_EQ(d.printed(), "C:max 95\nC:max 95\nC:" + gbk("输入无效，请输入整数\n") + "C:max 95\nC:");
}

TEST(Answers, ATokenLongerThanTheInputBufferIsOneRefusal) {
  memory_console d(std::string(1 << 20, '1') + "\n3\n", 4096);
  std::int32_t value = 0;
  ASSERT_TRUE(ask_count(d.in, d.out, "C:", 99, "max %d", value));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(d.printed(), "C:" + gbk("输入无效，请输入整数\n") + "C:");
}

// The message for a refusal comes first, and then the rest of the line is
// thrown away. When input ends there, nothing more is printed.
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
  EXPECT_FALSE(read_word(c.in, c.out, field, name_width, word_messages, 2));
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
  ASSERT_TRUE(read_word(d.in, d.out, field, name_width, word_messages, 3));
  EXPECT_EQ(field_text(field, name_width), chinese_nine);
  EXPECT_EQ(field[19], '\0');
  EXPECT_EQ(d.printed(), "long 3\n");
}

// On a terminal, the operator may have typed or pasted more text after a
// refused answer. All of it is thrown away, including the lines the
// terminal still holds, and the answer is read from what is typed after
// the message.
TEST(Answers, OnATerminalARefusalThrowsAwayEverythingTypedAhead) {
  const std::string refused = gbk("输入无效，请输入整数\n");
  {
    terminal_source typed({"8a 9\n7\n6\n", "5\n"});
    memory_sink sink;
    output out(sink);
    input in(typed, out);
    std::int32_t value = 0;
    ASSERT_TRUE(ask_integer(in, out, "P:", value));
    EXPECT_EQ(value, 5);
    out.flush();
    EXPECT_EQ(sink.bytes, "P:" + refused + "P:");
    EXPECT_EQ(typed.drops, 1);
  }
  {
    terminal_source typed({"100\n5\n", "-1 2\n", "3\n"});
    memory_sink sink;
    output out(sink);
    input in(typed, out);
    std::int32_t value = 0;
    ASSERT_TRUE(ask_count(in, out, "C:", 9, "max %d", value));
    EXPECT_EQ(value, 3);
    out.flush();
    EXPECT_EQ(sink.bytes, "C:max 9\nC:max 9\nC:");
    EXPECT_EQ(typed.drops, 2);
  }
  {
    terminal_source typed({"8,5\n9\n", "7.5\n"});
    memory_sink sink;
    output out(sink);
    input in(typed, out);
    float value = 0;
    ASSERT_TRUE(read_decimal(in, out, value, "bad %d", 1));
    EXPECT_EQ(value, 7.5f);
    out.flush();
    EXPECT_EQ(sink.bytes, "bad 1\n");
  }
  {
    terminal_source typed({"Christopher-Alexander\nBob\n", "Carol\n"});
    memory_sink sink;
    output out(sink);
    input in(typed, out);
    char field[name_width] = {};
    ASSERT_TRUE(read_word(in, out, field, name_width, word_messages, 2));
    EXPECT_EQ(field_text(field, name_width), "Carol");
    out.flush();
    EXPECT_EQ(sink.bytes, "long 2\n");
  }
}

// The roster keeps exactly what was typed. A word with a control
// character, or with bytes that form no whole GB18030 character, is
// refused as a whole together with its line, however short it is.
TEST(Answers, AWordThatIsNotPlainTextIsRefusedWithItsLine) {
  const std::string refused[] = {
      "Bo\x1B[Db",                // Left typed amid a name
      std::string("Al\0ice", 6),  // Ctrl+Space
      std::string("\0A", 2),
      "\x1B[1A\x1B[2K",  // what would erase lines when listed
      "A\x7F",
      "Bob\xFF",               // a byte that does not convert
      "\xD5\xC5\xE4",          // 张 and half a character
      "\xCD\xF5\xCE\xC1\xF9",  // 王五, Backspace, 六 on GBK
      "\x81\x30\x81\x30",      // U+0080, a C1 control
  };
  for (const std::string& word : refused) {
    SCOPED_TRACE(word);
    memory_console d(word + " B\n" + gbk("张三") + " C");
    char field[name_width];
    std::memset(field, 'x', sizeof field);
    ASSERT_TRUE(read_word(d.in, d.out, field, name_width, word_messages, 3));
    EXPECT_EQ(field_text(field, name_width), gbk("张三"));
    EXPECT_EQ(d.printed(), "bad word 3\n");
  }
  // The length check comes first: the word is not even kept in full.
  memory_console d(std::string(30, '\x1B') + "\nA");
  char field[name_width];
  ASSERT_TRUE(read_word(d.in, d.out, field, name_width, word_messages, 1));
  EXPECT_EQ(d.printed(), "long 1\n");
}

TEST(Answers, ARefusedDecimalThrowsAwayItsLine) {
  memory_console d("8,5 9 10\n8.5e1 7");
  float value = 0;
  ASSERT_TRUE(read_decimal(d.in, d.out, value, "bad %d", 1));
  EXPECT_EQ(value, 85.0f);
  EXPECT_EQ(d.printed(), "bad 1\n");
}

// When the input arrives one byte per read, no number is ever whole in the
// buffer, so each is read as a token and parsed with every range check.
// When it arrives in larger pieces, most numbers are taken in one pass.
// Each must give the same number as the full reading, and leave the same
// bytes unread.
TEST(Answers, PlainNumbersTakenInOnePassAreWhatTheFullReadingGives) {
  std::mt19937 random(14);
  int taken = 0;
  for (int texts = 0; texts < 1000; ++texts) {
    std::string text = random_typing(random, 40);
    for (std::size_t chunk : typing_chunks) {
      memory_console fast(text, chunk);
      memory_console plain(text, 1);
      for (;;) {
        std::int32_t values[judge_count];
        int count = random() % 4 == 0 ? judge_count : 1 + static_cast<int>(random() % 3);
        char fast_kept[600];
        char plain_kept[600];
        std::string_view fast_token;
        std::string_view plain_token;
        if (fast.in.take_small_integers(values, count)) {
          taken += count;
          for (int i = 0; i < count; ++i) {
            ASSERT_GT(plain.in.read_token(plain_kept, sizeof plain_kept, plain_token), 0u);
            std::int32_t value = 0;
            ASSERT_TRUE(parse_integer(plain_token, value)) << plain_token;
            ASSERT_EQ(value, values[i]) << plain_token;
          }
        } else {
          std::size_t length = fast.in.read_token(fast_kept, sizeof fast_kept, fast_token);
          ASSERT_EQ(length, plain.in.read_token(plain_kept, sizeof plain_kept, plain_token));
          ASSERT_EQ(fast_token, plain_token);
          if (length == 0) break;
        }
        ASSERT_EQ(fast.in.peek(), plain.in.peek()) << text;
      }
    }
  }
  EXPECT_GT(taken, 8000) << "numbers taken in one pass";
}

// Answers are read whole, including refusals and the lines they throw
// away, however the typing is split across reads.
TEST(Answers, AnswersAreTheSameHoweverTheTypingIsSplit) {
  std::mt19937 random(41);
  for (int texts = 0; texts < 300; ++texts) {
    std::string text = random_typing(random, 40);
    for (std::size_t chunk : typing_chunks) {
      memory_console fast(text, chunk);
      memory_console plain(text, 1);
      for (bool going = true; going;) {
        switch (random() % 3) {
          case 0: {
            std::int32_t fast_value = 0;
            std::int32_t plain_value = 0;
            going = ask_integer(fast.in, fast.out, "P:", fast_value);
            ASSERT_EQ(going, ask_integer(plain.in, plain.out, "P:", plain_value));
            ASSERT_EQ(fast_value, plain_value);
            break;
          }
          case 1: {
            float fast_value = 0;
            float plain_value = 0;
            going = read_decimal(fast.in, fast.out, fast_value, "bad %d", 1);
            ASSERT_EQ(going, read_decimal(plain.in, plain.out, plain_value, "bad %d", 1));
            ASSERT_EQ(fast_value, plain_value);
            break;
          }
          default: {
            char fast_field[name_width] = {};
            char plain_field[name_width] = {};
            going = read_word(fast.in, fast.out, fast_field, name_width, word_messages, 2);
            ASSERT_EQ(going,
                      read_word(plain.in, plain.out, plain_field, name_width, word_messages, 2));
            ASSERT_EQ(std::string(fast_field, name_width), std::string(plain_field, name_width));
          }
        }
      }
      EXPECT_EQ(fast.printed(), plain.printed()) << text;
    }
  }
}

}  // namespace
