#include "tests/run_program.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/child_process.h"
#include "tests/gbk.h"

namespace {

using steady = std::chrono::steady_clock;

// Collects what a child prints on one descriptor. When `keep` is set, only
// the tail is kept.
struct collector {
  int fd = -1;
  std::string* into = nullptr;
  std::size_t keep = std::string::npos;

  // Reads whatever is there. Returns false once the descriptor has nothing
  // more to give.
  bool drain(std::size_t& total) {
    char buffer[65536];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return true;
      if (got <= 0) return false;  // EOF, or EIO once the terminal's program ended
      total += static_cast<std::size_t>(got);
      into->append(buffer, static_cast<std::size_t>(got));
      if (keep != std::string::npos && into->size() > 2 * keep + sizeof buffer) {
        into->erase(0, into->size() - keep);
      }
    }
  }
};

// What the test types, and when. `typed` is let go at once, or, with
// line_by_line, one line at a time, each once the program has printed more
// since the line before was let go. Then each turn's typing follows once
// the program has printed that turn's cue.
class typist {
 public:
  typist(const std::string& typed, const run_options& options)
      : options_(options), to_send_(typed), released_(options.line_by_line ? 0 : typed.size()) {}

  // Once everything so far has been sent, adds the next turn's typing if
  // its cue has been printed since the cue of the turn before.
  void read_screen(const std::string& output) {
    if (sent_ != to_send_.size() || next_turn_ == options_.turns.size()) return;
    const typing_turn& turn = options_.turns[next_turn_];
    std::size_t cue = output.find(turn.cue, cue_from_);
    if (cue == std::string::npos) return;
    cue_from_ = cue + turn.cue.size();
    to_send_ += turn.typed;
    if (!options_.line_by_line) released_ = to_send_.size();
    ++next_turn_;
  }

  // Whether the input may end. It may once everything has been sent and no
  // turn is still to come, and, with end_as_a_line, once the program has
  // also printed more since the last line was let go.
  bool done(std::size_t printed) const {
    return sent_ == to_send_.size() && next_turn_ == options_.turns.size() &&
           (!options_.end_as_a_line || printed > printed_at_release_);
  }

  // Lets the next line go once everything let go so far has been sent and
  // the program has printed more since then.
  void release(std::size_t printed) {
    if (sent_ != released_ || released_ == to_send_.size() || printed <= printed_at_release_) {
      return;
    }
    std::size_t line_end = to_send_.find('\n', released_);
    released_ = line_end == std::string::npos ? to_send_.size() : line_end + 1;
    printed_at_release_ = printed;
  }

  // Whether some of what has been let go is still to be sent.
  bool has_more() const { return sent_ < released_; }

  // Writes as much as it can of what has been let go to `fd`. Returns false
  // when the program has stopped reading.
  bool type_into(int fd) {
    ssize_t put = write(fd, to_send_.data() + sent_, released_ - sent_);
    if (put > 0) sent_ += static_cast<std::size_t>(put);
    return !(put < 0 && errno == EPIPE);
  }

 private:
  const run_options& options_;
  std::string to_send_;  // `typed`, and each turn's typing once it is due
  std::size_t sent_ = 0;
  std::size_t released_;                // how much of to_send_ may be sent so far
  std::size_t printed_at_release_ = 0;  // how much had been printed at the last release
  std::size_t next_turn_ = 0;
  std::size_t cue_from_ = 0;  // where in the output to look for the next cue
};

// The signal that the test sends, and the moment at which it is due.
class signal_timer {
 public:
  explicit signal_timer(const run_options& options)
      : signal_(options.signal),
        due_(options.signal != 0),
        at_(steady::now() + std::chrono::microseconds(options.signal_after_microseconds)) {}

  bool due() const { return due_; }

