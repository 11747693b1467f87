#include "dialogue/command_loop.h"

#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "texts/texts.h"

namespace {

const char rule[] =
    "*******************************************************************************\n";

}  // namespace

step quit(session&) { return step::quit; }

int command_loop(const edition& e, byte_source& source, byte_sink& sink,
                 file_system& files) {
  roster r{};
  return command_loop(e, r, source, sink, files);
}

int command_loop(const edition& e, roster& r, byte_source& source,
                 byte_sink& sink, file_system& files) {
  output out(sink);
  input in(source, out);
  session s{r, e, in, out, files};

  out.put(text::banner);
  out.put(e.first_menu);
  out.put(e.second_menu);
  out.put("\n");
  out.put(rule);
  for (;;) {
    out.put(e.prompt);
    int key = in.get();
    if (key < 0) break;
    command run = command_for(e, static_cast<char>(key));
    if (run != nullptr && run(s) != step::carry_on) break;
  }
  // Quit and the end of input both end the program normally; a console
  // that could not take the output ends it with status 1.
  return out.flush() ? 0 : 1;
}
