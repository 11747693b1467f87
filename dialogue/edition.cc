#include "dialogue/edition.h"

namespace {

const char first_menu[] = " 1.输入选手数据 2. 评委打分 3.成绩排序 \n 4.数据查询";
const char appending_menu[] = " 5.追加学生数据 6.写入数据文件\n 7.退出系统";

const command_key basic_keys[] = {
    {'1', enter_singers}, {'2', enter_scores}, {'3', rank_singers},
    {'4', query_singer},  {'5', save_roster},  {'6', quit},
};

// dat and txt bind the same keys.
const command_key appending_keys[] = {
    {'1', enter_singers},  {'2', enter_scores}, {'3', rank_singers}, {'4', query_singer},
    {'5', append_singers}, {'6', save_roster},  {'7', quit},
};

}  // namespace

command command_for(const edition& e, char key) {
  for (const command_key& k : e.keys) {
    if (k.key == key) return k.run;
  }
  return nullptr;
}

int roster_extent(const edition& e, const roster& r) {
  return e.appending ? r.n + r.m : r.n;
}

edition basic_edition(const char* save_path) {
  return {
      .identifier = "basic",
      .first_menu = first_menu,
      .second_menu = "  5.写入数据文件\n 6.退出系统",
      .prompt = " 请输入操作名\r",
      .keys = basic_keys,
      .appending = false,
      .query_score = {.width = 15, .decimals = 2},
      .save = save_kind::roster_file,
      .save_path = save_path,
  };
}

const edition dat_edition = {
    .identifier = "dat",
    .first_menu = first_menu,
    .second_menu = appending_menu,
    .prompt = " 请输入操作名\r",
    .keys = appending_keys,
    .appending = true,
    .query_score = {.width = 15, .decimals = 2},
    .save = save_kind::roster_file,
    .save_path = "singer.dat",
};

const edition txt_edition = {
    .identifier = "txt",
    .first_menu = first_menu,
    .second_menu = appending_menu,
    .prompt = "请输入操作名\r",
    .keys = appending_keys,
    .appending = true,
    .query_score = {.width = 0, .decimals = 6},
    .save = save_kind::roster_report,
    .save_path = "singer.txt",
};
