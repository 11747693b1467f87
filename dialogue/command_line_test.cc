#include "dialogue/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogue/edition.h"
#include "tests/fakes.h"
#include "tests/gbk.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

struct answered {
  std::optional<int> status;
  std::string printed;  // UTF-8
  std::string errors;   // UTF-8
};

answered answer(const edition& e, const char* name, const std::vector<std::string>& arguments,
                std::string (*printable)(std::string_view) = nullptr, bool out_fails = false) {
  memory_sink out, errors;
  out.fail = out_fails;
  command_line_console console{out, errors, printable};
  answered a;
  a.status = answer_command_line(e, {name, "1.2.3"}, arguments, console);
  EXPECT_LE(out.writes, 1);
  EXPECT_LE(errors.writes, 1);
  a.printed = utf8_from_gbk(out.bytes);
  a.errors = utf8_from_gbk(errors.bytes);
  return a;
}

TEST(CommandLine, HelpAndVersionAnswerAndAnythingElseIsRefusedWithStatusTwo) {
  const std::string usage = contest_usage(pe::dat);
  struct {
    std::vector<std::string> arguments;
    std::optional<int> status;
    std::string printed;
    std::string errors;
  } const cases[] = {
      {{}, std::nullopt, "", ""},
      {{"--"}, std::nullopt, "", ""},
      {{"--help"}, 0, usage, ""},
      {{"--version"}, 0, "singer_dat (singer) 1.2.3\n", ""},
      // The first of the two wins, and either one wins over a wrong
      // argument.
      {{"--help", "--version"}, 0, usage, ""},
      {{"--version", "--help"}, 0, "singer_dat (singer) 1.2.3\n", ""},
      {{"singer.dat", "-x", "--help"}, 0, usage, ""},
      {{"-x"}, 2, "", "singer_dat: 未知的选项 -x\n" + usage},
      {{"--Help"}, 2, "", "singer_dat: 未知的选项 --Help\n" + usage},
      {{"--help=x"}, 2, "", "singer_dat: 未知的选项 --help=x\n" + usage},
      {{"singer.dat"}, 2, "", "singer_dat: 多余的参数 singer.dat\n" + usage},
      {{"-"}, 2, "", "singer_dat: 多余的参数 -\n" + usage},
      {{""}, 2, "", "singer_dat: 多余的参数 \n" + usage},
      // The first wrong argument is named; after "--" nothing is an option.
      {{"a", "-b"}, 2, "", "singer_dat: 多余的参数 a\n" + usage},
      {{"--", "--help"}, 2, "", "singer_dat: 多余的参数 --help\n" + usage},
      {{"--", "--"}, 2, "", "singer_dat: 多余的参数 --\n" + usage},
      {{"\x1b[2J\x9b"}, 2, "", "singer_dat: 多余的参数 \\x1b[2J\\x9b\n" + usage},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += " [" + a + "]";
    SCOPED_TRACE(line);
    answered a = answer(dat_edition, "singer_dat", c.arguments);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.printed, c.printed);
    EXPECT_EQ(a.errors, c.errors);
  }
}

TEST(CommandLine, EachEditionsUsageSaysWhatItDoesAndWhereItSaves) {
  EXPECT_EQ(answer(txt_edition, "singer_txt", {"--help"}).printed, contest_usage(pe::txt));
  EXPECT_EQ(answer(basic_edition("/singer.dat"), "singer_basic", {"--help"}).printed,
            contest_usage(pe::basic));
  // A file named with its folder is named as it is.
  for (const char* path : {"C:\\singer.dat", "/srv/contest/singer.dat", "results/singer.dat"}) {
    EXPECT_EQ(answer(basic_edition(path), "singer_basic", {"--help"}).printed,
              contest_usage(pe::basic, path));
  }
}

// The wrong argument and the file that the usage names are printed
// converted from the command line's encoding, and then escaped.
std::string marked(std::string_view argument) { return "<" + std::string(argument) + "\x07>"; }

TEST(CommandLine, ArgumentsAndThePathArePrintedFromTheCommandLinesEncoding) {
  answered a = answer(basic_edition("/singer.dat"), "singer_basic", {"x"}, marked);
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.errors,
            "singer_basic: 多余的参数 <x\\x07>\n" + contest_usage(pe::basic, "</singer.dat\\x07>"));
}

TEST(CommandLine, AnAnswerThatCannotBePrintedIsSaidOnStandardError) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    answered a = answer(dat_edition, "singer_dat", {option}, nullptr, true);
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.errors, "singer_dat: 写入标准输出失败\n");
  }
}

}  // namespace
