#include "show/show_program.h"

#include <utility>

#include "characters/shown_text.h"
#include "characters/utf8_text.h"
#include "files/file_reader.h"
#include "files/read_whole_file.h"
#include "rosterfiles/roster_reader.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"
#include "texts/texts.h"

namespace {

const char* const usage = text::show_usage;

const char program_name[] = "singer_show: ";

// Which of --help and --version was given first. It wins over anything
// else.
enum class asked { roster, help, version };

// What a roster is shown as: a table on standard output, CSV on standard
// output, or a file in a format of its own, written where the command line
// names it.
enum class output { table, csv, xlsx };

// The outputs other than the table, each with its option. Those that
// write a file take the file's name after the option.
struct output_option {
  output kind;
  const char* option;
  bool takes_file;
};
constexpr output_option output_options[] = {
    {output::csv, "--csv", false},
    {output::xlsx, "--xlsx", true},
};

struct request {
  asked what = asked::roster;
  output shown_as = output::table;
  bool outputs_clash = false;  // two outputs other than the table were asked for
  bool writes_file = false;    // an output that writes a file was asked for
  std::string output_file;     // the file it writes, empty if none followed
  std::vector<std::string> files;
  std::string wrong_option;
};

request read_arguments(const std::vector<std::string>& arguments) {
  request r;
  bool options_end = false;
  bool file_next = false;
  for (const std::string& a : arguments) {
    if (file_next) {
      r.output_file = a;
      file_next = false;
      continue;
    }
    const output_option* chosen = nullptr;
    for (const output_option& o : output_options) {
      if (a == o.option) chosen = &o;
    }
    if (options_end || a.size() < 2 || a[0] != '-') {
      r.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (chosen != nullptr) {
      if (r.shown_as != output::table && r.shown_as != chosen->kind) r.outputs_clash = true;
      r.shown_as = chosen->kind;
      file_next = chosen->takes_file;
      r.writes_file = r.writes_file || chosen->takes_file;
    } else if (a == "--help" || a == "--version") {
      if (r.what == asked::roster) r.what = a == "--help" ? asked::help : asked::version;
    } else if (r.wrong_option.empty()) {
      r.wrong_option = a;
    }
  }
  return r;
}

// A spreadsheet file's name must end in .xlsx (in any letter case), so that
// a slip such as "--xlsx singer.dat" cannot replace a roster.
bool xlsx_name(const std::string& path) {
  static const char suffix[] = ".xlsx";
  constexpr std::size_t length = sizeof suffix - 1;
  // Something must stand before the suffix: .xlsx alone has 5 characters and is refused.
  if (path.size() <= length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    // For a.xlsx, 6 characters long, i = 0 looks at index 1, the dot. Only A to Z are folded,
    // whatever the locale.
    char c = path[path.size() - length + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string number(std::size_t value) { return std::to_string(value); }

// Says what is wrong with a damaged file, after "文件 X 已损坏：".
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
    // There is no default label, so compilers can warn of a fault added without its text.
    // roster_of does not call this for none.
    case roster_fault::none:
      break;
  }
  return {};
}

class run {
 public:
  run(show_console& console, file_reader& files, results_file_saver* xlsx)
      : console_(console), files_(files), xlsx_(xlsx) {}

  int show(const std::vector<std::string>& arguments) {
    request r = read_arguments(arguments);
    if (r.what == asked::help) return print(usage) ? 0 : fail(text::stdout_failed);
    if (r.what == asked::version) return print(version_line()) ? 0 : fail(text::stdout_failed);
    if (std::string wrong = refusal(r); !wrong.empty()) return fail(wrong);
    if (r.files.empty()) return show_the_one_here(r);
    return show_each(r);
  }

 private:
  std::string version_line() const {
    return std::string("singer_show (singer) ") + console_.version + "\n";
  }

  // Says what is wrong with the command line, or returns nothing.
  std::string refusal(const request& r) {
    if (!r.wrong_option.empty()) {
      return text::unknown_option + printable(r.wrong_option) + "\n" + usage;
    }
    if (r.writes_file) {
      if (r.output_file.empty()) return std::string(text::show_xlsx_needs_file) + usage;
      if (r.outputs_clash) return std::string(text::show_csv_and_xlsx) + usage;
      if (!xlsx_name(r.output_file)) {
        return text::show_xlsx_name_before + printable(r.output_file) + text::show_xlsx_name_after;
      }
    }
    // CSV is for scripts, and a results file holds one roster, so each
    // takes one file with nothing around it.
    if (r.shown_as != output::table && r.files.size() > 1) {
      return std::string(text::show_one_file_only) + usage;
    }
    return {};
  }

  // With no file named, use singer.dat in the current folder, or else
  // singer.txt.
  int show_the_one_here(const request& r) {
    std::string path = "singer.dat";
    std::string bytes;
    read_result result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
    if (result == read_result::missing) {
      path = "singer.txt";
      result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
      if (result == read_result::missing) return fail(text::show_no_file_here);
    }
    std::vector<singer> singers;
    if (!roster_of(path, result, bytes, singers)) return 1;
    if (r.writes_file) return save_xlsx(singers, path, r.output_file);
    return print(shown_roster(singers, r.shown_as)) ? 0 : fail(text::stdout_failed);
  }

  // Show each file named, under its own heading when there are several. A
  // file that cannot be shown is named, and the others are still shown.
  int show_each(const request& r) {
    std::string shown;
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
      if (r.writes_file) return save_xlsx(singers, path, r.output_file);  // the one file
      if (several) {
        if (!shown.empty()) shown += '\n';
        shown += text::show_heading_before + printable(path) + text::show_heading_after;
      }
      shown += shown_roster(singers, r.shown_as);
    }
    if (!every_one) {
      if (!shown.empty() && !print(shown)) fail(text::stdout_failed);
      return 1;
    }
    return print(shown) ? 0 : fail(text::stdout_failed);
  }

  // Puts the roster at `path`, read as `result` and `bytes`, in `singers`.
  // Otherwise says on standard error what keeps it from being shown, and
  // returns false.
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
    // The caller's list is set only after the fault check, so on a fault it stays as it was.
    singers = std::move(reading.singers);
    return true;
  }

  std::string shown_roster(const std::vector<singer>& singers, output shown_as) {
    return shown_as == output::csv ? roster_csv(singers, console_.csv_line_end)
               : roster_table(singers,
                              console_.width != nullptr ? *console_.width : gbk_text_width());
  }

  // Escapes control bytes in the argument, as in the table, so that a file
  // name cannot steer the terminal either.
  std::string printable(std::string_view argument) {
    // The conversion comes first and is optional; shown_text then escapes its result, or the
    // argument as it stands if there is no conversion.
    return shown_text(console_.printable ? console_.printable(argument) : std::string(argument));
  }

  // Writes the spreadsheet file, with its pages titled with the roster's
  // name as the headings print it, or says why it could not.
  int save_xlsx(const std::vector<singer>& singers, const std::string& roster,
                const std::string& path) {
    results_file_result result = xlsx_ != nullptr ? xlsx_->save(singers, printable(roster), path.c_str())
                                          : results_file_result::not_made;
    std::string name = text::show_xlsx_before + printable(path);
    std::string why;
    switch (result) {
      case results_file_result::saved_previous_in_the_way:
        why = text::previous_in_the_way;
        break;
      case results_file_result::saved_previous_busy:
        why = text::previous_busy;
        break;
      case results_file_result::saved_previous_name_too_long:
        why = text::previous_name_too_long;
        break;
      case results_file_result::saved_previous_not_made:
        why = text::previous_not_made;
        break;
      default:
        break;
    }
    switch (result) {
      case results_file_result::saved:
      case results_file_result::saved_previous_in_the_way:
      case results_file_result::saved_previous_busy:
      case results_file_result::saved_previous_name_too_long:
      case results_file_result::saved_previous_not_made: {
        std::string said = text::show_xlsx_saved + printable(path) + "\n";
        if (!why.empty()) said += text::previous_not_kept + why;
        if (!print(said)) return fail(text::stdout_failed);
        return 0;
      }
      case results_file_result::busy:
        return fail(name + text::show_xlsx_busy);
      case results_file_result::no_temporary_folder:
        return fail(name + text::show_xlsx_no_folder);
      case results_file_result::not_converted:
        return fail(name + text::show_xlsx_not_converted);
      case results_file_result::not_made:
        return fail(name + text::show_xlsx_not_made);
      case results_file_result::cannot_open:
        return fail(name + text::show_xlsx_cannot_open);
      case results_file_result::write_failed:
        return fail(name + text::show_xlsx_write_failed);
      case results_file_result::in_place_failed:
        return fail(name + text::show_xlsx_in_place_failed);
    }
    return fail(name + text::show_xlsx_write_failed);
  }

  bool print(const std::string& text) { return console_.out.write(text.data(), text.size()); }

  int fail(const std::string& message) {
    std::string line = program_name + message;
    // The result of this write is ignored: the status 1 still tells of the failure when standard
    // error cannot be written.
    console_.errors.write(line.data(), line.size());
    return 1;
  }

  // Does the same as fail, for a file that is not shown, and returns false.
  bool say(const std::string& message) {
    fail(message);
    return false;
  }

  show_console& console_;
  file_reader& files_;
  results_file_saver* xlsx_;
};

}  // namespace

int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files, results_file_saver* xlsx) {
  return run(console, files, xlsx).show(arguments);
}
