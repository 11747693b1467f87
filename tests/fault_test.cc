// Whatever is typed, and however the console or the disk fails, the built
// programs keep working or end cleanly. They never crash, hang or lose a
// file.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// singer_basic's own build would save at the root of the file system.
std::string program(pe e) { return e == pe::basic ? basic_save_program() : program_path(e); }

std::string session(pe e) {
  std::string save = e == pe::basic ? "5" : "6";
  std::string quit = e == pe::basic ? "6" : "7";
  std::string append = e == pe::basic ? "" : "5 1 李四 9 8.5\n";
  return gbk("1 2 张三 Bob 001 002\r\n2\n" + repeat("9 ", 10) + "\n" + repeat("7 ", 10) + "\n" +
             append + "3\n4 张三\n" + save + "\n" + quit);
}

TEST(Faults, TheEndOfInputAtEveryByteEndsTheProgramCleanly) {
  basic_save_turn turn;  // basic saves into the folder other tests use
  for (pe e : {pe::basic, pe::dat, pe::txt}) {
    std::string typed = session(e);
    scratch_folder folder;
    for (std::size_t size = 0; size <= typed.size(); ++size) {
      program_run run = run_program(program(e), typed.substr(0, size), folder.path());
      ASSERT_EQ(run.status, 0) << "input cut after " << size << " bytes";
    }
  }
}

// Memory is measured with the sanitizers' own bookkeeping held to the same
// amount on every system. Where AddressSanitizer moves stack frames to the
// heap to catch a use after return (its default since Debian 13), a long
// run of commands grows that heap without a byte of the program's own.
std::vector<std::string> memory_environment() {
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
  return {"ASAN_OPTIONS=" + options + "detect_stack_use_after_return=0"};
}

// The memory that a tiny session holds, to measure the hostile sessions
// against.
long baseline_kb() {
  static scratch_folder folder;
  static long kb = [] {
    run_options options;
    options.folder = folder.path();
    options.environment = memory_environment();
    return run_program(program_path(pe::dat), "7", options).peak_kb;
  }();
  return kb;
}

// Typed input made of `head`, then `count` copies of `filler`, then `tail`.
// It is written straight to a file, so that the test itself holds none of
// it.
struct hostile {
  const char* what;
  std::string head;
  std::size_t count;
  char filler;
  std::string tail;
  std::string printed_end;  // how the output must end, in UTF-8
};

TEST(Faults, HostileInputIsRefusedOrIgnoredWithFlatMemory) {
  const std::string p = prompt(pe::dat);
  const std::size_t megabytes = 4 << 20;
  const std::string query_a = "4 A\n7";
  const std::string answer_a = p + p +
                               "请输入你要查询的选手的姓名\n"
                               "这位选手的分数是           0.00\n这位选手的编号是1\n"
                               "这位选手的名次是0\n" +
                               p + p;
  std::string high_bytes;
  for (int b = 0x80; b <= 0xFF; ++b) high_bytes += static_cast<char>(b);
  const hostile cases[] = {
      {"a line of megabytes at the prompt", "", megabytes, 'x', "\n7", repeat(p, 3)},
      {"a token of megabytes as a count", "1 ", megabytes, '9', "\n1 A 1\n" + query_a,
       "输入无效，请输入整数\n请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" +
           answer_a},
      {"a name of megabytes", "1 1 ", megabytes, 'n', "\nA 1\n" + query_a,
       "姓名不能超过19个字节（约9个汉字），请从第1位选手起重新输入\n请输入选手编号\n" + answer_a},
      {"a sought name of megabytes", "1 1 A 1\n4 ", megabytes, 'A', "\n" + query_a,
       "请输入选手编号\n" + p + p + "请输入你要查询的选手的姓名\n" + answer_a},
      {"NUL and high bytes at the prompt", "", 1000, '\0', high_bytes + "7", repeat(p, 3)},
      {"a million keys", "", 1000000, '3', "7", "\n\n\n" + p},
      {"counts out of range", "", 0, ' ',
       "1 -1\n100\n2147483648\n99999999999999999999\n1 A 1\n" + query_a,
       "选手个数应在0到99之间\n请输入选手的个数（少于100）输入无效，请输入整数\n"
       "请输入选手的个数（少于100）输入无效，请输入整数\n请输入选手的个数（少于100）"
       "请输入选手的姓名\n 请输入选手编号\n" +
           answer_a},
      {"answers split over many lines", "", 0, ' ', "1\n\n1\n\n\nA\r\n\n\n1\n\n" + query_a,
       "请输入选手编号\n" + repeat(p, 3) +
           "请输入你要查询的选手的姓名\n"
           "这位选手的分数是           0.00\n这位选手的编号是1\n这位选手的名次是0\n" +
           p + p},
      {"decimals that fit no float", "", 0, ' ',
       "5 1 A 1 1e999\nnan\ninf\n-inf\n3.5e38\n0x10\n8.5\n3\n7",
       repeat("分数无效，请从第1位选手起重新输入\n", 6) + p + p +
           "\n\n\nA是第1 得分为           8.50\n\n\n\n" + p + p},
  };
  scratch_folder folder, typed_folder;
  std::string typed_path = typed_folder / "typed";
  for (const hostile& c : cases) {
    {
      std::ofstream typed(typed_path, std::ios::binary | std::ios::trunc);
      typed << c.head;
      const std::string block(64 * 1024, c.filler);
      for (std::size_t left = c.count; left > 0;) {
        std::size_t size = left < block.size() ? left : block.size();
        typed.write(block.data(), static_cast<std::streamsize>(size));
        left -= size;
      }
      typed << c.tail;
    }
    std::string end = gbk(c.printed_end);
    run_options options;
    options.folder = folder.path();
    options.input_file = typed_path;
    options.keep = 4096;
    options.environment = memory_environment();
    program_run run = run_program(program_path(pe::dat), "", options);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_TRUE(run.output.size() >= end.size() &&
                run.output.compare(run.output.size() - end.size(), end.size(), end) == 0)
        << c.what << ": printed ends\n"
        << utf8_from_gbk(run.output);
    // Megabytes typed must not become megabytes held. A long output may
    // fill the whole 1 MiB output buffer, which the tiny baseline session
    // never touches, so the margin is 2 MiB. That is still half of what is
    // typed.
    EXPECT_LT(run.peak_kb, baseline_kb() + 2048) << c.what;
  }
}

