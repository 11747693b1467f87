#include "dialogue/edition.h"

#include "texts/texts.h"

namespace {

const command_key basic_keys[] = {
    {'1', enter_singers}, {'2', enter_scores}, {'3', rank_singers},
    {'4', query_singer},  {'5', save_roster},  {'6', quit},
};

// The dat and txt editions bind the same keys.
const command_key appending_keys[] = {
    {'1', enter_singers},  {'2', enter_scores}, {'3', rank_singers}, {'4', query_singer},
    {'5', append_singers}, {'6', save_roster},  {'7', quit},
};

}  // namespace

command command_for(const edition& e, char key) {
  // In basic '7' is unbound: the nullptr makes command_loop prompt again.
  for (const command_key& k : e.keys) {
    if (k.key == key) return k.run;
  }
  return nullptr;
}

// With n = 3 and m = 2 this is 5 where singers can be appended, else 3.
int roster_extent(const edition& e, const roster& r) { return e.appending ? r.n + r.m : r.n; }

// Keeps the pointer, not a copy, so the path must outlive the edition.
edition basic_edition(const char* save_path) {
  return {
      .identifier = "basic",
      .first_menu = &text_table::first_menu,
      .second_menu = &text_table::basic_second_menu,
      .prompt = &text_table::command_prompt,
      .keys = basic_keys,
      .appending = false,
      .query_score = {.width = 15, .decimals = 2},
      .save = save_kind::roster_file,
      .save_path = save_path,
  };
}

const edition dat_edition = {
    .identifier = "dat",
    .first_menu = &text_table::first_menu,
    .second_menu = &text_table::appending_second_menu,
    .prompt = &text_table::command_prompt,
    .keys = appending_keys,
    .appending = true,
    .query_score = {.width = 15, .decimals = 2},
    .save = save_kind::roster_file,
    .save_path = "singer.dat",
};

const edition txt_edition = {
    .identifier = "txt",
    .first_menu = &text_table::first_menu,
    .second_menu = &text_table::appending_second_menu,
    .prompt = &text_table::txt_command_prompt,
    .keys = appending_keys,
    .appending = true,
    .query_score = {.width = 0, .decimals = 6},
    .save = save_kind::roster_report,
    .save_path = "singer.txt",
};
