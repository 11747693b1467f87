#include "tests/transcript.h"

#include "contest/roster.h"
#include "tests/roster_record.h"

std::string opening(program_edition e) {
  std::string text =
      "***************************歌手比赛管理系统************************************\n"
      " G**********************G \n"
      "***********************************G*******************************************\n"
      " 1.输入选手数据 2. 评委打分 3.成绩排序 \n 4.数据查询";
  // Without the append command, basic saves with key 5 and exits with 6; elsewhere these are 6 and
  // 7, hence the `save` parameter of three_placed.
  if (e == program_edition::basic) {
    text += "  5.写入数据文件\n 6.退出系统\n";
  } else {
    text += " 5.追加学生数据 6.写入数据文件\n 7.退出系统\n";
  }
  return text + std::string(79, '*') + "\n";
}

std::string prompt(program_edition e) {
  return e == program_edition::txt ? "请输入操作名\r" : " 请输入操作名\r";
}

std::string judge(int judge, int singer) {
  return (judge == 1 ? "\n" : "") + std::string("请输入评委") + std::to_string(judge) + "对歌手" +
         std::to_string(singer) + "的打分";
}

std::string judges(int singer) {
  std::string text;
  for (int j = 1; j <= judge_count; ++j) text += judge(j, singer);
  return text;
}

std::string show_usage() {
  return "用法：singer_show [文件...]\n"
         "      singer_show --csv [文件]\n"
         "      singer_show --xlsx 文件.xlsx [文件]\n"
         "按名次显示比赛程序保存的选手名单（singer.dat 或 singer.txt）。\n"
         "不给文件时，只在当前文件夹中找：读取 singer.dat，没有则读取 singer.txt。\n"
         "singer_basic 的名单保存在根目录，要写明文件名：singer_show /singer.dat\n"
         "（Windows 上为 singer_show C:\\singer.dat）。\n"
         "给出几个文件时逐个显示，各以一行“== 文件名 ==”开头；读不出的文件在\n"
         "标准错误上说明，其余照常显示，退出状态为 1。\n"
         "  --csv              输出 CSV，供其他程序和脚本使用\n"
         "  --xlsx 文件.xlsx   把名单写成电子表格文件（Excel、LibreOffice Calc 可直接打开）\n"
         "  --help             显示本说明\n"
         "  --version          显示版本\n";
}

std::string contest_usage(program_edition e, const std::string& basic_save_path) {
  const std::string options =
      "  --help     显示本说明\n"
      "  --version  显示版本\n";
  switch (e) {
    case program_edition::basic:
      return "用法：singer_basic [--help | --version]\n"
             "进行歌手比赛：输入选手和十位评委的打分，排出名次，按姓名查询选手。\n"
             "不带参数启动，按菜单中的数字键操作。名单保存在 " +
             basic_save_path +
             "，\n"
             "用 singer_show 查看。\n" +
             options;
    case program_edition::dat:
      return "用法：singer_dat [--help | --version]\n"
             "进行歌手比赛：输入选手和十位评委的打分，排出名次，按姓名查询选手，追加选手。\n"
             "不带参数启动，按菜单中的数字键操作。名单保存在当前文件夹中的 singer.dat，\n"
             "用 singer_show 查看。\n" +
             options;
    case program_edition::txt:
      return "用法：singer_txt [--help | --version]\n"
             "进行歌手比赛：输入选手和十位评委的打分，排出名次，按姓名查询选手，追加选手。\n"
             "不带参数启动，按菜单中的数字键操作。名单保存在当前文件夹中的 singer.txt，\n"
             "用 singer_show 查看。\n" +
             options;
  }
  return "";
}

std::string three_placed(char save) {
  return "1 3 Alice 张三 Bob 001 002 003\n2\n" + repeat("9 ", judge_count) +
         repeat("7 ", judge_count) + repeat("8 ", judge_count) + "\n3\n" + save + "\n";
}

std::string three_records() {
  // Records stay in entry order, not rank order.
  return roster_record(1, "Alice", "001") + roster_record(3, "张三", "002") +
         roster_record(2, "Bob", "003");
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

bool ends_with(const std::string& text, const std::string& end) {
  // The size check comes first because the unsigned subtraction would wrap for a longer `end`.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  // Stepping by one finds overlaps: "aa" counts twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}
