#include "show/show_program.h"

#include "rosterfiles/roster_reader.h"
#include "rosterfiles/utf8_text.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"
#include "show/shown_text.h"
#include "texts/texts.h"

namespace {

const char* const usage = text::show_usage;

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
  run(show_console& console, file_reader& files) : console_(console), files_(files) {}

  int show(const std::vector<std::string>& arguments) {
    request r = read_arguments(arguments);
    if (r.help) return print(usage) ? 0 : fail(text::show_stdout_failed);
    if (!r.wrong_option.empty()) {
      return fail(text::show_unknown_option + printable(r.wrong_option) + "\n" + usage);
    }
    // CSV is for scripts: one roster, nothing around it.
    if (r.csv && r.files.size() > 1) return fail(std::string(text::show_one_file_only) + usage);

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
      if (!show_file(path, result, bytes, r.csv, shown)) return 1;
    } else {
      // Each file under its own heading when there are several; one that
      // cannot be shown is named and the others are shown still.
      bool every_one = true;
      bool several = r.files.size() > 1;
      for (const std::string& path : r.files) {
        std::string bytes;
        read_result result = read_whole_file(files_, path.c_str(), show_file_limit, bytes);
        std::string one;
        if (!show_file(path, result, bytes, r.csv, one)) {
          every_one = false;
          continue;
        }
        if (several) {
          if (!shown.empty()) shown += '\n';
          shown += text::show_heading_before + printable(path) + text::show_heading_after;
        }
        shown += one;
      }
      if (!every_one) {
        if (!shown.empty() && !print(shown)) fail(text::show_stdout_failed);
        return 1;
      }
    }
    if (!print(shown)) return fail(text::show_stdout_failed);
    return 0;
  }

 private:
  // The roster at `path`, read as `result` and `bytes`, as it is shown,
  // appended to `shown`; or, said on standard error, what keeps it from
  // being shown, and false.
  bool show_file(const std::string& path, read_result result, const std::string& bytes, bool csv,
                 std::string& shown) {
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
    shown += csv ? roster_csv(reading.singers, console_.csv_line_end)
                 : roster_table(reading.singers,
                                console_.width != nullptr ? *console_.width : gbk_text_width());
    return true;
  }

  // Control bytes in it escaped, as in the table: a file name cannot
  // steer the terminal either.
  std::string printable(std::string_view argument) {
    return shown_text(console_.printable ? console_.printable(argument) : std::string(argument));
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
};

}  // namespace

int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files) {
  return run(console, files).show(arguments);
}
