#include "dialogue/answers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "characters/gb18030.h"
#include "contest/roster.h"
#include "texts/texts.h"

namespace {

// Number tokens longer than this are refused; no real answer comes near
// this length.
constexpr std::size_t number_capacity = 512;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `at`; returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& at) {
  std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at - start;
}

bool is_decimal_syntax(std::string_view t) {
  std::size_t at = 0;
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  std::size_t digits = skip_digits(t, at);
  if (at < t.size() && t[at] == '.') {
    ++at;
    digits += skip_digits(t, at);
  }
  if (digits == 0) return false;
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    if (skip_digits(t, at) == 0) return false;
  }
  return at == t.size();
}

enum class outcome { taken, refused, ended };

outcome take_integer(input& in, std::int32_t& value) {
  if (in.take_small_integer(value)) return outcome::taken;
  char buffer[number_capacity];
  std::string_view token;
  std::size_t length = in.read_token(buffer, sizeof buffer, token);
  if (length == 0) return outcome::ended;
  if (length == token.size() && parse_integer(token, value)) {
    return outcome::taken;
  }
  return outcome::refused;
}

// Runs after a refused answer. On a terminal, everything typed ahead is
// thrown away first, and then `say` prints the message. Elsewhere the
// message comes first, and then the rest of the line is thrown away.
// Returns false once input has ended.
template <typename Message>
bool refuse(input& in, Message say) {
  bool dropped = in.drop_typed_ahead();
  say();
  return dropped || in.skip_line();
}

// Refuses an answer with the message `format` filled in with `value`, on a
// line of its own.
bool refuse(input& in, output& out, const char* format, int value) {
  return refuse(in, [&] {
    out.print(format, value);
    out.put("\n");
  });
}

}  // namespace

bool parse_decimal(std::string_view token, float& value) {
  if (token.size() >= number_capacity || !is_decimal_syntax(token)) {
    return false;
  }
  char text[number_capacity];
  std::memcpy(text, token.data(), token.size());
  text[token.size()] = '\0';
  float parsed = std::strtof(text, nullptr);
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The prompt has been shown once already.
bool ask_integer_again(input& in, output& out, std::string_view prompt, std::int32_t& value) {
  for (;;) {
    outcome got = take_integer(in, value);
    if (got != outcome::refused) return got == outcome::taken;
    if (!refuse(in, [&] { out.put(out.texts().integer_refused); })) return false;
    out.put(prompt);
  }
}

bool ask_count(input& in, output& out, std::string_view prompt, std::int32_t max,
               const char* range_format, std::int32_t& value) {
  for (;;) {
    if (!ask_integer(in, out, prompt, value)) return false;
    if (value >= 0 && value <= max) return true;
    if (!refuse(in, out, range_format, static_cast<int>(max))) return false;
  }
}

bool read_decimal(input& in, output& out, float& value, const char* refused_format, int slot) {
  for (;;) {
    char buffer[number_capacity];
    std::string_view token;
    std::size_t length = in.read_token(buffer, sizeof buffer, token);
    if (length == 0) return false;
    if (length == token.size() && parse_decimal(token, value)) {
      return true;
    }
    if (!refuse(in, out, refused_format, slot)) return false;
  }
}

bool read_word(input& in, output& out, char* field, std::size_t width,
               const word_refusals& refusals, int slot) {
  for (;;) {
    char buffer[name_width > id_width ? name_width : id_width];
    std::string_view token;
    std::size_t length = in.read_token(buffer, sizeof buffer, token);
    if (length == 0) return false;
    const char* refused = refusals.too_long;
    if (length == token.size() && length < width) {
      if (gb18030_is_plain_text(token.data(), token.size()) && store_word(field, width, token)) {
        return true;
      }
      refused = refusals.invalid;
    }
    if (!refuse(in, out, refused, slot)) return false;
  }
}

void drop_rest_of_line(input& in, output& out) {
  // Keep enough of the rest to quote it, cut at a character boundary.
  constexpr std::size_t quoted = 16;
  char rest[quoted + gb18030_max_character];
  std::size_t length = in.take_rest_of_line(rest, sizeof rest);
  if (length == 0) return;
  std::size_t kept = length < sizeof rest ? length : sizeof rest;
  // Quote only whole characters of plain text. A control byte (such as
  // the ESC an arrow key sends) or bytes that form no character end the
  // quote.
  std::size_t shown = 0;
  while (shown < kept) {
    std::size_t size = gb18030_length(rest + shown, kept - shown);
    if (size == 0 || shown + size > quoted || !gb18030_is_plain_text(rest + shown, size)) break;
    shown += size;
  }
  out.put(out.texts().rest_dropped);
  out.put_gb18030(std::string_view(rest, shown));
  if (shown < length) out.put(out.texts().rest_cut);
  out.put("\n");
}
