// How many columns a text takes where it is shown: what a table measures
// to line up its columns. The measure depends on the terminal, so the
// table is given one.
#ifndef SHOW_TEXT_WIDTH_H
#define SHOW_TEXT_WIDTH_H

#include <cstddef>
#include <string_view>

class text_width {
 public:
  // The columns that `text` (GB18030 bytes, whole characters) takes.
  virtual std::size_t columns(std::string_view text) const = 0;

 protected:
  ~text_width() = default;
};

// The GBK rule (display_width): as a GBK or GB18030 terminal shows the
// bytes, and as a C-locale terminal that takes them as they are does.
const text_width& gbk_text_width();

// As this program's standard output shows text: on a terminal whose
// encoding the output is converted to (UTF-8 above all), as the locale
// measures the converted text; elsewhere by the GBK rule.
// (posix_output_width.cc, windows_output_width.cc)
const text_width& standard_output_width();

#endif  // SHOW_TEXT_WIDTH_H
