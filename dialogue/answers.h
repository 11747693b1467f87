// Reading the operator's answers. Every answer is one whole token: a token
// that is not entirely of the kind asked for is refused with a message,
// and the answers typed after it, meant for the wrong places, are thrown
// away: on a terminal everything typed ahead, before the message, so the
// answer is read again from what is typed after the message; elsewhere
// (a pipe, a file) the rest of the line it was on, so a script reads the
// same however its bytes arrive, and the answer is read again from the
// next line. Each read returns false once input has ended.
#ifndef DIALOGUE_ANSWERS_H
#define DIALOGUE_ANSWERS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/integer_text.h"
#include "terminal/input.h"
#include "terminal/output.h"

// A finite decimal number (integer, fraction or exponent form) that fits a
// float, rounded to the nearest float.
bool parse_decimal(std::string_view token, float& value);

// Prints `prompt`, then reads an integer, showing the prompt again after
// each refusal and the line thrown away.
bool ask_integer_again(input& in, output& out, std::string_view prompt, std::int32_t& value);
inline bool ask_integer(input& in, output& out, std::string_view prompt, std::int32_t& value) {
  out.put(prompt);
  return in.take_small_integer(value) || ask_integer_again(in, out, prompt, value);
}

// As ask_integer, and also refuses a count outside 0..max with
// `range_format` (a printf format taking max).
bool ask_count(input& in, output& out, std::string_view prompt, std::int32_t max,
               const char* range_format, std::int32_t& value);

// Reads the decimal for singer `slot`; a refusal is answered with
// `refused_format` (a printf format taking the slot) and no prompt.
bool read_decimal(input& in, output& out, float& value, const char* refused_format, int slot);

// The messages that refuse a word: printf formats taking the slot.
struct word_refusals {
  const char* too_long;  // it does not fit with its NUL
  const char* invalid;   // not plain text: a control character, or bytes
                         // that are no whole character
};

// Reads the word for singer `slot` into a field of `width` bytes. A word
// that does not fit with its NUL, or is not plain GB18030 text, is
// refused whole with the message for it.
bool read_word(input& in, output& out, char* field, std::size_t width,
               const word_refusals& refusals, int slot);

// On a terminal, once a command has taken its last answer (or a singer's
// tenth score): throws away what else was typed on that line, so that it
// is never run as keys nor taken as the next answers, and says so on a
// line of its own, quoting the start of it. Elsewhere, nothing: a script
// reads on as it always has.
void drop_rest_of_line(input& in, output& out);

#endif  // DIALOGUE_ANSWERS_H
