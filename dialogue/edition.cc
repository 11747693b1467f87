#include "dialogue/edition.h"

#include "dialogue/commands.h"

namespace {

const char first_menu[] = " 1.输入选手数据 2. 评委打分 3.成绩排序 \n 4.数据查询";
const char appending_menu[] = " 5.追加学生数据 6.写入数据文件\n 7.退出系统";

}  // namespace

command command_for(const edition& e, char key) {
  for (int i = 0; i < e.key_count; ++i) {
    if (e.keys[i].key == key) return e.keys[i].run;
  }
  return nullptr;
}

int roster_extent(const edition& e, const roster& r) {
  return e.appending ? r.n + r.m : r.n;
}

edition basic_edition(const char* save_path) {
  return {"basic",
          first_menu,
          "  5.写入数据文件\n 6.退出系统",
          " 请输入操作名\r",
          {{'1', enter_singers},
           {'2', enter_scores},
           {'3', rank_singers},
           {'4', query_singer},
           {'5', save_roster},
           {'6', quit}},
          6,
          false,
          {15, 2},
          save_kind::roster_file,
          save_path};
}

const edition dat_edition = {"dat",
                             first_menu,
                             appending_menu,
                             " 请输入操作名\r",
                             {{'1', enter_singers},
                              {'2', enter_scores},
                              {'3', rank_singers},
                              {'4', query_singer},
                              {'5', append_singers},
                              {'6', save_roster},
                              {'7', quit}},
                             7,
                             true,
                             {15, 2},
                             save_kind::roster_file,
                             "singer.dat"};

const edition txt_edition = {"txt",
                             first_menu,
                             appending_menu,
                             "请输入操作名\r",
                             {{'1', enter_singers},
                              {'2', enter_scores},
                              {'3', rank_singers},
                              {'4', query_singer},
                              {'5', append_singers},
                              {'6', save_roster},
                              {'7', quit}},
                             7,
                             true,
                             {0, 6},
                             save_kind::roster_report,
                             "singer.txt"};
