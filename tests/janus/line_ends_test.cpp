// Line ends between the sides, also when a CR LF is split between two
// pieces of a transfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/janus/line_ends.h"

namespace {

// The input as it arrives, piece by piece, and the whole output expected from it.
struct Conversion {
  std::vector<std::string> pieces;
  std::string expected;
};

TEST(AmigaToDosText, EveryLineFeedBecomesCrLfOnce) {
  const Conversion cases[] = {
      {{"one\ntwo\n"}, "one\r\ntwo\r\n"},
      {{"\n\n"}, "\r\n\r\n"},
      {{"no end"}, "no end"},
      {{"dos\r\nalready\r\n"}, "dos\r\nalready\r\n"},
      {{"split\r", "\nhere\n"}, "split\r\nhere\r\n"},
      {{"lone\rcr\n"}, "lone\rcr\r\n"},
  };
  for (const Conversion& c : cases) {
    // A new converter for each case, because it remembers across pieces whether the last byte was
    // a CR. Without that, "split\r" and "\nhere\n" would give a second CR.
    janus::AmigaToDosText text;
    std::string out;
    for (const std::string& piece : c.pieces) out += text.convert(piece);
    EXPECT_EQ(out, c.expected) << c.pieces[0];
  }
}

TEST(DosToAmigaText, CrLfBecomesLineFeedAndCtrlZEndsTheText) {
  const Conversion cases[] = {
      {{"one\r\ntwo\r\n"}, "one\ntwo\n"},
      {{"split\r", "\nhere\r\n"}, "split\nhere\n"},
      {{"lone\rcr\r\n"}, "lone\rcr\n"},
      {{"ends in cr\r"}, "ends in cr\r"},
      {{"text\r\n\x1a", "garbage after the end"}, "text\n"},
      {{"cr before end\r\x1a"}, "cr before end\r"},
  };
  for (const Conversion& c : cases) {
    janus::DosToAmigaText text;
    std::string out;
    for (const std::string& piece : c.pieces) out += text.convert(piece);
    // A CR at the end of a piece is held back until the next byte shows whether it belongs to a CR
    // LF. finish() hands out one still waiting, as in "ends in cr\r".
    out += text.finish();
    EXPECT_EQ(out, c.expected) << c.pieces[0];
  }
}

}  // namespace
