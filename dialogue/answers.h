// Reading the operator's answers. Every answer is one whole token. A token
// that is not entirely of the kind asked for is refused with a message, and
// the answers typed after it, which were meant for other places, are thrown
// away. On a terminal, everything typed ahead is thrown away before the
// message, so the answer is read again from what is typed after the
// message. Elsewhere (a pipe, a file), the rest of the line the token was
// on is thrown away, so a script reads the same however its bytes arrive,
// and the answer is read again from the next line. Each read returns false
// once input has ended.
#ifndef DIALOGUE_ANSWERS_H
#define DIALOGUE_ANSWERS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/integer_text.h"
#include "terminal/input.h"
#include "terminal/output.h"

// Parses a finite decimal number (in integer, fraction or exponent form)
// that fits in a float, rounded to the nearest float.
bool parse_decimal(std::string_view token, float& value);

// Prints `prompt`, then reads an integer, showing the prompt again after
// each refusal and the line thrown away.
bool ask_integer_again(input& in, output& out, std::string_view prompt, std::int32_t& value);
inline bool ask_integer(input& in, output& out, std::string_view prompt, std::int32_t& value) {
  out.put(prompt);
  return in.take_small_integer(value) || ask_integer_again(in, out, prompt, value);
}

// Works like ask_integer, and also refuses a count outside 0..max with the
// message `range_format` (a printf format that takes max).
bool ask_count(input& in, output& out, std::string_view prompt, std::int32_t max,
               const char* range_format, std::int32_t& value);

// Reads the decimal number for singer `slot`. A refused answer gets the
// message `refused_format` (a printf format that takes the slot), and the
// prompt is not shown again.
bool read_decimal(input& in, output& out, float& value, const char* refused_format, int slot);

// The messages that refuse a word. Each is a printf format that takes the
// slot.
struct word_refusals {
  const char* too_long;  // the word does not fit together with its NUL
  const char* invalid;   // the word is not plain text: it has a control
                         // character, or bytes that form no whole character
};

// Reads the word for singer `slot` into a field of `width` bytes. A word
// that does not fit together with its NUL, or is not plain GB18030 text, is
// refused as a whole with the matching message.
bool read_word(input& in, output& out, char* field, std::size_t width,
               const word_refusals& refusals, int slot);

// Call this once a command has taken its last answer (or a singer's tenth
// score). On a terminal, it throws away whatever else was typed on that
// line, so that it is never run as keys or taken as the next answers. It
// says so on a line of its own and quotes the start of what it threw away.
// Elsewhere it does nothing, so a script reads on as it always has.
void drop_rest_of_line(input& in, output& out);

#endif  // DIALOGUE_ANSWERS_H
