#include "show/show_program.h"

#include "rosterfiles/roster_reader.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"

namespace {

const char usage[] =
    "用法：singer_show [--csv] [文件]\n"
    "按名次显示比赛程序保存的选手名单（singer.dat 或 singer.txt）。\n"
    "不给文件时，读取当前文件夹中的 singer.dat，没有则读取 singer.txt。\n"
    "  --csv   输出 CSV，可保存为 .csv 文件，用电子表格打开\n"
    "  --help  显示本说明\n";

const char program_name[] = "singer_show: ";

struct request {
  bool csv = false;
  bool help = false;
  std::vector<std::string> files;
  std::string wrong_option;
};

request read_arguments(const std::vector<std::string>& arguments) {
  request r;
  bool options_end = false;
  for (const std::string& a : arguments) {
    if (options_end || a.size() < 2 || a[0] != '-') {
      r.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "--csv") {
      r.csv = true;
    } else if (a == "--help") {
      r.help = true;
    } else if (r.wrong_option.empty()) {
      r.wrong_option = a;
    }
  }
  return r;
}

std::string number(std::size_t value) { return std::to_string(value); }

// What is wrong with a damaged file, after "文件 X 已损坏：".
std::string fault_text(const roster_reading& reading) {
  std::string where = reading.format == roster_format::binary_file
                          ? "第 " + number(reading.at) + " 条记录"
                          : "第 " + number(reading.at) + " 行";
  std::string place = std::to_string(reading.value);
  switch (reading.fault) {
    case roster_fault::size_not_whole_records:
      return "长度为 " + place + " 字节，不是 36 字节记录的整数倍（文本名单应以“姓名:”开头）";
    case roster_fault::name_without_nul:
      return where + "的姓名字段中没有结束符 NUL";
    case roster_fault::id_without_nul:
      return where + "的编号字段中没有结束符 NUL";
    case roster_fault::name_with_space:
      return where + "的姓名含有空白字符";
    case roster_fault::id_with_space:
      return where + "的编号含有空白字符";
    case roster_fault::line_without_crlf:
      return where + "没有以 CR LF 结束";
    case roster_fault::line_misshapen:
      return where + "不是“姓名:<姓名> 编号:<编号> 名次:<名次>”的格式";
    case roster_fault::name_too_long:
      return where + "的姓名超过 19 个字节";
    case roster_fault::id_too_long:
      return where + "的编号超过 11 个字节";
    case roster_fault::place_negative:
      return where + "的名次 " + place + " 是负数";
    case roster_fault::place_beyond_count:
      return where + "的名次 " + place + " 大于文件中的选手人数";
    case roster_fault::none:
      break;
  }
  return {};
}

class run {
 public:
  run(show_console& console, file_reader& files) : console_(console), files_(files) {}

  int show(const std::vector<std::string>& arguments) {
    request r = read_arguments(arguments);
    if (r.help) return print(usage) ? 0 : 1;
    if (!r.wrong_option.empty()) {
      return fail("未知的选项 " + printable(r.wrong_option) + "\n" + usage);
    }
    if (r.files.size() > 1) return fail(std::string("只能读取一个文件\n") + usage);

    std::string path;
    std::string bytes;
    read_result result;
    if (r.files.empty()) {
      path = "singer.dat";
      result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
      if (result == read_result::missing) {
        path = "singer.txt";
        result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
        if (result == read_result::missing) {
          return fail("当前文件夹中没有 singer.dat，也没有 singer.txt\n");
        }
      }
    } else {
      path = r.files.front();
      result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
    }

    std::string name = printable(path);
    switch (result) {
      case read_result::read:
        break;
      case read_result::missing:
        return fail("文件 " + name + " 不存在\n");
      case read_result::cannot_open:
        return fail("不能打开文件 " + name + "\n");
      case read_result::cannot_read:
        return fail("读取文件 " + name + " 失败\n");
      case read_result::too_large:
        return fail("文件 " + name + " 太大（超过 " + number(show_file_limit) +
                    " 字节），不是保存的选手名单\n");
    }
    roster_reading reading = read_roster(bytes);
    if (reading.fault != roster_fault::none) {
      return fail("文件 " + name + " 已损坏：" + fault_text(reading) + "\n");
    }
    std::string shown = r.csv ? roster_csv(reading.singers, console_.csv_line_end)
                              : roster_table(reading.singers);
    if (!print(shown)) return fail("写入标准输出失败\n");
    return 0;
  }

 private:
  std::string printable(std::string_view argument) {
    return console_.printable ? console_.printable(argument) : std::string(argument);
  }

  bool print(const std::string& text) { return console_.out.write(text.data(), text.size()); }

  int fail(const std::string& message) {
    std::string line = program_name + message;
    console_.errors.write(line.data(), line.size());
    return 1;
  }

  show_console& console_;
  file_reader& files_;
};

}  // namespace

int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files) {
  return run(console, files).show(arguments);
}
