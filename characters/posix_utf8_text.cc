// Both directions are converted by iconv. GB18030 has every Unicode
// character, so converting UTF-8 to GB18030 fails only on bytes that are
// not a UTF-8 character (or are one that is cut off).
#include <errno.h>
#include <iconv.h>

#include "characters/utf8_text.h"

namespace {

// Holds one conversion descriptor for as long as the object lives, so it is not copyable: a copy
// would close the same descriptor twice. The descriptor carries state from call to call, so calls
// on one object must not overlap.
class iconv_converter final : public utf8_converter {
 public:
  iconv_converter() : cd_(iconv_open("GB18030", "UTF-8")) {}
  ~iconv_converter() {
    if (cd_ != invalid()) iconv_close(cd_);
  }
  iconv_converter(const iconv_converter&) = delete;
  iconv_converter& operator=(const iconv_converter&) = delete;

  utf8_conversion to_gb18030(std::string_view utf8, std::string& gb18030) const override {
    if (cd_ == invalid()) return utf8_conversion::no_gb18030;
    // Back to the initial state, so that nothing of an earlier call that failed midway affects
    // this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    while (in_left > 0) {
      char piece[1024];
      char* out = piece;
      std::size_t out_left = sizeof piece;
      std::size_t done = iconv(cd_, &in, &in_left, &out, &out_left);
      gb18030.append(piece, static_cast<std::size_t>(out - piece));
      if (done != static_cast<std::size_t>(-1)) continue;
      // Only the piece was full: what fitted is already appended and `in` has moved past it, so
      // the next turn goes on from there.
      if (errno == E2BIG) continue;
      return errno == EILSEQ || errno == EINVAL ? utf8_conversion::not_utf8
                                                : utf8_conversion::no_gb18030;
    }
    return utf8_conversion::converted;
  }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

  iconv_t cd_;
};

}  // namespace

const utf8_converter& native_utf8_converter() {
  static const iconv_converter converter;
  return converter;
}

bool utf8_from_gb18030(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  // Empty text succeeds even where no converter can be opened.
  if (bytes.empty()) return true;
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A GB18030 character takes at most twice as many bytes in UTF-8.
  utf8.resize(bytes.size() * 2);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out = utf8.data();
  std::size_t out_left = utf8.size();
  bool whole =
      iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
  iconv_close(cd);
  // Cuts off the unused room: one two-byte character gets 4 bytes, fills 3 and leaves `out_left`
  // at 1.
  utf8.resize(utf8.size() - out_left);
  return whole;
}
