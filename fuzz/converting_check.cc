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

  // `text` in one call to iconv, into `out`; false where it is not whole
  // characters the other codeset holds (`out` then holds what came before).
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

  // Converts as far as it can: returns the bytes left at the first it
  // cannot, and why (errno), in `stop`.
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

// Whether `text` is the start of a GB18030 character, cut short.
bool cut_short(std::string_view text) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty() || text.size() > 3 || at(0) < 0x81 || at(0) > 0xFE) return false;
  if (text.size() >= 2 && (at(1) < 0x30 || at(1) > 0x39)) return false;
  return text.size() < 3 || (at(2) >= 0x81 && at(2) <= 0xFE);
}

// GB18030 text as the sink promises to print it: each character converted,
// one '?' for each that the codeset cannot show and for each byte that
// starts none; a character cut short at the end held back for what comes.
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

// Typed text as the source promises to give it: converted to GB18030, each
// byte that is no character (or the start of one the input cut short)
// becoming one gb18030_unconvertible.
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

// The `index`th of the sizes the header's bytes at `at` give, cycled.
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
    // A piece of its own, so that a read past it is caught.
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

// A terminal that hands out pieces, one a read, and can throw away all
// that was typed ahead.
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

// After the first read, what was typed ahead dropped: the first read is
// the start of what all of it gives, and nothing comes after the drop, not
// even what the source held.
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

  // Printing: the same bytes however the text is split into writes and
  // whether ASCII passes as it is; those the sink's own rule says, and
  // one iconv call's on text the terminal can show whole.
  std::string shown = printed(text, codeset, false, nullptr);
  require(
      printed(text, codeset, true, data) == shown && printed(text, codeset, false, data) == shown,
      "what is printed does not depend on the writes or the ASCII pass-through");
  require(shown == printed_model(to_terminal, text),
          "what the terminal cannot show is one '?' a character or a stray byte");
  std::string converted;
  bool showable = to_terminal.whole(text, converted);
  require(!showable || shown == converted, "valid text is printed as one iconv call gives it");

  // Typing: the same however the terminal hands it out and whatever the
  // caller's buffer; each byte that is no character marked.
  std::string got = typed(text, codeset, false, nullptr);
  require(typed(text, codeset, true, data) == got && typed(text, codeset, false, data) == got,
          "what is typed does not depend on the reads, the buffer or the ASCII pass-through");
  require(got == typed_model(from_terminal, text),
          "each typed byte that is no character becomes one gb18030_unconvertible");
  std::string back;
  require(!from_terminal.whole(text, back) || got == back,
          "valid typed text is read as one iconv call gives it");
  check_dropping(text, codeset, data, got);

  // GB18030 printed and typed back comes back as it was, where the
  // terminal's codeset holds it.
  if (showable) {
    std::string again = typed(shown, codeset, true, data);
    require(from_terminal.whole(shown, back) && again == back,
            "printed text typed back is read as iconv reads it");
    require(back != text || again == text, "printed text typed back comes back unchanged");
  }
}
