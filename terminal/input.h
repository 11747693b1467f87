// Buffered console input: bytes are read from the source in large blocks.
// A carriage return right before a line feed is dropped, so CR LF reads as
// one line feed; a lone carriage return is an ordinary byte.
#ifndef TERMINAL_INPUT_H
#define TERMINAL_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "characters/white_space.h"
#include "terminal/byte_streams.h"
#include "terminal/guarded_bytes.h"

class output;  // terminal/output.h

class input {
 public:
  // Before waiting for more input, everything printed so far is flushed to
  // `out`. Once `out` has failed, input counts as ended.
  input(byte_source& source, output& out) : source_(source), out_(out) { buffer_[0] = stop_byte; }
  input(const input&) = delete;
  input& operator=(const input&) = delete;

  // The next byte (0..255) without taking it, or -1 at end of input.
  int peek();
  // Takes the next byte, or returns -1 at end of input.
  int get();
  // Takes the next character whole, all its bytes (one, two or four), and
  // returns its first byte, or -1 at end of input. Bytes that start no
  // character are taken one at a time.
  int get_character();

  // Takes one key press at the command prompt whole and returns its first
  // byte, or -1 at end of input: a character (one, two or four bytes); an
  // escape sequence, as arrow, function and editing keys send (ESC, then
  // a CSI or SS3 sequence to its final byte, or one more printable byte,
  // as Alt with a key sends); or the bytes of a character cut short, which
  // start no whole one. So only a one-byte character is ever a command key.
  int get_key();

  // Skips white space, then takes the token up to the next white space,
  // which stays unread. The full-width space (U+3000, A1 A1), which
  // Chinese input methods type for the space bar, separates tokens too,
  // found only as a whole character by GB18030's character boundaries.
  // Stores at most `capacity` bytes of it in `buffer` and returns its
  // whole length, however long; 0 at end of input.
  std::size_t read_token(char* buffer, std::size_t capacity);

  // The same, with `token` set to view what was kept of it: straight in
  // the input's own buffer when it lies whole there (valid until the next
  // read), else in `buffer`.
  std::size_t read_token(char* buffer, std::size_t capacity, std::string_view& token);

  // Takes everything up to and including the next line feed. Returns
  // false if input ends first.
  bool skip_line();

  // On a terminal, throws away everything typed ahead, in this buffer and
  // in the terminal's, and returns true: what an operator typed or pasted
  // after a refused answer was meant for the places after it. Elsewhere
  // takes nothing and returns false.
  bool drop_typed_ahead();

  // Whether an operator types at a terminal (byte_source::is_terminal).
  bool on_terminal() const { return source_.is_terminal(); }

  // Whether input stopped at the operator's Ctrl+C, not at its end.
  bool interrupted() const { return interrupted_; }

  // On a terminal whose input stopped (Ctrl+D, Ctrl+C), lets reading go
  // on: the next read waits for more typing. False, with input still
  // ended, elsewhere or once the output has failed.
  bool resume();

  // On a terminal, once a command has taken its last answer: takes what
  // else has come on that line, up to its line feed, which stays unread,
  // if it holds more than blanks. Returns its length from its first
  // byte that is not a blank to its last, with at most `capacity` bytes
  // of it kept in `buffer`; 0, taking nothing, if there is none or the
  // input is no terminal.
  std::size_t take_rest_of_line(char* buffer, std::size_t capacity);

  // Takes the next token if it is a plain decimal of at most nine digits,
  // optionally after a '-', lying whole in the buffer after blanks and
  // line ends, and followed by one: the common answer, read in one pass.
  // Otherwise takes nothing and returns false.
  bool take_small_integer(std::int32_t& value);
  // Takes `count` such tokens, or, if they are not all there, none; at
  // most most_small_integers of them.
  bool take_small_integers(std::int32_t* values, int count);
  // The most tokens take_small_integers takes at once (a singer's scores).
  static constexpr int most_small_integers = 16;

  static constexpr std::size_t capacity = 64 * 1024;

 private:
  // The byte kept just after what the buffer holds: neither white space
  // nor a digit, so scans of blanks and digits stop there with no check
  // of the end, which is needed only where they stop.
  static constexpr char stop_byte = '\0';

  bool refill(std::size_t keep);
  // A token that crosses the end of the buffer, or is near a CR.
  std::size_t read_token_slowly(char* buffer, std::size_t capacity, std::string_view& token);
  // The length of the GB18030 character at pos_, which is before end_, or
  // 0 if the bytes there start none; reads on while they could still be
  // the start of one.
  std::size_t character_length();
  // Whether the character at pos_ is a full-width space.
  bool at_full_width_space();
  // After the ESC of a key: the rest of its sequence.
  void take_escape_sequence();

  byte_source& source_;
  output& out_;
  bool ended_ = false;
  bool interrupted_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  // And the stop byte at end_; guarded, so that a sanitized build catches
  // a scan or a read one byte past.
  guarded_bytes<capacity + 1> storage_;
  char* const buffer_ = storage_.data();
};

#endif  // TERMINAL_INPUT_H
