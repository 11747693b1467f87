#include "show/show_program.h"

#include <utility>

#include "characters/shown_text.h"
#include "characters/utf8_text.h"
#include "files/read_whole_file.h"
#include "rosterfiles/roster_reader.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"
#include "show/xlsx_save.h"
#include "texts/texts.h"

namespace {

const char* const usage = text::show_usage;

const char program_name[] = "singer_show: ";

// The first of --help and --version given, which wins over anything
// else.
enum class asked { roster, help, version };

struct request {
  bool csv = false;
  asked what = asked::roster;
  bool xlsx = false;      // --xlsx, followed by the file to write
  std::string xlsx_file;  // empty if none followed
  std::vector<std::string> files;
  std::string wrong_option;
};

request read_arguments(const std::vector<std::string>& arguments) {
  request r;
  bool options_end = false;
  bool xlsx_next = false;
  for (const std::string& a : arguments) {
    if (xlsx_next) {
      r.xlsx_file = a;
      xlsx_next = false;
      continue;
    }
    if (options_end || a.size() < 2 || a[0] != '-') {
      r.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "--csv") {
      r.csv = true;
    } else if (a == "--xlsx") {
      r.xlsx = true;
      xlsx_next = true;
    } else if (a == "--help" || a == "--version") {
      if (r.what == asked::roster) r.what = a == "--help" ? asked::help : asked::version;
    } else if (r.wrong_option.empty()) {
      r.wrong_option = a;
    }
  }
  return r;
}

// A spreadsheet file's name ends in .xlsx (in any case), so that a slip
// such as "--xlsx singer.dat" cannot replace a roster.
bool xlsx_name(const std::string& path) {
  static const char suffix[] = ".xlsx";
  constexpr std::size_t length = sizeof suffix - 1;
  if (path.size() <= length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = path[path.size() - length + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string number(std::size_t value) { return std::to_string(value); }

// What is wrong with a damaged file, after "文件 X 已损坏：".
std::string fault_text(const roster_reading& reading) {
  std::string where = reading.format == roster_format::binary_file
                          ? text::show_record_before + number(reading.at) + text::show_record_after
                          : text::show_line_before + number(reading.at) + text::show_line_after;
  std::string place = std::to_string(reading.value);
  switch (reading.fault) {
    case roster_fault::size_not_whole_records:
      return text::show_size_before + place + text::show_size_after;
    case roster_fault::name_without_nul:
      return where + text::show_name_unended;
    case roster_fault::id_without_nul:
      return where + text::show_id_unended;
    case roster_fault::name_with_space:
      return where + text::show_name_spaced;
    case roster_fault::id_with_space:
      return where + text::show_id_spaced;
    case roster_fault::line_unended:
      return where + text::show_line_unended;
    case roster_fault::line_not_utf8:
      return where + text::show_not_utf8;
    case roster_fault::line_unconvertible:
      return where + text::show_unconvertible;
    case roster_fault::line_misshapen:
      return where + text::show_misshapen;
    case roster_fault::name_too_long:
      return where + text::show_name_too_long;
    case roster_fault::id_too_long:
      return where + text::show_id_too_long;
    case roster_fault::place_negative:
      return where + text::show_place_before + place + text::show_place_negative;
    case roster_fault::place_beyond_roster:
      return where + text::show_place_before + place + text::show_place_too_high;
    case roster_fault::none:
      break;
  }
  return {};
}

class run {
 public:
  run(show_console& console, file_reader& files, xlsx_saver* xlsx)
      : console_(console), files_(files), xlsx_(xlsx) {}

  int show(const std::vector<std::string>& arguments) {
    request r = read_arguments(arguments);
    if (r.what == asked::help) return print(usage) ? 0 : fail(text::stdout_failed);
    if (r.what == asked::version) {
      std::string line = std::string("singer_show (singer) ") + console_.version + "\n";
      return print(line) ? 0 : fail(text::stdout_failed);
    }
    if (!r.wrong_option.empty()) {
      return fail(text::unknown_option + printable(r.wrong_option) + "\n" + usage);
    }
    if (r.xlsx) {
      if (r.xlsx_file.empty()) return fail(std::string(text::show_xlsx_needs_file) + usage);
      if (r.csv) return fail(std::string(text::show_csv_and_xlsx) + usage);
      if (!xlsx_name(r.xlsx_file)) {
        return fail(text::show_xlsx_name_before + printable(r.xlsx_file) +
                    text::show_xlsx_name_after);
      }
    }
    // CSV is for scripts and a spreadsheet file holds one roster: one file,
    // nothing around it.
    if ((r.csv || r.xlsx) && r.files.size() > 1) {
      return fail(std::string(text::show_one_file_only) + usage);
    }

    std::string shown;
    if (r.files.empty()) {
      std::string path = "singer.dat";
      std::string bytes;
      read_result result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
      if (result == read_result::missing) {
        path = "singer.txt";
        result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
        if (result == read_result::missing) {
          return fail(text::show_no_file_here);
        }
      }
      std::vector<singer> singers;
      if (!roster_of(path, result, bytes, singers)) return 1;
      if (r.xlsx) return save_xlsx(singers, path, r.xlsx_file);
      shown = shown_roster(singers, r.csv);
    } else {
      // Each file under its own heading when there are several; one that
      // cannot be shown is named and the others are shown still.
      bool every_one = true;
      bool several = r.files.size() > 1;
      for (const std::string& path : r.files) {
        std::string bytes;
        read_result result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
        std::vector<singer> singers;
        if (!roster_of(path, result, bytes, singers)) {
          every_one = false;
          continue;
        }
        if (r.xlsx) return save_xlsx(singers, path, r.xlsx_file);  // the one file
        if (several) {
          if (!shown.empty()) shown += '\n';
          shown += text::show_heading_before + printable(path) + text::show_heading_after;
        }
        shown += shown_roster(singers, r.csv);
      }
      if (!every_one) {
        if (!shown.empty() && !print(shown)) fail(text::stdout_failed);
        return 1;
      }
    }
    if (!print(shown)) return fail(text::stdout_failed);
    return 0;
  }

 private:
  // The roster at `path`, read as `result` and `bytes`, in `singers`; or,
  // said on standard error, what keeps it from being shown, and false.
  bool roster_of(const std::string& path, read_result result, const std::string& bytes,
                 std::vector<singer>& singers) {
    std::string name = printable(path);
    switch (result) {
      case read_result::read:
        break;
      case read_result::missing:
        return say(text::show_file + name + text::show_missing);
      case read_result::cannot_open:
        return say(text::show_cannot_open + name + "\n");
      case read_result::cannot_read:
        return say(text::show_read_before + name + text::show_read_failed);
      case read_result::too_large:
        return say(text::show_file + name + text::show_too_big_before + number(show_file_limit) +
                   text::show_too_big_after);
    }
    roster_reading reading = read_roster(bytes, native_utf8_converter());
    if (reading.fault != roster_fault::none) {
      return say(text::show_file + name + text::show_damaged + fault_text(reading) + "\n");
    }
    singers = std::move(reading.singers);
    return true;
  }

  std::string shown_roster(const std::vector<singer>& singers, bool csv) {
    return csv ? roster_csv(singers, console_.csv_line_end)
               : roster_table(singers,
                              console_.width != nullptr ? *console_.width : gbk_text_width());
  }

  // Control bytes in it escaped, as in the table: a file name cannot
  // steer the terminal either.
  std::string printable(std::string_view argument) {
    return shown_text(console_.printable ? console_.printable(argument) : std::string(argument));
  }

  // The spreadsheet file written, its pages titled with the roster's
  // name as the headings print it, or why not.
  int save_xlsx(const std::vector<singer>& singers, const std::string& roster,
                const std::string& path) {
    xlsx_result result = xlsx_ != nullptr ? xlsx_->save(singers, printable(roster), path.c_str())
                                          : xlsx_result::not_made;
    std::string name = text::show_xlsx_before + printable(path);
    std::string why;
    switch (result) {
      case xlsx_result::saved_previous_in_the_way:
        why = text::previous_in_the_way;
        break;
      case xlsx_result::saved_previous_busy:
        why = text::previous_busy;
        break;
      case xlsx_result::saved_previous_name_too_long:
        why = text::previous_name_too_long;
        break;
      case xlsx_result::saved_previous_not_made:
        why = text::previous_not_made;
        break;
      default:
        break;
    }
    switch (result) {
      case xlsx_result::saved:
      case xlsx_result::saved_previous_in_the_way:
      case xlsx_result::saved_previous_busy:
      case xlsx_result::saved_previous_name_too_long:
      case xlsx_result::saved_previous_not_made: {
        std::string said = text::show_xlsx_saved + printable(path) + "\n";
        if (!why.empty()) said += text::previous_not_kept + why;
        if (!print(said)) return fail(text::stdout_failed);
        return 0;
      }
      case xlsx_result::busy:
        return fail(name + text::show_xlsx_busy);
      case xlsx_result::no_temporary_folder:
        return fail(name + text::show_xlsx_no_folder);
      case xlsx_result::not_converted:
        return fail(name + text::show_xlsx_not_converted);
      case xlsx_result::not_made:
        return fail(name + text::show_xlsx_not_made);
      case xlsx_result::cannot_open:
        return fail(name + text::show_xlsx_cannot_open);
      case xlsx_result::write_failed:
        return fail(name + text::show_xlsx_write_failed);
      case xlsx_result::in_place_failed:
        return fail(name + text::show_xlsx_in_place_failed);
    }
    return fail(name + text::show_xlsx_write_failed);
  }

  bool print(const std::string& text) { return console_.out.write(text.data(), text.size()); }

  int fail(const std::string& message) {
    std::string line = program_name + message;
    console_.errors.write(line.data(), line.size());
    return 1;
  }

  // The same, for a file that is not shown.
  bool say(const std::string& message) {
    fail(message);
    return false;
  }

  show_console& console_;
  file_reader& files_;
  xlsx_saver* xlsx_;
};

}  // namespace

int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files, xlsx_saver* xlsx) {
  return run(console, files, xlsx).show(arguments);
}
