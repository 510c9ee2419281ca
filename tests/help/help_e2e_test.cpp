// The help programs started by the shell on a demo machine, through the
// launcher: F1 or F2, a page, the end, the shell's result box over what the
// help program left, and the main screen rebuilt after RETURN.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace {

// The tests share one demo folder, so the set-up command runs once for the suite. Files stay there
// from one test to the next, so dump names must differ or a test could read another's screen.
class HelpFromShell : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/pcside-help-demo-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    std::string output;
    ASSERT_EQ(0, testsupport::runCommand(testsupport::binFolder() + "/pcside init '" + folder_ + "'", &output))
        << output;
  }
  static void TearDownTestSuite() {
    // With an error code the removal does not throw on failure, so leftovers in /tmp do not fail
    // the run.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::string dump(const std::string& name) const { return folder_ + "/" + name; }

  testsupport::RunResult runShell(const std::string& keys) {
    return testsupport::runHeadless(folder_, "C:\\VARNOK\\VARNOKSW.EXE", keys, "", "C:\\VARNOK");
  }

  static std::string folder_;
};

std::string HelpFromShell::folder_;

TEST_F(HelpFromShell, F1ShowsAPageAndTheShellReportsAndRebuilds) {
  std::string inside = dump("f1-inside.txt"), box = dump("f1-box.txt"), rebuilt = dump("f1-main.txt");
  // F1 starts the help program, C opens its Copy page and the second F1 ends it. Enter then closes
  // the result box.
  auto r = runShell("<F1>C<dump:" + inside + "><F1><dump:" + box + "><Enter><dump:" + rebuilt + ">");
  // The script ran out with the shell back in its key loop.
  EXPECT_EQ(124, r.exitCode) << r.output;

  auto help = testsupport::readDump(inside);
  ASSERT_TRUE(help.valid);
  EXPECT_EQ("*** HELP MODE ***", help.text(1, 25, 17));
  EXPECT_EQ("FILE:  Copy Help", help.text(34, 2, 16));
  // Screen column 2 is the window's first column, so the expected text begins with the blank
  // before PURPOSE.
  EXPECT_EQ(" PURPOSE:  Allows the user to copy a file.", help.text(2, 4, 42));

  auto result = testsupport::readDump(box);
  ASSERT_TRUE(result.valid);
  // The length counts screen cells, not bytes: eight for the word and one for the frame character
  // on either side.
  EXPECT_EQ("╡Success!╞", result.text(23, 22, 10));
  EXPECT_EQ("Help Executed OK!", result.text(33, 23, 17));
  // What the help program left stays under the box.
  EXPECT_EQ("FILE:  Copy Help", result.text(34, 2, 16));

  auto main = testsupport::readDump(rebuilt);
  ASSERT_TRUE(main.valid);
  EXPECT_EQ("VARNOK V1.4sw", main.text(38, 25, 13));
  EXPECT_EQ("FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView",
            main.text(2, 19, 73));
  // The lines count from 0, so this is screen row 2, where the help page had its title.
  EXPECT_EQ(std::string::npos, main.lines[1].find("Copy Help"));
}

TEST_F(HelpFromShell, F2ShowsAPageAndZeroReturnsToTheShell) {
  std::string inside = dump("f2-inside.txt"), box = dump("f2-box.txt"), rebuilt = dump("f2-main.txt");
  // Here 4 opens the Product List page and 0, not F2, ends the help program.
  auto r = runShell("<F2>4<dump:" + inside + ">0<dump:" + box + "><Enter><dump:" + rebuilt + ">");
  EXPECT_EQ(124, r.exitCode) << r.output;

  auto help = testsupport::readDump(inside);
  ASSERT_TRUE(help.valid);
  EXPECT_EQ("TARVISH   0 TO QUIT!", help.text(1, 25, 20));
  EXPECT_EQ("MORVA V1.4", help.text(38, 25, 10));
  EXPECT_EQ("Product List:", help.text(36, 2, 13));

  auto result = testsupport::readDump(box);
  ASSERT_TRUE(result.valid);
  EXPECT_EQ("╡Success!╞", result.text(23, 22, 10));
  EXPECT_EQ("Tarvish OK!", result.text(36, 23, 11));
  EXPECT_EQ("Product List:", result.text(36, 2, 13));

  auto main = testsupport::readDump(rebuilt);
  ASSERT_TRUE(main.valid);
  EXPECT_EQ("VARNOK V1.4sw", main.text(38, 25, 13));
  EXPECT_EQ(" DIR: Change Make Remove -Par =Prev \\Root", main.text(2, 20, 41));
  EXPECT_EQ(std::string::npos, main.lines[1].find("Product List:"));
}

}  // namespace
