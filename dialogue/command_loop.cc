#include "dialogue/command_loop.h"

#include "dialogue/commands.h"
#include "dialogue/edition.h"

namespace {

const char rule[] =
    "*******************************************************************************\n";

}  // namespace

int command_loop(const edition& e, byte_source& source, byte_sink& sink, file_system& files,
                 const terminal_encoding& encoding) {
  roster r{};
  return command_loop(e, r, source, sink, files, encoding);
}

int command_loop(const edition& e, roster& r, byte_source& source, byte_sink& sink,
                 file_system& files, const terminal_encoding& encoding) {
  output out(sink, encoding);
  input in(source, out);
  session s{r, e, in, out, out.texts(), files};

  out.put(s.texts.banner);
  out.put(s.texts.*e.first_menu);
  out.put(s.texts.*e.second_menu);
  out.put("\n");
  out.put(rule);
  for (;;) {
    out.put(s.texts.*e.prompt);
    // A key is one character: the digits in the bytes of a character of
    // four (as of 𠮷, 95 34 B2 35) are no keys.
    int key = in.get_character();
    if (key < 0) break;
    command run = command_for(e, static_cast<char>(key));
    if (run != nullptr && run(s) != step::carry_on) break;
  }
  // Quit and the end of input both end the program normally; a console
  // that could not take the output ends it with status 1.
  return out.flush() ? 0 : 1;
}
