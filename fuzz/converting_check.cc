#include "fuzz/converting_check.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "characters/gb18030.h"
#include "fuzz/gb18030_model.h"
#include "fuzz/require.h"
#include "terminal/posix_converting_streams.h"
#include "tests/fakes.h"

namespace {

const char* const codesets[] = {"UTF-8", "ISO-8859-1", "BIG5", "EUC-JP", "KOI8-R"};
constexpr std::size_t header_size = 11;

class converter {
 public:
  converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    require(cd_ != reinterpret_cast<iconv_t>(-1), "iconv knows the codeset");
  }
  ~converter() { iconv_close(cd_); }
  converter(const converter&) = delete;
  converter& operator=(const converter&) = delete;

  // Converts `text` into `out` in one call to iconv. Returns false when
  // `text` is not made of whole characters that the other codeset holds;
  // `out` then holds what was converted before the failure.
  bool whole(std::string_view text, std::string& out) const {
    out.clear();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string buffer(4 * text.size() + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* at = buffer.data();
    std::size_t out_left = buffer.size();
    bool converted = iconv(cd_, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1);
    out.assign(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
    return converted;
  }

  // Converts as much of `text` as it can, adding the result to `out`.
  // Returns the bytes left from the first one it cannot convert, and sets
  // `stop` to the reason (an errno value, or 0 when all were converted).
  std::string_view some(std::string_view text, std::string& out, int& stop) const {
    std::string piece;
    stop = 0;
    std::string buffer(4 * text.size() + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* at = buffer.data();
    std::size_t out_left = buffer.size();
    if (iconv(cd_, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1)) stop = errno;
    out.append(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
    return text.substr(text.size() - in_left);
  }

 private:
  iconv_t cd_;
};

// Whether `text` is only the start of a GB18030 character, cut short before
// its end.
bool cut_short(std::string_view text) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty() || text.size() > 3 || at(0) < 0x81 || at(0) > 0xFE) return false;
  if (text.size() >= 2 && (at(1) < 0x30 || at(1) > 0x39)) return false;
  return text.size() < 3 || (at(2) >= 0x81 && at(2) <= 0xFE);
}

// Returns GB18030 text as the sink promises to print it. Each character is
// converted. A character that the codeset cannot show becomes one '?', and
// so does each byte that starts no character. A character cut short at the
// end is held back, to wait for the bytes that come after it.
std::string printed_model(const converter& to_terminal, std::string_view text) {
  std::string out, one;
  while (!text.empty()) {
    std::size_t length = model_character_length(text);
    if (length == 0 && cut_short(text)) break;
    if (length == 0) {
      out += '?';
      length = 1;
    } else if (to_terminal.whole(text.substr(0, length), one)) {
      out += one;
    } else {
      out += '?';
    }
    text.remove_prefix(length);
  }
  return out;
}

// Returns typed text as the source promises to give it: converted to
// GB18030, with each byte that is not a character (or that starts one the
// input cuts short) turned into one gb18030_unconvertible.
std::string typed_model(const converter& from_terminal, std::string_view text) {
  std::string out;
  while (!text.empty()) {
    int stop = 0;
    text = from_terminal.some(text, out, stop);
    if (text.empty()) break;
    require(stop == EILSEQ || stop == EINVAL, "iconv stops only at a byte it cannot convert");
    out += gb18030_unconvertible;
    text.remove_prefix(1);
  }
  return out;
}

// Returns the `index`th size given by the `count` header bytes at `at`,
// which are used in turn and over again. Each size is 1 more than its byte.
std::size_t size_at(const unsigned char* at, std::size_t count, std::size_t index) {
  return 1 + std::size_t{at[index % count]};
}

std::string printed(std::string_view text, const char* codeset, bool pass_ascii,
                    const unsigned char* header) {
  memory_sink terminal;
  converting_sink sink(terminal, codeset, pass_ascii);
  require(sink.ready(), "the sink opens its converter");
  for (std::size_t i = 0; !text.empty(); ++i) {
    std::size_t size = header == nullptr ? text.size() : size_at(header + 1, 4, i);
    if (size > text.size()) size = text.size();
    // Each write gets a copy of its own, so that a read past its end is
    // caught.
    std::vector<char> piece(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    require(sink.write(piece.data(), piece.size()), "a write to a working terminal succeeds");
    text.remove_prefix(size);
  }
  return terminal.bytes;
}

std::string typed(std::string_view text, const char* codeset, bool pass_ascii,
                  const unsigned char* header) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; !text.empty(); ++i) {
    std::size_t size = header == nullptr ? text.size() : size_at(header + 5, 4, i);
    if (size > text.size()) size = text.size();
    pieces.emplace_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  std::size_t reads_left = 8 * (pieces.size() + 4) + 4 * 4096;
  piece_source terminal(std::move(pieces));
  converting_source source(terminal, codeset, pass_ascii);
  require(source.ready(), "the source opens its converter");
  std::string got;
  for (std::size_t i = 0;; ++i) {
    require(reads_left-- > 0, "reading comes to an end");
    std::size_t capacity = header == nullptr ? 4096 : size_at(header + 9, 2, i);
    std::vector<char> buffer(capacity);
    std::size_t size = source.read(buffer.data(), buffer.size());
    require(size <= capacity, "a read fills at most the caller's buffer");
    if (size == 0) break;
    got.append(buffer.data(), size);
  }
  return got;
}

// A terminal that hands out pieces, one per read, and can throw away
// everything that was typed ahead.
class dropping_source final : public byte_source {
 public:
  explicit dropping_source(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    return pieces_.read(buffer, capacity);
  }
  bool drop_typed_ahead() override {
    pieces_ = piece_source({});
    return true;
  }

 private:
  piece_source pieces_;
};

// Reads once and then drops what was typed ahead. Checks that the first
// read is the start of what the whole text gives, and that nothing comes
// after the drop, not even what the source still held.
void check_dropping(std::string_view text, const char* codeset, const unsigned char* header,
                    const std::string& all) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; !text.empty(); ++i) {
    std::size_t size = std::min(size_at(header + 5, 4, i), text.size());
    pieces.emplace_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  dropping_source terminal(std::move(pieces));
  converting_source source(terminal, codeset);
  std::vector<char> buffer(size_at(header + 9, 2, 0));
  std::size_t size = source.read(buffer.data(), buffer.size());
  require(all.compare(0, size, buffer.data(), size) == 0,
          "the first read is the start of what is typed");
  require(source.drop_typed_ahead(), "a terminal drops what was typed ahead");
  require(source.read(buffer.data(), buffer.size()) == 0,
          "nothing typed ahead comes after it is dropped, held or not");
}

}  // namespace

