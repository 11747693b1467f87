// The program's edge to the console: where typed bytes come from and where
// printed bytes go. The platform supplies one of each; tests supply bytes in
// memory.
#ifndef TERMINAL_BYTE_STREAMS_H
#define TERMINAL_BYTE_STREAMS_H

#include <cstddef>

class byte_source {
 public:
  // Reads up to `capacity` bytes into `buffer`, waiting for at least one.
  // Returns the count read, or 0 once no more input can come (end of input
  // or an error).
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;

  // On a terminal, throws away everything typed and not yet read, the
  // terminal's own buffer included, and goes on throwing away what comes
  // until nothing has come for a moment (the rest of a long paste), then
  // returns true. Elsewhere (a pipe, a file) takes nothing and returns
  // false.
  virtual bool drop_typed_ahead() { return false; }

  // Whether the bytes come from an operator at a terminal (a console), who
  // can be asked and can answer, and whose end of input (Ctrl+D, Ctrl+Z)
  // ends only the read it came in: reading again waits for more typing.
  virtual bool is_terminal() const { return false; }

  // After a read that returned 0: whether it was cut short by the
  // operator's Ctrl+C (Ctrl+Break) rather than the end of input. Once.
  virtual bool take_interrupt() { return false; }

  // Ends the program as Ctrl+C ends it where nothing catches it (status
  // 130 on POSIX, STATUS_CONTROL_C_EXIT on Windows); returns only where
  // there is no process to end (a test's source).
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
