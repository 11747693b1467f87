// Converts UTF-8 to GB18030 through UTF-16 with the system's code pages.
// UTF-8 is read strictly (MB_ERR_INVALID_CHARS), and the text is then
// written in code page 54936, or in 936 (GBK) where the system lacks 54936.
// No character is replaced by a best fit or by a default character.
#include <windows.h>

#include <memory>

#include "characters/utf8_text.h"

namespace {

constexpr UINT gb18030_code_page = 54936;
constexpr UINT gbk_code_page = 936;

class code_page_converter final : public utf8_converter {
 public:
  utf8_conversion to_gb18030(std::string_view utf8, std::string& gb18030) const override {
    if (utf8.empty()) return utf8_conversion::converted;
    if (utf8.size() > 0x1000000) return utf8_conversion::no_gb18030;
    int size = static_cast<int>(utf8.size());
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (units <= 0) return utf8_conversion::not_utf8;
    auto wide = std::make_unique<wchar_t[]>(static_cast<std::size_t>(units));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.get(), units) !=
        units) {
      return utf8_conversion::not_utf8;
    }
    bool gb18030_there = IsValidCodePage(gb18030_code_page) != 0;
    UINT page = gb18030_there ? gb18030_code_page : gbk_code_page;
    DWORD flags = gb18030_there ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* defaulted_at = gb18030_there ? nullptr : &defaulted;
    int bytes =
        WideCharToMultiByte(page, flags, wide.get(), units, nullptr, 0, nullptr, defaulted_at);
    if (bytes <= 0 || defaulted) return utf8_conversion::no_gb18030;
    std::size_t at = gb18030.size();
    gb18030.resize(at + static_cast<std::size_t>(bytes));
    if (WideCharToMultiByte(page, flags, wide.get(), units, gb18030.data() + at, bytes, nullptr,
                            defaulted_at) != bytes ||
        defaulted) {
      return utf8_conversion::no_gb18030;
    }
    return utf8_conversion::converted;
  }
};

}  // namespace

const utf8_converter& native_utf8_converter() {
  static const code_page_converter converter;
  return converter;
}

bool utf8_from_gb18030(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  if (bytes.empty()) return true;
  // This is the same choice the console makes (windows_console.cc). Where
  // the system lacks GB18030, GBK still covers every name that is in GBK.
  UINT page = IsValidCodePage(gb18030_code_page) ? gb18030_code_page : gbk_code_page;
  int size = static_cast<int>(bytes.size());
  std::wstring wide(bytes.size(), L'\0');
  int units =
      MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), size);
  if (units <= 0) return false;
  // One UTF-16 unit takes at most three bytes of UTF-8, and a surrogate
  // pair takes four.
  utf8.resize(static_cast<std::size_t>(units) * 3);
  int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr);
  if (written <= 0) return false;
  utf8.resize(static_cast<std::size_t>(written));
  return true;
}