void check_converting_streams(const unsigned char* data, std::size_t size) {
  if (size < header_size) return;
  const char* codeset = codesets[data[0] % (sizeof codesets / sizeof codesets[0])];
  std::string_view text(reinterpret_cast<const char*>(data) + header_size, size - header_size);
  converter to_terminal(codeset, "GB18030");
  converter from_terminal("GB18030", codeset);

  // Printing gives the same bytes however the text is split into writes,
  // and whether or not ASCII passes through as it is. They are the bytes
  // that the sink's own rule gives and, when the terminal can show the
  // whole text, the bytes that one iconv call gives.
  std::string shown = printed(text, codeset, false, nullptr);
  require(
      printed(text, codeset, true, data) == shown && printed(text, codeset, false, data) == shown,
      "what is printed does not depend on the writes or the ASCII pass-through");
  require(shown == printed_model(to_terminal, text),
          "what the terminal cannot show is one '?' a character or a stray byte");
  std::string converted;
  bool showable = to_terminal.whole(text, converted);
  require(!showable || shown == converted, "valid text is printed as one iconv call gives it");

  // Typing gives the same text however the terminal hands it out and
  // whatever the size of the caller's buffer. Each byte that is not a
  // character is marked.
  std::string got = typed(text, codeset, false, nullptr);
  require(typed(text, codeset, true, data) == got && typed(text, codeset, false, data) == got,
          "what is typed does not depend on the reads, the buffer or the ASCII pass-through");
  require(got == typed_model(from_terminal, text),
          "each typed byte that is no character becomes one gb18030_unconvertible");
  std::string back;
  require(!from_terminal.whole(text, back) || got == back,
          "valid typed text is read as one iconv call gives it");
  check_dropping(text, codeset, data, got);

  // When the terminal's codeset holds the whole text, the text printed and
  // typed back is read as iconv reads it, and so comes back as it was
  // whenever iconv gives it back unchanged.
  if (showable) {
    std::string again = typed(shown, codeset, true, data);
    require(from_terminal.whole(shown, back) && again == back,
            "printed text typed back is read as iconv reads it");
    require(back != text || again == text, "printed text typed back comes back unchanged");
  }
}
