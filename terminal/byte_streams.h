// The program's boundary with the console: where typed bytes come from and
// where printed bytes go. The platform supplies one of each, and tests
// supply bytes held in memory.
#ifndef TERMINAL_BYTE_STREAMS_H
#define TERMINAL_BYTE_STREAMS_H

#include <cstddef>

class byte_source {
 public:
  // Reads up to `capacity` bytes into `buffer`, waiting for at least one.
  // Returns the number of bytes read, or 0 once no more input can come (end
  // of input or an error).
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;

  // On a terminal, throws away everything that was typed and not yet read,
  // including what is in the terminal's own buffer. It goes on throwing
  // away whatever arrives until nothing has arrived for a moment (the rest
  // of a long paste), and then returns true. Elsewhere (a pipe, a file) it
  // takes nothing and returns false.
  virtual bool drop_typed_ahead() { return false; }

  // Whether the bytes come from an operator at a terminal (a console). Such
  // an operator can be asked and can answer, and their end of input
  // (Ctrl+D, Ctrl+Z) ends only the read it came in: reading again waits for
  // more typing.
  virtual bool is_terminal() const { return false; }

  // After a read that returned 0, tells whether the read was cut short by
  // the operator's Ctrl+C (or Ctrl+Break) rather than by the end of input.
  // It says so only once for each interrupt.
  virtual bool take_interrupt() { return false; }

  // Ends the program in the way Ctrl+C ends it when nothing catches it
  // (status 130 on POSIX, STATUS_CONTROL_C_EXIT on Windows). It returns
  // only where there is no process to end (a test's source).
  virtual void end_interrupted() {}

 protected:
  ~byte_source() = default;
};

class byte_sink {
 public:
  // Writes all `size` bytes. Returns false if they could not all be written;
  // the console is then gone for good.
  virtual bool write(const char* data, std::size_t size) = 0;

 protected:
  ~byte_sink() = default;
};

#endif  // TERMINAL_BYTE_STREAMS_H
