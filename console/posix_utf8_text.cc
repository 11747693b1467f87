/*
 * Converts with an iconv descriptor opened and closed in each call, into a string sized for the
 * worst case and then trimmed.
 */
#include <iconv.h>

#include "console/utf8_text.h"

bool utf8_from_gb18030(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  if (bytes.empty()) return true;
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A character of GB18030 takes at most twice its bytes in UTF-8.
  utf8.resize(bytes.size() * 2);
  // iconv's parameter is not const, though it only reads the input.
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out = utf8.data();
  std::size_t out_left = utf8.size();
  bool whole = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
               in_left == 0;
  iconv_close(cd);
  utf8.resize(utf8.size() - out_left);
  return whole;
}
