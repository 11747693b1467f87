#include "dialogue/command_loop.h"

#include "characters/white_space.h"
#include "dialogue/commands.h"
#include "dialogue/edition.h"

namespace {

const char rule[] =
    "*******************************************************************************\n";

// Whether the program may end now, through the quit key, the end of input
// or Ctrl+C. It may end at once when nothing is unsaved or nobody can be
// asked (input is redirected, or output is gone). On a terminal with
// changes that no save has written, it may end only once the operator
// answers y to the question, typed after the question is shown. A second
// Ctrl+C or the end of input at the question also ends it.
bool may_end(session& s) {
  if (s.r == s.saved || !s.in.on_terminal() || !s.in.resume()) return true;
  s.in.drop_typed_ahead();  // only what is typed after the question counts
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
    // A key is what one key press sends. Digits inside the bytes of a
    // four-byte character (such as 𠮷, 95 34 B2 35) or of an escape
    // sequence (such as PageDown's ESC [ 6 ~) are not keys.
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
      // Ctrl+C ends the program the way it would if nothing caught it.
      out.flush();
      source.end_interrupted();
      return 130;
    }
    break;
  }
  // Quitting and the end of input both end the program normally. If the
  // console could not take the output, the program ends with status 1.
  return out.flush() ? 0 : 1;
}
