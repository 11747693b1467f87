#include "dialogue/command_loop.h"

#include "characters/white_space.h"
#include "dialogue/commands.h"
#include "dialogue/edition.h"

namespace {

const char rule[] =
    "*******************************************************************************\n";

// Whether the program may end now, by the quit key, the end of input or
// Ctrl+C: at once where nothing is unsaved or nobody can be asked (input
// redirected, output gone); on a terminal, with changes that no save has
// written, only once the operator answers y to the question, typed after
// it. A second Ctrl+C or end of input at the question ends it too.
bool may_end(session& s) {
  if (s.r == s.saved || !s.in.on_terminal() || !s.in.resume()) return true;
  s.in.drop_typed_ahead();  // the answer is what is typed once it is asked
  s.out.put("\n");
  s.out.put(s.texts.quit_unsaved);
  char answer[2];
  std::size_t length = 0;
  for (;;) {
    int byte = s.in.get();
    if (byte < 0) return true;
    if (byte == '\n') break;
    if (is_space_byte(byte)) continue;
    if (length < sizeof answer) answer[length] = static_cast<char>(byte);
    ++length;
  }
  return length == 1 && (answer[0] == 'y' || answer[0] == 'Y');
}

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
  roster saved = r;
  session s{r, e, in, out, out.texts(), files, saved};

  out.put(s.texts.banner);
  out.put(s.texts.*e.first_menu);
  out.put(s.texts.*e.second_menu);
  out.put("\n");
  out.put(rule);
  for (;;) {
    out.put(s.texts.*e.prompt);
    // A key is what one key press sends: the digits in the bytes of a
    // character of four (as of 𠮷, 95 34 B2 35) or of an escape sequence
    // (PageDown's ESC [ 6 ~) are no keys.
    int key = in.get_key();
    step next = step::end_of_input;
    if (key >= 0) {
      command run = command_for(e, static_cast<char>(key));
      if (run == nullptr) continue;
      next = run(s);
    }
    if (next == step::carry_on) continue;
    bool interrupted = in.interrupted();
    if (!may_end(s)) continue;
    if (interrupted || in.interrupted()) {
      // Ctrl+C ends the program as it would where nothing caught it.
      out.flush();
      source.end_interrupted();
      return 130;
    }
    break;
  }
  // Quit and the end of input both end the program normally; a console
  // that could not take the output ends it with status 1.
  return out.flush() ? 0 : 1;
}
