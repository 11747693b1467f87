// Where standard output is converted for the terminal (mostly for a UTF-8
// locale), a cell is measured as the terminal receives it. It is converted
// by the same converter the output goes through, and then each character
// takes the columns that the locale's own wcwidth gives it. ·, ë and ǚ are
// two GBK bytes or four GB18030 bytes each, yet a UTF-8 terminal shows
// each of them one column wide.
#include <wchar.h>

#include <cwchar>
#include <string>

#include "show/display_width.h"
#include "show/text_width.h"
#include "terminal/posix_converting_streams.h"
#include "terminal/standard_console.h"

namespace {

class string_sink final : public byte_sink {
 public:
  bool write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }

  std::string bytes;
};

class locale_width final : public text_width {
 public:
  explicit locale_width(const char* codeset) : converting_(converted_, codeset) {}

  bool ready() const { return converting_.ready(); }

  std::size_t columns(std::string_view text) const override {
    // Add a line feed after the cell, so that no part of it is held back
    // for a later write if it ends in a character that is cut short.
    converted_.bytes.clear();
    std::string line(text);
    line += '\n';
    if (!converting_.write(line.data(), line.size()) || converted_.bytes.empty() ||
        converted_.bytes.back() != '\n') {
      return display_width(text);
    }
    std::string_view shown(converted_.bytes.data(), converted_.bytes.size() - 1);
    std::mbstate_t state{};
    std::size_t width = 0;
    while (!shown.empty()) {
      wchar_t character = 0;
      std::size_t length = std::mbrtowc(&character, shown.data(), shown.size(), &state);
      // A locale that cannot read its own encoding (named but not
      // installed) gets the GBK rule, as before there was any other rule.
      if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
        return display_width(text);
      }
      if (length == 0) length = 1;
      int columns = wcwidth(character);
      // A character that the locale knows no width for is drawn in one
      // column.
      width += columns < 0 ? 1 : static_cast<std::size_t>(columns);
      shown.remove_prefix(length);
    }
    return width;
  }

 private:
  mutable string_sink converted_;
  mutable converting_sink converting_;
};

}  // namespace

const text_width& standard_output_width() {
  const char* codeset = standard_output_codeset();
  if (codeset == nullptr) return gbk_text_width();
  static const locale_width measure(codeset);
  if (!measure.ready()) return gbk_text_width();
  return measure;
}
