// The three editions of the program. An edition is fixed when a program is
// built. It sets the menu, the prompt, the command keys, whether singers
// can be appended, how a query prints the score, and what the save command
// writes and where.
#ifndef DIALOGUE_EDITION_H
#define DIALOGUE_EDITION_H

#include <span>
#include <string_view>

#include "contest/roster.h"
#include "dialogue/commands.h"
#include "texts/texts.h"

struct command_key {
  char key;
  command run;
};

enum class save_kind { roster_file, roster_report };

// How a query prints the score: "这位选手的分数是%15.2f\n" uses width 15 and
// 2 decimals, and "这位选手的分数是%f\n" uses no width and 6 decimals.
struct score_format {
  int width;
  int decimals;
};

struct edition {
  const char* identifier;
  // Texts from the table, in whichever encoding the terminal takes.
  std::string_view text_table::*first_menu;   // printed as is
  std::string_view text_table::*second_menu;  // printed followed by a line feed
  std::string_view text_table::*prompt;
  std::span<const command_key> keys;
  bool appending;
  score_format query_score;
  save_kind save;
  const char* save_path;
};

// Returns the command bound to `key`, or nullptr if there is none.
command command_for(const edition& e, char key);

// The slots that ranking, listing, query and save go through: 1..n, or
// 1..n+m in the editions that append.
int roster_extent(const edition& e, const roster& r);

// basic saves its roster file at `save_path`, which its program chooses.
edition basic_edition(const char* save_path);
extern const edition dat_edition;
extern const edition txt_edition;

#endif  // DIALOGUE_EDITION_H
