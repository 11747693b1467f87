#include "show/page_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageHeader, TheNameIsCentredWithEachAmpersandDoubled) {
  struct {
    std::string name, header;
  } const cases[] = {
      {"singer.dat", "&Csinger.dat"},
      {"", "&C"},
      {"初赛&复赛.dat", "&C初赛&&复赛.dat"},
      {"&&", "&C&&&&"},
      {"&P of &N", "&C&&P of &&N"},
      // A plain & before G or [Picture] would be taken as the place of a
      // picture, so an empty change of style is put between them.
      {"A&G.dat", "&CA&&&\"-,Regular\"G.dat"},
      {"x&[Picture].dat", "&Cx&&&\"-,Regular\"[Picture].dat"},
      {"a&g&", "&Ca&&g&&"},
      {"李𠮷.dat", "&C李𠮷.dat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_header(c.name), c.header) << c.name;
  }
}

// A header holds at most 255 UTF-16 code units, counting &C and each &&.
// A character beyond the BMP (𠮷) counts as two. For a longer name, its end
// is kept after "…".
TEST(PageHeader, ALongNameKeepsItsEndWithinTheLimit) {
  const std::string rare = "𠮷";
  auto repeat = [](const std::string& s, std::size_t n) {
    std::string r;
    for (std::size_t i = 0; i < n; ++i) r += s;
    return r;
  };
  struct {
    std::string name, header;
  } const cases[] = {
      {repeat("n", 253), "&C" + repeat("n", 253)},
      {"a" + repeat("n", 253), "&C…" + repeat("n", 252)},
      {repeat("/", 100) + repeat("n", 300) + ".dat", "&C…" + repeat("n", 248) + ".dat"},
      {repeat(rare, 126) + "n", "&C" + repeat(rare, 126) + "n"},
      {repeat(rare, 127), "&C…" + repeat(rare, 126)},
      {repeat("&", 127), "&C…" + repeat("&&", 126)},
      {"n" + repeat("&", 126), "&Cn" + repeat("&&", 126)},
      {"nn" + repeat("&", 126), "&C…" + repeat("&&", 126)},
      {repeat("&G", 100), "&C…G" + repeat("&&&\"-,Regular\"G", 16)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_header(c.name), c.header) << c.name;
  }
}

}  // namespace
