#include <windows.h>

#include "console/utf8_text.h"

namespace {

constexpr UINT gb18030_code_page = 54936;
constexpr UINT gbk_code_page = 936;

}  // namespace

bool utf8_from_gb18030(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  if (bytes.empty()) return true;
  // The console's own choice (windows_console.cc): GBK still covers every
  // GBK name where the system lacks GB18030.
  UINT page = IsValidCodePage(gb18030_code_page) ? gb18030_code_page : gbk_code_page;
  int size = static_cast<int>(bytes.size());
  std::wstring wide(bytes.size(), L'\0');
  int units = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                                  size);
  if (units <= 0) return false;
  // A UTF-16 unit takes at most three bytes of UTF-8, a pair of them four.
  utf8.resize(static_cast<std::size_t>(units) * 3);
  int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units,
                                    utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  if (written <= 0) return false;
  utf8.resize(static_cast<std::size_t>(written));
  return true;
}
