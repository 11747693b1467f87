// The roster: every singer of one competition with their score sheets, held
// in fixed tables for the whole run of the program.
#ifndef CONTEST_ROSTER_H
#define CONTEST_ROSTER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// There are slots 0 to 99. Slot 0 is never used; singers occupy slots
// 1, 2, 3 ...
constexpr int slot_count = 100;
constexpr int max_singers = slot_count - 1;
constexpr int judge_count = 10;
// One highest and one lowest score are dropped, and at least one score must
// be left.
static_assert(judge_count >= 3, "a final score needs a score left to average");

constexpr std::size_t name_width = 20;  // at most 19 bytes and a NUL
constexpr std::size_t id_width = 12;    // at most 11 bytes and a NUL

// The record of one singer. Its layout is also the record of the binary
// roster file: 36 bytes with no padding.
struct singer {
  std::int32_t rank;
  char name[name_width];
  char id[id_width];
  friend bool operator==(const singer&, const singer&) = default;
};
static_assert(sizeof(singer) == 36, "a singer record is 36 bytes");

// Parallel tables indexed by slot. A slot's score sheet is made up of its
// entries in the numeric tables. Singers 1..n were entered with
// enter_singers, and the appended batch occupies slots n+1..n+m.
struct roster {
  singer singers[slot_count];
  std::int32_t scores[slot_count][judge_count];
  std::int64_t total[slot_count];  // sum of the slot's current ten scores
  std::int32_t highest[slot_count];
  std::int32_t lowest[slot_count];
  float average[slot_count];
  std::int32_t n;
  std::int32_t m;
  friend bool operator==(const roster&, const roster&) = default;
};

// Starts a new field of `count` singers in slots 1..count (with count + m
// at most 99). First the appended batch moves as a whole, with every field
// of its slots, from n+1..n+m to count+1..count+m. Then each slot of the
// field gets a blank score sheet (scores, total, extremes, average and rank
// are all 0). Names and ids are left for the caller to fill in. `m` stays
// the same, and the slots that the batch left keep what they held.
void begin_field(roster& r, int count);

// Starts an appended batch of `count` singers in slots n+1..n+count (with
// n + count at most 99). They have no place (rank 0) until the next
// ranking. Names, ids and final scores are left for the caller to fill in.
void begin_batch(roster& r, int count);

// Stores `word` in a field of `width` bytes, NUL-terminated and padded with
// zeros. A NUL within the word ends the stored text. A word of `width`
// bytes or more is refused: the function returns false and leaves the field
// untouched.
bool store_word(char* field, std::size_t width, std::string_view word);

// Returns the bytes stored in a field, up to its NUL (or all `width` bytes
// if there is none).
inline std::string_view field_text(const char* field, std::size_t width) {
  const void* nul = std::memchr(field, '\0', width);
  return std::string_view(field, nul ? static_cast<const char*>(nul) - field : width);
}

#endif  // CONTEST_ROSTER_H
