// The binary roster file. It holds one 36-byte record per slot 1..extent,
// in slot order, with no header. Each record has the rank (32-bit
// little-endian), the name (20 bytes) and the id (12 bytes); each text is
// padded with zeros after its NUL. The file is encoded and decoded here,
// side by side. See doc/roster-files.md.
#ifndef ROSTERFILES_ROSTER_FILE_H
#define ROSTERFILES_ROSTER_FILE_H

#include <cstddef>
#include <string_view>

#include "contest/roster.h"
#include "files/file_system.h"
#include "files/replace_file.h"
#include "rosterfiles/roster_reading.h"

constexpr std::size_t record_size = 36;
constexpr std::size_t roster_file_capacity = record_size * max_singers;

// Encodes slots 1..extent into `out`, which has room for
// roster_file_capacity bytes. Returns the number of bytes written.
std::size_t encode_roster_file(const roster& r, int extent, char* out);

save_result write_roster_file(const roster& r, int extent, file_system& files, const char* path);

// Decodes the records of a binary roster file, in file order. Every
// record must be one that a program could have saved: the size is a whole
// number of records, each field's text ends with its NUL and holds no
// white space, and the place is from 0 to 99. The first record that breaks
// these rules is named, and no singer is read. An empty file is a roster
// of no singers.
roster_reading decode_roster_file(std::string_view bytes);

#endif  // ROSTERFILES_ROSTER_FILE_H
