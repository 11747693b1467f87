#include <gtest/gtest.h>

#include <string>

#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "tests/fakes.h"
#include "tests/gbk.h"

namespace {

// Runs `typed` through a whole program of edition `e` over `files`. Returns
// what it printed after the banner and menu, in UTF-8.
std::string run(const edition& e, const std::string& typed, memory_file_system& files) {
  memory_source source(typed);
  memory_sink sink;
  EXPECT_EQ(command_loop(e, source, sink, files), 0);
  std::string printed = utf8_from_gbk(sink.bytes);
  return printed.substr(printed.rfind("*\n") + 2);
}

const char entry[] = "1 1 A 1\n";
// Returns what the entry prints, with prompt `p`.
std::string entry_printed(const std::string& p) {
  return p + "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p;
}

TEST(SaveCommand, TheReportIsShownAfterTheSuccessMessage) {
  memory_file_system files;
  EXPECT_EQ(run(txt_edition, std::string(entry) + "6", files),
            entry_printed("请输入操作名\r") +
                "请输入操作名\r 保存成功\n\n\n"
                "姓名:A 编号:1 名次:0\n请输入操作名\r");
  EXPECT_EQ(files.files["singer.txt"], gbk("姓名:A 编号:1 名次:0\r\n"));

  // With no singers, the file is empty and no lines are shown.
  memory_file_system empty;
  EXPECT_EQ(run(txt_edition, "6", empty), "请输入操作名\r 保存成功\n\n\n请输入操作名\r");
  EXPECT_EQ(empty.files.at("singer.txt"), "");
}

TEST(SaveCommand, AFailedSaveSaysSoAndKeepsThePreviousFile) {
  struct {
    const char* what;
    bool memory_file_system::*step;
    const char* message;
    bool replaced;  // the new file is in place, though it is not known to last
  } cases[] = {
      // (The .bak is flushed before the new file is put in place.)
      {"look", &memory_file_system::fail_look, "不能打开文件\n", false},
      {"create", &memory_file_system::fail_create, "不能打开文件\n", false},
      {"carry access", &memory_file_system::fail_carry_access, "写入文件失败\n", false},
      {"write", &memory_file_system::fail_write, "写入文件失败\n", false},
      {"sync", &memory_file_system::fail_sync, "写入文件失败\n", false},
      {"close", &memory_file_system::fail_close, "写入文件失败\n", false},
      {"replace", &memory_file_system::fail_replace, "写入文件失败\n", false},
      {"sync folder", &memory_file_system::fail_sync_folder, "写入文件失败\n", false},
  };
  for (const auto& c : cases) {
    for (const edition* e : {&dat_edition, &txt_edition}) {
      memory_file_system files;
      files.files[e->save_path] = "previous";
      files.*c.step = true;
      // There is no success message, and in txt there are no roster lines.
      std::string p = e == &txt_edition ? "请输入操作名\r" : " 请输入操作名\r";
      EXPECT_EQ(run(*e, std::string(entry) + "6", files), entry_printed(p) + p + c.message + p)
          << c.what << " in " << e->identifier;
      for (const auto& [path, bytes] : files.files) {
        EXPECT_TRUE(path == e->save_path || path == std::string(e->save_path) + ".bak")
            << path << " left by " << c.what << " in " << e->identifier;
      }
      EXPECT_EQ(files.files[e->save_path] != "previous", c.replaced)
          << c.what << " in " << e->identifier;
    }
  }
}

TEST(SaveCommand, AFileThatMayNotBeWrittenCannotBeOpenedAndAClosedFolderIsWrittenInPlace) {
  std::string p = " 请输入操作名\r";
  memory_file_system read_only;
  read_only.files["singer.dat"] = "previous";
  read_only.read_only.insert("singer.dat");
  EXPECT_EQ(run(dat_edition, std::string(entry) + "6", read_only),
            entry_printed(p) + p + "不能打开文件\n" + p);
  EXPECT_EQ(read_only.files["singer.dat"], "previous");

  memory_file_system closed_folder;
  closed_folder.files["singer.dat"] = "previous";
  closed_folder.folder_takes_no_new_files = true;
  // There is no .bak either: the folder takes none, and the operator is
  // told so.
  EXPECT_EQ(run(dat_edition, std::string(entry) + "6", closed_folder),
            entry_printed(p) + p + " 保存成功\n\n\n" +
                "没有保留原来的文件（.bak）：不能在文件夹里建立 .bak 文件\n" + p);
  EXPECT_EQ(closed_folder.files["singer.dat"].size(), 36u);
}

// When a save writes in place and fails after the file was emptied, it
// says that the previous file is gone. A save refused for lack of room
// left the previous file whole.
TEST(SaveCommand, AFailedSaveInPlaceSaysThePreviousFileIsGone) {
  struct {
    bool memory_file_system::*step;
    const char* message;
  } cases[] = {
      {&memory_file_system::fail_write,
       "写入文件失败，原来的文件已被清空或只写了一部分，请把名单保存到别处\n"},
      {&memory_file_system::fail_sync,
       "写入文件失败，原来的文件已被清空或只写了一部分，请把名单保存到别处\n"},
      {&memory_file_system::no_room, "写入文件失败\n"},
      {&memory_file_system::busy, "文件正被另一个程序使用，等了10秒仍不能写入，没有保存\n"},
  };
  for (const auto& c : cases) {
    for (const edition* e : {&dat_edition, &txt_edition}) {
      memory_file_system files;
      files.files[e->save_path] = "previous";
      files.folder_takes_no_new_files = true;
      files.*c.step = true;
      std::string p = e == &txt_edition ? "请输入操作名\r" : " 请输入操作名\r";
      EXPECT_EQ(run(*e, std::string(entry) + "6", files), entry_printed(p) + p + c.message + p)
          << files.steps.back() << " in " << e->identifier;
    }
  }
}

// A save that could not keep the file it replaced as its .bak says why,
// after its message.
TEST(SaveCommand, ASaveThatKeptNoBakSaysWhy) {
  struct {
    const char* what;
    void (*plant)(memory_file_system&, const std::string& bak);
    const char* why;
  } cases[] = {
      {"a folder at its name",
       [](memory_file_system& f, const std::string& bak) { f.folders.insert(bak); },
       "同名的 .bak 是别的用户的文件、文件夹或其他不能替换的东西\n"},
      {"a lock held on the file",
       [](memory_file_system& f, const std::string&) {
         f.no_hard_links = true;
         f.busy = true;
       },
       "原来的文件正被另一个程序使用\n"},
      {"no copy made",
       [](memory_file_system& f, const std::string&) { f.fail_link = true; },
       "不能在文件夹里建立 .bak 文件\n"},
  };
  for (const auto& c : cases) {
    memory_file_system files;
    files.files["singer.dat"] = "previous";
    c.plant(files, "singer.dat.bak");
    std::string p = " 请输入操作名\r";
    EXPECT_EQ(run(dat_edition, std::string(entry) + "6", files),
              entry_printed(p) + p + " 保存成功\n\n\n没有保留原来的文件（.bak）：" + c.why + p)
        << c.what;
    EXPECT_EQ(files.files["singer.dat"].size(), 36u) << c.what;
  }
}

TEST(SaveCommand, BasicSavesWhereItsProgramSays) {
  memory_file_system files;
  run(basic_edition("here/singer.dat"), "5", files);
  EXPECT_EQ(files.files.count("here/singer.dat"), 1u);
}

}  // namespace
