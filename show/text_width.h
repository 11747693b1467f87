// How many columns a text takes where it is shown. A table measures this
// to line up its columns. The measure depends on the terminal, so the
// table is given one.
#ifndef SHOW_TEXT_WIDTH_H
#define SHOW_TEXT_WIDTH_H

#include <cstddef>
#include <string_view>

class text_width {
 public:
  // Returns the number of columns that `text` (GB18030 bytes, whole
  // characters) takes.
  virtual std::size_t columns(std::string_view text) const = 0;

 protected:
  ~text_width() = default;
};

// The GBK rule (display_width). It measures the bytes as a GBK or GB18030
// terminal shows them, which is also how a C-locale terminal that takes
// them unchanged shows them.
const text_width& gbk_text_width();

// Measures text as this program's standard output shows it. On a terminal
// whose encoding the output is converted to (mostly UTF-8), it measures the
// converted text as the locale does. Elsewhere it uses the GBK rule.
// (posix_output_width.cc, windows_output_width.cc)
const text_width& standard_output_width();

#endif  // SHOW_TEXT_WIDTH_H
