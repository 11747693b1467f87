// The white space that separates typed answers and the fields of a text
// report: blank, tab, LF, CR, VT and FF, the same as C's isspace in the C
// locale.
#ifndef CHARACTERS_WHITE_SPACE_H
#define CHARACTERS_WHITE_SPACE_H

constexpr bool is_space_byte(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

#endif  // CHARACTERS_WHITE_SPACE_H
