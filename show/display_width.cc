#include "show/display_width.h"

#include "characters/gb18030.h"
#include "show/text_width.h"

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    // A byte that starts no whole character counts as one column on its
    // own.
    std::size_t length = gb18030_length(text.data(), text.size());
    if (length == 0) length = 1;
    width += length == 1 ? 1 : 2;
    text.remove_prefix(length);
  }
  return width;
}

namespace {

class gbk_rule final : public text_width {
 public:
  std::size_t columns(std::string_view text) const override { return display_width(text); }
};

}  // namespace

const text_width& gbk_text_width() {
  static const gbk_rule rule;
  return rule;
}
