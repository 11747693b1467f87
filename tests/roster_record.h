// The bytes that a binary roster file holds for one singer, for comparing
// saved files in tests, and the singer as the roster holds one.
#ifndef TESTS_ROSTER_RECORD_H
#define TESTS_ROSTER_RECORD_H

#include <cstdint>
#include <string>
#include <string_view>

#include "contest/roster.h"

// Returns one 36-byte record: `rank` in little-endian order, then the GBK of
// `name_utf8` and `id`, each padded with zeros to fill its field.
std::string roster_record(std::int32_t rank, std::string_view name_utf8, std::string_view id);

// The same, but the name is given as the bytes to store (at most 19).
std::string roster_record_of_bytes(std::int32_t rank, std::string_view name, std::string_view id);

// Returns a singer with `rank`, and with the name and id stored as the bytes
// given (at most 19 and 11), as a saved roster file holds them.
singer saved_singer(std::int32_t rank, std::string_view name, std::string_view id);

#endif  // TESTS_ROSTER_RECORD_H
