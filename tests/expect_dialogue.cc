#include "tests/expect_dialogue.h"

#include <gtest/gtest.h>

#include "tests/gbk.h"

void expect_dialogue(program_edition e, const std::string& typed, const std::string& printed_lf,
                     const std::string& folder) {
  program_run run = run_program(program_path(e), gbk(typed), folder);
  EXPECT_EQ(run.status, 0);
  std::string shown = utf8_from_gbk(run.output);
  const std::string printed = as_printed(printed_lf);
  // The texts are compared as UTF-8 first, so that a failure reads as text.
  if (shown != printed) {
    std::size_t same = 0;
    while (same < shown.size() && same < printed.size() && shown[same] == printed[same]) {
      ++same;
    }
    // Back to the line's start, since the differing byte may fall inside a UTF-8 character:
    // "ab\ncx" against "ab\ncd" differs at 4 and is shown from 3.
    same = printed.rfind('\n', same) == std::string::npos ? 0 : printed.rfind('\n', same) + 1;
    ADD_FAILURE() << "from byte " << same << ", printed:\n"
                  << shown.substr(same) << "\n-- expected:\n"
                  << printed.substr(same);
  } else {
    // EXPECT_TRUE, unlike EXPECT_EQ, keeps raw GBK out of the failure message.
    EXPECT_TRUE(run.output == gbk(printed)) << "the GBK bytes differ";
  }
}
