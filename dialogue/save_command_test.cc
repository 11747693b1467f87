#include <gtest/gtest.h>

#include <string>

#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "tests/gbk.h"
#include "tests/fakes.h"

namespace {

// Runs `typed` through a whole program of edition `e` over `files`; returns
// what it printed after the banner and menu, in UTF-8.
std::string run(const edition& e, const std::string& typed,
                memory_file_system& files) {
  memory_source source(typed);
  memory_sink sink;
  EXPECT_EQ(command_loop(e, source, sink, files), 0);
  std::string printed = utf8_from_gbk(sink.bytes);
  return printed.substr(printed.rfind("*\n") + 2);
}

const char entry[] = "1 1 A 1\n";
// What the entry prints, with prompt `p`.
std::string entry_printed(const std::string& p) {
  return p + "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p;
}

TEST(SaveCommand, TheReportIsShownAfterTheSuccessMessage) {
  memory_file_system files;
  EXPECT_EQ(run(txt_edition, std::string(entry) + "6", files),
            entry_printed("请输入操作名\r") + "请输入操作名\r 保存成功\n\n\n"
                                         "姓名:A 编号:1 名次:0\n请输入操作名\r");
  EXPECT_EQ(files.files["singer.txt"], gbk("姓名:A 编号:1 名次:0\r\n"));
}

TEST(SaveCommand, AFailedSaveSaysSoAndKeepsThePreviousFile) {
  struct {
    const char* what;
    bool memory_file_system::*step;
    const char* message;
  } cases[] = {
      {"create", &memory_file_system::fail_create, "不能打开文件\n"},
      {"write", &memory_file_system::fail_write, "写入文件失败\n"},
      {"close", &memory_file_system::fail_close, "写入文件失败\n"},
      {"replace", &memory_file_system::fail_replace, "写入文件失败\n"},
  };
  for (const auto& c : cases) {
    for (const edition* e : {&dat_edition, &txt_edition}) {
      memory_file_system files;
      files.files[e->save_path] = "previous";
      files.*c.step = true;
      // No success message, and in txt no roster lines.
      std::string p = e == &txt_edition ? "请输入操作名\r" : " 请输入操作名\r";
      EXPECT_EQ(run(*e, std::string(entry) + "6", files),
                entry_printed(p) + p + c.message + p)
          << c.what << " in " << e->identifier;
      EXPECT_EQ(files.files,
                (std::map<std::string, std::string>{{e->save_path, "previous"}}))
          << c.what << " in " << e->identifier;
    }
  }
}

TEST(SaveCommand, BasicSavesWhereItsProgramSays) {
  memory_file_system files;
  run(basic_edition("here/singer.dat"), "5", files);
  EXPECT_EQ(files.files.count("here/singer.dat"), 1u);
}

}  // namespace