// Runs `program` with standard input from `in_path` and standard output on
// `out_fd`, and returns its exit status.
int run_with_output(const std::string& program, const char* in_path, int out_fd) {
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.input_file = in_path;
  options.output_fd = out_fd;
  return run_program(program, "", options).status;
}

TEST(Faults, OutputThatCannotBeWrittenEndsTheProgramWithStatusOne) {
  for (pe e : {pe::basic, pe::dat, pe::txt}) {
    // The input is endless, and the program must still stop once its
    // output cannot be written.
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(run_with_output(program(e), "/dev/zero", full), 1);
    close(full);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    EXPECT_EQ(run_with_output(program(e), "/dev/zero", ends[1]), 1);
    close(ends[1]);
  }
}

TEST(Faults, ANonBlockingStandardInputIsWaitedOnNotTakenAsItsEnd) {
  // Each line is sent once the program has asked for more, so that it
  // finds its input empty again and again.
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.nonblocking_input = true;
  options.line_by_line = true;
  options.end_as_a_line = true;
  options.timeout_seconds = 20;
  std::string p = prompt(pe::dat);
  // The session ends once by the quit key, and once by the end of the
  // input, which comes when the program has found its input empty and
  // waits (after the blank line, which makes it ask again).
  for (const char* end : {"7\n", "\n"}) {
    program_run run =
        run_program(program_path(pe::dat), std::string("1 2 A B 1 2\n6\n") + end, options);
    EXPECT_EQ(run.status, 0) << "ended by '" << end << "'";
    EXPECT_EQ(run.output, gbk(opening(pe::dat) + p +
                              "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p +
                              p + " 保存成功\n\n\n" + p + p + (*end == '7' ? "" : p)))
        << "ended by '" << end << "'";
    EXPECT_EQ(file_bytes(folder / "singer.dat"),
              roster_record(0, "A", "1") + roster_record(0, "B", "2"));
  }
}

TEST(Faults, ANonBlockingTerminalIsWaitedOnBothWays) {
  // Standard input and output share the terminal's open file, so output
  // that comes faster than the terminal takes it finds the terminal full.
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.terminal = true;
  options.nonblocking_input = true;
  options.line_by_line = true;
  std::string keys(200000, '9');
  program_run run = run_program(program_path(pe::dat), keys + "\n7", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, gbk(opening(pe::dat) + repeat(prompt(pe::dat), 200002)));
}

TEST(Faults, ASaveWhoseWritesFailKeepsThePreviousFile) {
  for (pe e : {pe::dat, pe::txt}) {
    scratch_folder folder;
    std::string name = e == pe::dat ? "singer.dat" : "singer.txt";
    std::string previous = "the previous roster, which must survive";
    write_file(folder / name, previous);
    // Files may grow to 16 bytes. A write past that fails instead of
    // ending the program.
    run_options options;
    options.folder = folder.path();
    options.file_size_limit = 16;
    options.file_size_errors = true;
    program_run run =
        run_program(program(e), gbk("1 3 一二三四五六七八九 Bob Carol 1 2 3\n6\n7"), options);
    EXPECT_EQ(run.status, 0);
    std::string p = prompt(e);
    std::string end = gbk(p + "写入文件失败\n" + p + p);
    ASSERT_GE(run.output.size(), end.size());
    EXPECT_EQ(run.output.substr(run.output.size() - end.size()), end);
    EXPECT_EQ(file_bytes(folder / name), previous);
    EXPECT_EQ(file_bytes(folder / (name + ".tmp")), "<missing>");
    EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{name});
  }
}

}  // namespace
