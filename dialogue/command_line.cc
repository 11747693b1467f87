#include "dialogue/command_line.h"

#include "characters/shown_text.h"
#include "texts/texts.h"

namespace {

enum class asked { contest, help, version };

struct reading {
  asked what = asked::contest;  // the first of --help and --version given
  bool wrong = false;           // an argument that is neither was given
  std::string first_wrong;
  bool wrong_is_option = false;  // it starts with '-' and comes before any "--"
};

reading read_arguments(const std::vector<std::string>& arguments) {
  reading r;
  bool options_end = false;
  for (const std::string& a : arguments) {
    if (!options_end && a == "--") {
      options_end = true;
    } else if (!options_end && (a == "--help" || a == "--version")) {
      if (r.what == asked::contest) r.what = a == "--help" ? asked::help : asked::version;
    } else if (!r.wrong) {
      r.wrong = true;
      r.first_wrong = a;
      r.wrong_is_option = !options_end && a.size() >= 2 && a[0] == '-';
    }
  }
  return r;
}

// Escapes control bytes, as singer_show does when it shows an argument, so
// that the command line cannot steer the terminal.
std::string printable(const command_line_console& console, std::string_view argument) {
  return shown_text(console.printable ? console.printable(argument) : std::string(argument));
}

// A file named without a folder is saved in the current folder.
bool in_current_folder(std::string_view path) {
  return path.find_first_of("/\\") == std::string_view::npos;
}

std::string usage(const edition& e, const program_name& program,
                  const command_line_console& console) {
  std::string text = text::usage_before;
  text += program.name;
  text += " [--help | --version]\n";
  text += text::contest_does;
  if (e.appending) text += text::contest_appends;
  text += text::contest_runs;
  text += in_current_folder(e.save_path) ? text::contest_saves_here : text::contest_saves_at;
  text += printable(console, e.save_path);
  text += text::contest_usage_after;
  return text;
}

}  // namespace

std::optional<int> answer_command_line(const edition& e, const program_name& program,
                                       const std::vector<std::string>& arguments,
                                       command_line_console& console) {
  reading r = read_arguments(arguments);
  std::string said;
  if (r.what == asked::help) {
    said = usage(e, program, console);
  } else if (r.what == asked::version) {
    said = std::string(program.name) + " (singer) " + program.version + "\n";
  } else if (r.wrong) {
    std::string message =
        std::string(program.name) + ": " +
        (r.wrong_is_option ? text::unknown_option : text::contest_extra_argument) +
        printable(console, r.first_wrong) + "\n" + usage(e, program, console);
    console.errors.write(message.data(), message.size());
    return 2;
  } else {
    return std::nullopt;
  }
  if (console.out.write(said.data(), said.size())) return 0;
  std::string message = std::string(program.name) + ": " + text::stdout_failed;
  console.errors.write(message.data(), message.size());
  return 1;
}
