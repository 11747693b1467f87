// Integers read from text: the one rule by which the programs read an
// integer, whether typed (an answer) or saved (a report's place).
#ifndef NUMBERS_INTEGER_TEXT_H
#define NUMBERS_INTEGER_TEXT_H

#include <cstdint>
#include <string_view>

// An optionally signed decimal integer within 32-bit range: "+8", "-5",
// "0009". Nothing else: no blanks, no fraction, no exponent.
bool parse_integer(std::string_view token, std::int32_t& value);

// The same, but only as "%d" prints the value: "0", or digits without a
// leading zero, with a minus sign before them if negative.
bool parse_printed_integer(std::string_view token, std::int32_t& value);

#endif  // NUMBERS_INTEGER_TEXT_H
