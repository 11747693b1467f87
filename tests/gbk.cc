/*
 * Converts test texts between UTF-8 and GBK or GB18030 through iconv, with convert turning a text
 * that does not convert into a test failure while still returning the part before it.
 */
#include "tests/gbk.h"

#include <gtest/gtest.h>
#include <iconv.h>

bool converted_exactly(std::string_view text, const char* to, const char* from,
                       std::string& result) {
  result.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  bool whole = true;
  while (in_left > 0) {
    char chunk[4096];
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    result.append(chunk, out - chunk);
    // E2BIG only means the chunk is full: iconv has already moved in and in_left on, so 5000 ASCII
    // letters come out as 4096 and then 904. Stopping on other errors keeps a bad byte from
    // looping forever.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      whole = false;
      break;
    }
  }
  iconv_close(cd);
  return whole;
}

namespace {

std::string convert(std::string_view text, const char* to, const char* from) {
  std::string result;
  if (!converted_exactly(text, to, from, result)) {
    ADD_FAILURE() << "text not convertible from " << from << " to " << to;
  }
  return result;
}

}  // namespace

std::string gbk(std::string_view utf8) { return convert(utf8, "GBK", "UTF-8"); }

std::string utf8_from_gbk(std::string_view bytes) { return convert(bytes, "UTF-8", "GBK"); }

std::string gb18030(std::string_view utf8) { return convert(utf8, "GB18030", "UTF-8"); }

std::string utf8_from_gb18030(std::string_view bytes) { return convert(bytes, "UTF-8", "GB18030"); }