  // Sends the signal to `child` if its moment has come. Otherwise shortens
  // `wait`, if needed, so that it ends by that moment.
  void send_or_shorten(pid_t child, std::chrono::nanoseconds& wait) {
    if (!due_) return;
    auto now = steady::now();
    if (now >= at_) {
      kill(child, signal_);
      due_ = false;
    } else if (at_ - now < wait) {
      wait = at_ - now;
    }
  }

 private:
  int signal_;
  bool due_;
  steady::time_point at_;
};

// Fills `watched` with the descriptors to wait on, and returns how many
// there are. They are the input while there is something to type, and each
// output stream that is still open. A terminal is one descriptor for both
// ways.
nfds_t watch(const child_process& child, const run_options& options, bool writing, bool out_open,
             bool err_open, pollfd (&watched)[3]) {
  nfds_t count = 0;
  if (options.terminal) {
    watched[count++] = {child.to, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
  } else {
    if (writing) watched[count++] = {child.to, POLLOUT, 0};
    if (out_open) watched[count++] = {child.from, POLLIN, 0};
    if (err_open) watched[count++] = {child.errors, POLLIN, 0};
  }
  return count;
}

// Applies the cap on all that a child prints. Once the child has printed
// more, it is ended and the run is marked as capped.
void stop_at_cap(pid_t child, std::size_t printed, const run_options& options, program_run& run) {
  if (printed > options.output_cap) {
    kill(child, SIGKILL);
    run.capped = true;
  }
}

// How a child ended, and what resources it used.
struct ending {
  int status = 0;
  rusage usage{};
};

// Types into the child and collects what it prints until it has ended.
// Along the way it sends the signal asked for, and it ends the child at the
// cap or once the child's time is over.
ending pump(child_process& child, const std::string& typed, const run_options& options,
            program_run& run) {
  collector out{child.from, &run.output, options.keep};
  collector err{child.errors, &run.errors, options.keep};
  typist typing(typed, options);
  signal_timer signal(options);
  std::size_t printed = 0;
  bool out_open = child.from >= 0, err_open = child.errors >= 0;
  ending end;
  bool exited = false;
  auto deadline = steady::now() + std::chrono::seconds(options.timeout_seconds + 10);
  for (;;) {
    typing.read_screen(run.output);
    if (!options.terminal && child.to >= 0 && typing.done(printed)) close_input(child);
    typing.release(printed);
    bool writing = child.to >= 0 && typing.has_more();
    pollfd watched[3];
    nfds_t count = watch(child, options, writing, out_open, err_open, watched);
    // Waits at most 20 ms, and no longer than until the signal is due.
    auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
    signal.send_or_shorten(child.pid, wait);
    timespec timeout{0, static_cast<long>(wait.count())};
    if (count > 0) {
      ppoll(watched, count, &timeout, nullptr);
    } else if (signal.due()) {
      nanosleep(&timeout, nullptr);
    }
    if (writing && !typing.type_into(child.to)) close_input(child);  // it stopped reading
    if (out_open) out_open = out.drain(printed);
    if (err_open) err_open = err.drain(printed);
    stop_at_cap(child.pid, printed, options, run);
    if (!exited && wait4(child.pid, &end.status, WNOHANG, &end.usage) == child.pid) exited = true;
    // A program's own helpers (such as Wine's server) may hold its streams
    // open. Once the program has ended, all that it printed is there to be
    // read, so the run need not wait for the streams to close.
    if (exited) {
      if (out_open) out.drain(printed);
      if (err_open) err.drain(printed);
      return end;
    }
    if (!out_open && !err_open && count == 0 && !signal.due()) {
      wait4(child.pid, &end.status, 0, &end.usage);
      return end;
    }
    if (steady::now() > deadline) kill(child.pid, SIGKILL);
  }
}

program_run run_once(const std::string& program, const std::string& typed,
                     const run_options& options) {
  program_run run;
  if (options.folder.empty()) {
    ADD_FAILURE() << "run_program needs a folder";
    return run;
  }
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  // A child's peak memory starts from its parent's, so the test's own peak
  // is first brought down to what the test holds now.
  if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
  child_process child = start_child(program, options);
  if (child.pid < 0) return run;
  ending end = pump(child, typed, options, run);
  close_streams(child);
  if (options.keep != std::string::npos && run.output.size() > options.keep) {
    run.output.erase(0, run.output.size() - options.keep);
  }
  if (run.capped) {
    ADD_FAILURE() << program << " printed more than " << options.output_cap
                  << " bytes and was stopped";
  }
  run.status = WIFEXITED(end.status) ? WEXITSTATUS(end.status) : 128 + WTERMSIG(end.status);
  run.peak_kb = end.usage.ru_maxrss;
  return run;
}

program_run run_again_if_wine_failed(const std::string& program, const std::string& typed,
                                     const run_options& options) {
  program_run run = run_once(program, typed, options);
  // Now and then, under load, Wine ends a Windows program before it has
  // run, with status 1 and not a byte on either stream. The programs
  // themselves never end that way, so such a run is made again, once.
  if (windows_programs() && !options.native && run.status == 1 && run.output.empty() &&
      run.errors.empty() && !run.capped) {
    std::fprintf(stderr,
                 "run_program: %s ended with status 1 and printed nothing; "
                 "run again, as Wine sometimes ends a program before it runs\n",
                 program.c_str());
    run = run_once(program, typed, options);
  }
  return run;
}

// Makes a run that was meant for the C locale on a UTF-8 terminal instead.
// What is typed goes in as UTF-8, and what is printed comes back as
// GB18030, so that the test's own expectations hold as they are. Returns
// false, having run nothing, when the test types bytes that are not text,
// since a UTF-8 terminal cannot type them.
bool run_on_utf8_terminal(const std::string& program, const std::string& typed,
                          const run_options& options, program_run& run) {
  run_options utf8 = options;
  utf8.locale = "C.UTF-8";
  std::string typed_utf8;
  if (!converted_exactly(typed, "UTF-8", "GB18030", typed_utf8)) return false;
  for (typing_turn& turn : utf8.turns) {
    std::string cue, turn_typed;
    if (!converted_exactly(turn.cue, "UTF-8", "GB18030", cue) ||
        !converted_exactly(turn.typed, "UTF-8", "GB18030", turn_typed)) {
      return false;
    }
    turn = {cue, turn_typed};
  }
  run = run_again_if_wine_failed(program, typed_utf8, utf8);
  for (std::string* printed : {&run.output, &run.errors}) {
    // When only a tail is kept, it may begin inside a character.
    std::size_t start = 0;
    if (options.keep != std::string::npos) {
      while (start < printed->size() && start < 3 &&
             (static_cast<unsigned char>((*printed)[start]) & 0xC0) == 0x80) {
        ++start;
      }
    }
    std::string gb;
    if (!converted_exactly(std::string_view(*printed).substr(start), "GB18030", "UTF-8", gb)) {
      ADD_FAILURE() << program << " printed bytes that are not UTF-8 on a UTF-8 terminal";
    }
    *printed = gb;
  }
  return true;
}

}  // namespace

bool utf8_terminal_run() {
  const char* set = std::getenv("SINGER_TEST_UTF8_TERMINAL");
  return set != nullptr && *set != '\0';
}

program_run run_program(const std::string& program, const std::string& typed,
                        const run_options& options) {
  // When the whole test run asks for it, the dialogue programs' runs in the
  // C locale are made on a UTF-8 terminal instead.
  if (utf8_terminal_run() && !windows_programs() && !options.native && options.locale == "C" &&
      options.input_file.empty() && program != show_program_path()) {
    program_run run;
    if (run_on_utf8_terminal(program, typed, options, run)) return run;
    std::fprintf(stderr,
                 "run_program: the test types bytes that are not text, which a "
                 "UTF-8 terminal cannot type: run in the C locale\n");
  }
  return run_again_if_wine_failed(program, typed, options);
}
