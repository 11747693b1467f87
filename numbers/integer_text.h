// Reads integers from text. This is the one rule by which the programs read
// an integer, whether it was typed (an answer) or saved (a place in a
// report).
#ifndef NUMBERS_INTEGER_TEXT_H
#define NUMBERS_INTEGER_TEXT_H

#include <cstdint>
#include <string_view>

// Whether `token` is a decimal integer within 32-bit range, with an
// optional sign, such as "+8", "-5" or "0009"; if it is, the integer is
// stored in `value`. Nothing else is taken: no blanks, no fraction, no
// exponent.
bool parse_integer(std::string_view token, std::int32_t& value);

// The same as parse_integer, but the integer is taken only in the form in
// which "%d" prints it: "0", or digits without a leading zero, with a minus
// sign in front if the value is negative.
bool parse_printed_integer(std::string_view token, std::int32_t& value);

#endif  // NUMBERS_INTEGER_TEXT_H
