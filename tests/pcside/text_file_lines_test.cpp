// The DOS text-line reader under its two sets of rules: the shell's (CR, CR LF
// or LF end a line, Ctrl-Z ends the text, 255 characters a line) and CR-only
// lines with nothing else special.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/text_file_lines.h"
#include "support/test_machine.h"

namespace {

// The tests write a file to drive C, open it by its DOS path and collect lines with next() until
// it returns false. A reader built without rules follows the shell's, and this constant turns each
// of those off. Open and rewind return 0 or a DOS error code, which is checked before lines are
// read.
constexpr pcside::TextLineRules kCarriageReturnOnly{
    .lineFeedEndsLine = false, .ctrlZEndsText = false, .longestLine = std::string::npos};

std::vector<std::string> readAll(pcside::TextFileLines& file) {
  std::vector<std::string> lines;
  for (std::string line; file.next(line);) lines.push_back(line);
  return lines;
}

TEST(TextFileLines, LinesEndAsTheRulesSay) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> shell, crOnly;
  };
  // Longer than the shell's 255: that reader drops the other 45 characters and goes on with "z",
  // while npos as the limit keeps all 300.
  const std::string longLine(300, 'x');
  // In the CR-only results a line feed directly after a CR still vanishes, but one standing alone
  // stays in the text, as in "c\nd".
  const Case cases[] = {
      {"line ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"a", "b", "c\nd"}},
      {"empty lines", "\r\n\r\n\n", {"", "", ""}, {"", "", "\n"}},
      {"end of text mark", "a\r\nb\x1A" "c\r\n", {"a", "b"}, {"a", "b\x1A" "c"}},
      {"long line", longLine + "\r\nz", {longLine.substr(0, 255), "z"}, {longLine, "z"}},
      {"no text", "", {}, {}},
  };
  testsupport::TestMachine m;
  for (const Case& c : cases) {
    m.writeFile('C', "LINES.TXT", c.content);
    pcside::TextFileLines shell;
    pcside::TextFileLines crOnly(kCarriageReturnOnly);
    ASSERT_EQ(shell.open("C:\\LINES.TXT"), 0);
    ASSERT_EQ(crOnly.open("C:\\LINES.TXT"), 0);
    EXPECT_EQ(readAll(shell), c.shell) << c.name;
    EXPECT_EQ(readAll(crOnly), c.crOnly) << c.name;
    // next() returns false at the end, so error() must confirm that no failure cut the list short.
    EXPECT_EQ(shell.error(), 0);
  }
}

TEST(TextFileLines, RewindStartsAgainAndAMissingFileIsADosError) {
  testsupport::TestMachine m;
  m.writeFile('C', "TWO.TXT", "one\r\ntwo\r\n");
  pcside::TextFileLines file;
  ASSERT_EQ(file.open("C:\\TWO.TXT"), 0);
  std::string line;
  ASSERT_TRUE(file.next(line));
  EXPECT_TRUE(file.more());
  ASSERT_EQ(file.rewind(), 0);
  EXPECT_EQ(readAll(file), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(file.more());
  EXPECT_EQ(file.open("C:\\NONE.TXT"), pcside::dos::kFileNotFound);
}

}  // namespace
