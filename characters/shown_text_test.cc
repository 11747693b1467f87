#include "characters/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gbk.h"

namespace {

TEST(ShownText, ControlBytesAndBrokenCharactersAreEscapedTheRestKept) {
  using namespace std::string_literals;
  struct {
    std::string bytes, shown;
  } const cases[] = {
      {"Alice", "Alice"},
      {"", ""},
      {gbk("张三"), gbk("张三")},
      {"\xFE\x9F", "\xFE\x9F"},                  // 䶮, outside GBK
      {"\x95\x34\xB2\x35", "\x95\x34\xB2\x35"},  // 𠮷, four bytes
      {"A\\B ~!", "A\\B ~!"},
      {"Bo\x1b[Db", "Bo\\x1b[Db"},
      {"\x1b[1A\x1b[2K", "\\x1b[1A\\x1b[2K"},
      {"\0\x01\x08\x09\x0a\x0d\x1f\x7f"s, "\\x00\\x01\\x08\\x09\\x0a\\x0d\\x1f\\x7f"},
      {"\x7f" + gbk("王"), "\\x7f" + gbk("王")},
      // A character cut short: its lead byte is escaped, not joined with
      // the backslash of an escape after it (0x81 0x5C is a character).
      {"\x81\x1b", "\\x81\\x1b"},
      {gbk("王") + "\xCE", gbk("王") + "\\xce"},
      {"\x80\xFF", "\\x80\\xff"},
      {"\x81\x30\x81", "\\x810\\x81"},  // a four-byte character cut short
      // C1 controls, which a UTF-8 terminal gets whole: U+0080, U+009B
      // (CSI), U+009F; U+00A0 after them is no control.
      {"\x81\x30\x81\x30", "\\x81\\x30\\x81\\x30"},
      {"a\x81\x30\x83\x37[2J", "a\\x81\\x30\\x83\\x37[2J"},
      {"\x81\x30\x84\x31\x81\x30\x84\x32", "\\x81\\x30\\x84\\x31\x81\x30\x84\x32"},
      // A bidirectional control (U+202E), which could make a name show as
      // another, and four bytes that GB18030 gives no character.
      {"Bob\x81\x36\xA7\x31"
       "evilA",
       "Bob\\x81\\x36\\xa7\\x31"
       "evilA"},
      {"\xE3\x32\x9A\x36", "\\xe32\\x9a6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shown_text(c.bytes), c.shown);
  }
}

}  // namespace
