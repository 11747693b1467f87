// Tests of the console's encoding, which comes from the locale, over whole
// sessions of the native programs on pipes (the Windows programs take no
// locale). What the operator types in the terminal's encoding reaches the
// roster and the files as GB18030, and what is printed reads correctly on
// that terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

class Encoding : public ::testing::Test {};

// Runs edition `e` in `folder` under `locale`. Standard input is a file,
// so that every read that the program makes is a full one.
program_run run_in(const std::string& folder, pe e, const std::string& typed,
                   const std::string& locale, std::vector<std::string> environment = {}) {
  scratch_folder typed_folder;
  run_options options;
  options.input_file = typed_folder / "typed";
  write_file(options.input_file, typed);
  options.folder = folder;
  options.locale = locale;
  options.environment = std::move(environment);
  return run_program(program_path(e), typed, options);
}

// Returns rounds of typed names, made mostly of characters that take more
// bytes in GB18030 than in UTF-8, or as many. The ends of the program's
// reads fall inside these characters at every kind of place.
std::string rounds_of_growing_names(int rounds) {
  const char* const pieces[] = {"ñ", "한", "𠮷", "x", "张", "ë", "글", "䶮"};
  std::string typed;
  unsigned next = 7;
  for (int round = 0; round < rounds; ++round) {
    typed += "1 12";
    for (int singer = 0; singer < 12; ++singer) {
      typed += ' ';
      // 1 to 4 characters, which make at most 16 bytes of GB18030.
      for (unsigned length = 1 + next % 4; length > 0; --length) {
        next = next * 1103515245u + 12345u;
        typed += pieces[(next >> 16) % 8];
      }
    }
    for (int singer = 0; singer < 12; ++singer) typed += " " + std::to_string(round % 1000);
    typed += "\n6\n";
  }
  return typed + "7\n";
}

TEST_F(Encoding, AUtf8SessionIsTheCSessionConvertedByteForByte) {
  std::string typed = rounds_of_growing_names(1200);
  ASSERT_GT(typed.size(), 3u * 64 * 1024);
  scratch_folder utf8_folder, c_folder;
  program_run utf8 = run_in(utf8_folder.path(), pe::txt, typed, "C.UTF-8");
  program_run c = run_in(c_folder.path(), pe::txt, gb18030(typed), "C");
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(c.status, 0);
  EXPECT_TRUE(gb18030(utf8.output) == c.output) << "the UTF-8 session's output differs";
  EXPECT_EQ(file_bytes(utf8_folder / "singer.txt"), file_bytes(c_folder / "singer.txt"));
  EXPECT_NE(file_bytes(c_folder / "singer.txt"), "<missing>");
}

TEST_F(Encoding, AGrowingCharacterAtTheEndOfAFullReadArrivesWhole) {
  // The x's fill all but ten bytes of the first read, so ññññ crosses its
  // end.
  scratch_folder folder;
  std::string typed = std::string(65526, 'x') + "1 1 ññññ id\n3\n6\n7\n";
  program_run run = run_in(folder.path(), pe::dat, typed, "C.UTF-8");
  EXPECT_EQ(run.status, 0);
  std::string listed = "ññññ是第1 得分为           0.00\n";
  EXPECT_NE(run.output.find(listed), std::string::npos);
  std::string n_tilde = "\x81\x30\x8A\x39";
  EXPECT_EQ(file_bytes(folder / "singer.dat"),
            roster_record_of_bytes(1, n_tilde + n_tilde + n_tilde + n_tilde, "id"));
}

// A short session, and all that it prints (the opening included), in
// UTF-8.
const std::string session_typed = "1 1 张三 1\n4 张三\n7\n";
std::string session_printed() {
  std::string p = prompt(pe::dat);
  return opening(pe::dat) + p + "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" +
         p + p +
         "请输入你要查询的选手的姓名\n这位选手的分数是           0.00\n"
         "这位选手的编号是1\n这位选手的名次是0\n" +
         p + p;
}

// A locale that is named but not installed still names its codeset. That
// is the part after the '.', up to any '@', of LC_ALL, or else of LC_CTYPE,
// or else of LANG. A codeset that iconv does not know is not one that the
// programs can convert for, so the bytes pass as they are, as in the C
// locale.
TEST_F(Encoding, ALocaleThatIsNotInstalledStillGivesItsCodeset) {
  struct {
    std::vector<std::string> environment;
    bool utf8;  // if false, the bytes pass as they are
  } cases[] = {
      {{"LC_ALL", "LC_CTYPE", "LANG=zh_CN.UTF-8"}, true},
      {{"LC_ALL", "LC_CTYPE=qq_QQ.UTF-8@pinyin", "LANG=qq_QQ.GBK"}, true},
      {{"LC_ALL=qq_QQ.UTF-8", "LC_CTYPE=qq_QQ.GB18030", "LANG=qq_QQ.GB18030"}, true},
      {{"LC_ALL=", "LC_CTYPE=", "LANG=qq_QQ.utf8"}, true},
      {{"LC_ALL", "LC_CTYPE", "LANG=qq_QQ.GB18030"}, false},
      {{"LC_ALL", "LC_CTYPE", "LANG=qq_QQ"}, false},
      {{"LC_ALL", "LC_CTYPE=qq_QQ@euro", "LANG=qq_QQ.UTF-8"}, false},
      {{"LC_ALL", "LC_CTYPE", "LANG=zz_ZZ.FOO"}, false},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& e : c.environment) what += e + " ";
    SCOPED_TRACE(what);
    scratch_folder folder;
    // The test sets no LC_ALL of its own, so the locale comes from the
    // environment.
    program_run run = run_in(folder.path(), pe::dat, c.utf8 ? session_typed : gbk(session_typed),
                             "", c.environment);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, c.utf8 ? session_printed() : gbk(session_printed()));
  }
}

// Returns `utf8` as a Latin-1 terminal shows it, with one '?' for each
// character that Latin-1 lacks.
std::string as_latin1(const std::string& utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1) {
      shown += utf8[i];
    } else if (length == 2 && lead <= 0xC3) {
      shown += static_cast<char>(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
    } else {
      shown += '?';
    }
    i += length;
  }
  return shown;
}

TEST_F(Encoding, ALatin1TerminalShowsOneQuestionMarkForEachCharacterItLacks) {
  scratch_folder folder;
  std::string p = prompt(pe::dat);
  program_run run = run_in(folder.path(), pe::dat, "1 1 Zo\xEB 1\n3\n6\n7\n", "qq_QQ.ISO-8859-1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            as_latin1(opening(pe::dat) + p +
                      "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p + p +
                      "第1个选手的平均的分是           0.00\n\n\n\n"
                      "Zoë是第1 得分为           0.00\n\n\n\n" +
                      p + p + " 保存成功\n\n\n" + p + p));
  EXPECT_EQ(file_bytes(folder / "singer.dat"),
            roster_record_of_bytes(1, "\x5A\x6F\x81\x30\x8A\x35", "1"));
}

}  // namespace
