// The programs' dialogue as the operator sees it, in UTF-8, for building
// expected transcripts, and the sessions that several tests type.
#ifndef TESTS_TRANSCRIPT_H
#define TESTS_TRANSCRIPT_H

#include <cstddef>
#include <string>

#include "tests/program_paths.h"

// Banner and menu, printed once at start-up.
std::string opening(program_edition e);
// The command prompt.
std::string prompt(program_edition e);

// The entry command's prompts (key 1): the count, the names, the ids, and
// all three as they are printed when a field is entered in one go.
inline constexpr char count_prompt[] = "请输入选手的个数（少于100）";
inline constexpr char names_prompt[] = "请输入选手的姓名\n ";
inline constexpr char ids_prompt[] = "请输入选手编号\n";
inline const std::string entry = std::string(count_prompt) + names_prompt + ids_prompt;

// The append command's prompts (key 5): the count, then the names, ids and
// scores, and all of them as they are printed when a batch is appended in
// one go.
inline constexpr char append_count_prompt[] = "请输入追加的选手的个数\n ";
inline constexpr char append_prompts[] =
    "请输入追加的选手姓名\n请输入追加的选手编号\n请输入追加的选手分数\n";
inline const std::string appending = std::string(append_count_prompt) + append_prompts;

// The query command's prompt (key 4).
inline constexpr char query_prompt[] = "请输入你要查询的选手的姓名\n";

// The prompt of judge `judge` for one singer, after a line feed for the
// first judge; and the ten judges' prompts, with no answers between them.
std::string judge(int judge, int singer);
std::string judges(int singer);

// What the scoring and rank commands print after each part.
inline constexpr char separator[] = "\n\n\n";

// The message for a refused answer that is not an integer.
inline constexpr char not_an_integer[] = "输入无效，请输入整数\n";

// The message a successful save prints.
inline constexpr char saved[] = " 保存成功\n\n\n";

// singer_show's usage, as --help prints it.
std::string show_usage();

// A contest program's usage, as --help prints it. singer_basic's usage
// names the file it saves, `basic_save_path`.
std::string contest_usage(program_edition e, const std::string& basic_save_path = "/singer.dat");

// A session in which three singers are entered, scored to places 1, 3 and
// 2, ranked and saved with key `save`; and the records that save writes.
std::string three_placed(char save);
std::string three_records();

// Returns `text` repeated `times` times.
std::string repeat(const std::string& text, int times);

// Whether `text` ends with `end`.
bool ends_with(const std::string& text, const std::string& end);

// How many times `part` occurs in `text`, counting overlapping ones.
std::size_t count(const std::string& text, const std::string& part);

#endif  // TESTS_TRANSCRIPT_H
