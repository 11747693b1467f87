#include "tests/transcript.h"

std::string opening(program_edition e) {
  std::string text =
      "***************************歌手比赛管理系统************************************\n"
      " G**********************G \n"
      "***********************************G*******************************************\n"
      " 1.输入选手数据 2. 评委打分 3.成绩排序 \n 4.数据查询";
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

std::string judges(int singer) {
  std::string text = "\n";
  for (int judge = 1; judge <= 10; ++judge) {
    text += "请输入评委" + std::to_string(judge) + "对歌手" +
            std::to_string(singer) + "的打分";
  }
  return text;
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}
