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
  // Takes the whole next character, with all its bytes (one, two or four),
  // and returns its first byte, or -1 at end of input. Bytes that do not
  // start a character are taken one at a time.
  int get_character();

  // Takes one whole key press at the command prompt and returns its first
  // byte, or -1 at end of input. A key press is one of these: a character
  // (one, two or four bytes); an escape sequence, such as arrow, function
  // and editing keys send (ESC, then either a CSI or SS3 sequence up to its
  // final byte, or one more printable byte, as Alt with a key sends); or
  // the bytes of a character cut short, which do not start a whole
  // character. So only a one-byte character is ever a command key.
  int get_key();

  // Skips white space, then takes the token up to the next white space,
  // which stays unread. The full-width space (U+3000, A1 A1), which Chinese
  // input methods type for the space bar, also separates tokens. It is
  // found only as a whole character, at GB18030's character boundaries.
  // Stores at most `capacity` bytes of the token in `buffer` and returns
  // its whole length, however long it is, or 0 at end of input.
  std::size_t read_token(char* buffer, std::size_t capacity);

  // The same, but also sets `token` to view the part of the token that was
  // kept. The view points straight into the input's own buffer when the
  // token lies whole there (and is then valid until the next read);
  // otherwise it points into `buffer`.
  std::size_t read_token(char* buffer, std::size_t capacity, std::string_view& token);

  // Takes everything up to and including the next line feed. Returns
  // false if input ends first.
  bool skip_line();

  // On a terminal, throws away everything typed ahead, both in this buffer
  // and in the terminal's, and returns true. What an operator typed or
  // pasted after a refused answer was meant for the prompts after that
  // answer. Elsewhere it takes nothing and returns false.
  bool drop_typed_ahead();

  // Whether an operator types at a terminal (byte_source::is_terminal).
  bool on_terminal() const { return source_.is_terminal(); }

  // Whether input stopped at the operator's Ctrl+C rather than at its end.
  bool interrupted() const { return interrupted_; }

  // On a terminal whose input stopped (Ctrl+D, Ctrl+C), lets reading go on,
  // so the next read waits for more typing. Returns false, and input stays
  // ended, when the input is not a terminal or once the output has failed.
  bool resume();

  // On a terminal, once a command has taken its last answer, takes whatever
  // else has come on that line, if it holds more than blanks. The line feed
  // that ends the line stays unread. Returns the length of that text from
  // its first byte that is not a blank to its last, and keeps at most
  // `capacity` bytes of it in `buffer`. Returns 0 and takes nothing if
  // there is no such text or the input is not a terminal.
  std::size_t take_rest_of_line(char* buffer, std::size_t capacity);

  // Takes the next token if it is a plain decimal of at most nine digits,
  // optionally after a '-', that lies whole in the buffer after blanks and
  // line ends and is followed by a blank or a line end. This is the common
  // answer, read in one pass. Otherwise it takes nothing and returns false.
  bool take_small_integer(std::int32_t& value);
  // Takes `count` such tokens (at most most_small_integers), or none if
  // they are not all there.
  bool take_small_integers(std::int32_t* values, int count);
  // The largest number of tokens that take_small_integers takes at once
  // (for a singer's scores).
  static constexpr int most_small_integers = 16;

  static constexpr std::size_t capacity = 64 * 1024;

 private:
  // The byte kept just after what the buffer holds. It is neither white
  // space nor a digit, so scans over blanks and digits stop there without
  // checking for the end; that check is needed only where they stop.
  static constexpr char stop_byte = '\0';

  bool refill(std::size_t keep);
  // Reads a token that crosses the end of the buffer or lies near a CR.
  std::size_t read_token_slowly(char* buffer, std::size_t capacity, std::string_view& token);
  // Returns the length of the GB18030 character at pos_ (which is before
  // end_), or 0 if the bytes there do not start a character. It reads more
  // input while they could still be the start of one.
  std::size_t character_length();
  // Whether the character at pos_ is a full-width space.
  bool at_full_width_space();
  // After the ESC of a key, takes the rest of its sequence.
  void take_escape_sequence();

  byte_source& source_;
  output& out_;
  bool ended_ = false;
  bool interrupted_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  // Room for `capacity` bytes and the stop byte at end_. It is guarded, so
  // that a sanitized build catches a scan or a read one byte past it.
  guarded_bytes<capacity + 1> storage_;
  char* const buffer_ = storage_.data();
};

#endif  // TERMINAL_INPUT_H
