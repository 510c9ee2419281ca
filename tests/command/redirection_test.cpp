// "> FILE", ">> FILE" and "< FILE": internal commands and started programs
// write into the file; failures still show on the screen in the failure
// colour, which is all a caller that watches the screen has to go by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command/command_fixture.h"
#include "outside/command/redirection.h"
#include "pcside/dos/dos.h"

namespace {

using commandtest::DosLines;
using commandtest::RunLine;
using commandtest::ScreenLine;
using testsupport::screenAttribute;

// Runs command lines with redirections and checks the files they fill, the screen and the colour
// of failures. SetUp links AREAD into a folder on the machine's PATH, so tests can start it by its
// bare name, and makes C: current. Most tests pass whole lines through RunLine; the later ones use
// StandardRedirection and the DOS handle calls directly, which shows the handle swapping by
// itself.
class Redirection : public ::testing::Test {
 protected:
  commandtest::CommandMachine m;

  void SetUp() override {
    m.linkProgram('C', "JANUS/AREAD.EXE", "AREAD");
    pcside::dos::selectDrive(2);
    commandtest::PrepareScreen(0x07);
  }
};

TEST_F(Redirection, InternalCommandsWriteIntoTheFileAndTheScreenComesBack) {
  // The blank before ">" belongs to the text, as it always has.
  ASSERT_EQ(RunLine("ECHO hello > D:\\OUT.TXT"), 0);
  // The blank typed before ">" is written too; the next line has none before ">>", so "again" ends
  // without one.
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), "hello \r\n");
  ASSERT_EQ(RunLine("echo again>>d:\\out.txt"), 0);
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), "hello \r\nagain\r\n");
  ASSERT_EQ(RunLine("VER >D:\\OUT.TXT"), 0);
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), DosLines({"", "DOS Version 3.30"})) << "> replaces the file";
  m.writeFile('C', "NOTE.TXT", "typed\r\ntext\x1a after the end");
  ASSERT_EQ(RunLine("TYPE NOTE.TXT >> D:\\OUT.TXT"), 0);
  // TYPE stops at the 0x1A end-of-file mark, so "text" arrives with no line end and nothing after
  // the mark is copied.
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), DosLines({"", "DOS Version 3.30", "typed"}) + "text");
  EXPECT_EQ(ScreenLine(1), "");

  // Shows that the redirection lasted for one command only.
  ASSERT_EQ(RunLine("ECHO back on the screen"), 0);
  EXPECT_EQ(ScreenLine(1), "back on the screen");
}

TEST_F(Redirection, AStartedProgramWritesIntoTheFile) {
  // The dh0 folder lies beside the folder of drive C:, hence the "..", and AREAD reaches it as
  // DH0:.
  m.writeFile('C', "../dh0/notes.txt", "amiga\n");
  ASSERT_EQ(RunLine("AREAD DH0:notes.txt C:\\NOTES.TXT > D:\\LOG.TXT"), 0);
  ASSERT_EQ(RunLine("AREAD DH0:notes.txt C:\\NOTES2.TXT /B >> D:\\LOG.TXT"), 0);
  // "amiga" and its line feed are 6 bytes. Text mode writes the line feed as CR LF, which makes 7;
  // /B copies the 6 unchanged.
  EXPECT_EQ(m.readFile('D', "LOG.TXT"), DosLines({"AREAD: DH0:notes.txt -> C:\\NOTES.TXT (7 bytes, text)",
                                                  "AREAD: DH0:notes.txt -> C:\\NOTES2.TXT (6 bytes, binary)"}));
  EXPECT_EQ(m.readFile('C', "NOTES.TXT"), "amiga\r\n");
  EXPECT_EQ(ScreenLine(1), "");
}

TEST_F(Redirection, AProgramThatIsNotOursGetsTheFileAsItsStandardOutput) {
  m.writeFile('C', "DOS/HOSTECHO.EXE", "#!/bin/sh\necho \"host $1\"\n");
  // The host needs the execute permission to start the script.
  std::filesystem::permissions(m.drive('C') + "/DOS/HOSTECHO.EXE", std::filesystem::perms::owner_all);
  ASSERT_EQ(RunLine("HOSTECHO one > D:\\OUT.TXT"), 0);
  ASSERT_EQ(RunLine("HOSTECHO two >> D:\\OUT.TXT"), 0);
  // The line ends are bare line feeds: what the script writes reaches the file without being
  // turned into DOS lines.
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), "host one\nhost two\n");
  ASSERT_EQ(RunLine("HOSTECHO gone > NUL"), 0);
  // NUL has to be taken as the device; a host file of that name would mean it was opened as an
  // ordinary path.
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/NUL"));
}

TEST_F(Redirection, AChildInterpreterWritesIntoTheFileItsParentRedirected) {
  m.linkProgram('C', "COMMAND.COM", "COMMAND");
  ASSERT_EQ(RunLine("C:\\COMMAND /C ECHO from the child > D:\\OUT.TXT"), 0);
  ASSERT_EQ(RunLine("C:\\COMMAND.COM /C VER >> D:\\OUT.TXT"), 0);
  // The blank before ">" ends up in the child's ECHO text, and VER starts with an empty line.
  EXPECT_EQ(m.readFile('D', "OUT.TXT"), DosLines({"from the child ", "", "DOS Version 3.30"}));
  EXPECT_EQ(ScreenLine(1), "");
}

// The transfer program's test: the screen colour under the first cell of its
// output area after the command line ran.
TEST_F(Redirection, AFailedCommandColoursTheFirstCellOfTheOutputAreaEvenWhenRedirected) {
  m.writeFile('C', "../ram/PCDLIST.BBD", "RAM:\r\n");
  struct Case {
    const char* line;
    bool fails;
    const char* screen;
  } cases[] = {
      {"AREAD RAM:PCDLIST.BBD PCDLIST.BBD /B", false, "AREAD: RAM:PCDLIST.BBD -> C:\\PCDLIST.BBD (6 bytes, binary)"},
      {"AREAD RAM:PCDLIST.BBD PCDLIST.BBD /B > D:\\LOG.TXT", false, ""},
      {"AREAD RAM:NOSUCH.BBD PCDLIST.BBD /B", true, "AREAD: Object not found: RAM:NOSUCH.BBD"},
      {"AREAD RAM:NOSUCH.BBD PCDLIST.BBD /B > D:\\LOG.TXT", true, "AREAD: Object not found: RAM:NOSUCH.BBD"},
      {"DIR >$$~~DIR$ C:\\", false, ""},
      {"DIR >$$~~DIR$ C:\\NOSUCH\\", true, "Path not found"},
      {"NOSUCH RAM:X Y /B", true, "Bad command or file name"},
      {"ECHO x > Q:\\LOG.TXT", true, "File creation error"},
  };
  for (const Case& c : cases) {
    // Row 23 stands for the caller's output area, set to 0x1F so that a different colour there
    // means failure.
    commandtest::PrepareScreen(0x1F, 23);
    RunLine(c.line);
    EXPECT_EQ(screenAttribute(1, 23) != 0x1F, c.fails) << c.line;
    EXPECT_EQ(ScreenLine(23), c.screen) << c.line;
  }
  // The cases run in order: the second one writes its report into LOG.TXT, then the failing fourth
  // one empties the file through ">" and puts its message on the screen. The last case names
  // another drive and leaves it alone.
  EXPECT_EQ(m.readFile('D', "LOG.TXT"), "") << "the failed run left its output file empty";
}

TEST_F(Redirection, ATargetThatCannotBeMadeRunsNothing) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"ECHO lost > Q:\\OUT.TXT", "File creation error"},
      {"ECHO lost > B:\\OUT.TXT", "File creation error"},
      {"ECHO lost > C:\\NOSUCH\\OUT.TXT", "File creation error"},
      {"ECHO lost < C:\\NOSUCH.TXT", "File not found"},
      {"ECHO lost >", "Syntax error"},
      {"DIR | SORT", "Pipes are not supported"},
  };
  for (const Case& c : cases) {
    commandtest::PrepareScreen(0x07);
    EXPECT_EQ(RunLine(c.line), 1) << c.line;
    EXPECT_EQ(ScreenLine(1), c.message) << c.line;
    EXPECT_EQ(screenAttribute(1, 1), 0x0C) << c.line;
    // An empty second row shows that the command did not run after the message: "lost" would have
    // appeared there.
    EXPECT_EQ(ScreenLine(2), "") << c.line;
  }
}

TEST_F(Redirection, StandardInputComesFromTheFileWhileTheCommandRuns) {
  m.writeFile('C', "INPUT.TXT", "from the file");
  {
    // The inner block matters: r puts the old handles back when it is destroyed at the closing
    // brace, which the checks after the block rely on.
    command::StandardRedirection r;
    command::Redirections in;
    in.input = "C:\\INPUT.TXT";
    // An empty string from apply means success; otherwise it would hold the message.
    ASSERT_EQ(r.apply(in), "");
    char buffer[32] = {};
    size_t got = 0;
    ASSERT_EQ(pcside::dos::readFile(0, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(std::string(buffer, got), "from the file");
    EXPECT_FALSE(pcside::dos::isDevice(0));
  }
  EXPECT_TRUE(pcside::dos::isDevice(0)) << "the keyboard is standard input again";
  // Only input was redirected, so standard output must still be the screen.
  EXPECT_TRUE(pcside::dos::isDevice(1));
}

TEST(HandleCopies, ACopySharesTheFilePositionAndOutlivesTheOriginal) {
  commandtest::CommandMachine m;
  namespace dos = pcside::dos;
  dos::Handle file = -1, copy = -1;
  ASSERT_EQ(dos::createFile("C:\\SHARED.TXT", 0, file), 0);
  ASSERT_EQ(dos::duplicateHandle(file, copy), 0);
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(file, "one ", 4, done), 0);
  // The shared position stands at 4 after "one ", so the copy continues there instead of
  // overwriting it.
  ASSERT_EQ(dos::writeFile(copy, "two ", 4, done), 0);
  ASSERT_EQ(dos::closeFile(file), 0);
  ASSERT_EQ(dos::writeFile(copy, "three", 5, done), 0);
  // A forced copy onto an open handle closes what was there first.
  dos::Handle other = -1;
  ASSERT_EQ(dos::createFile("C:\\OTHER.TXT", 0, other), 0);
  // From here "other" refers to SHARED.TXT, so the "!" lands at position 13, after "one two
  // three", and OTHER.TXT stays empty.
  ASSERT_EQ(dos::forceDuplicateHandle(copy, other), 0);
  ASSERT_EQ(dos::writeFile(other, "!", 1, done), 0);
  ASSERT_EQ(dos::closeFile(copy), 0);
  ASSERT_EQ(dos::closeFile(other), 0);
  EXPECT_EQ(m.readFile('C', "SHARED.TXT"), "one two three!");
  EXPECT_EQ(m.readFile('C', "OTHER.TXT"), "");
  // Handle 19 is not open, so there is nothing to copy. Handle 20 is refused as a target, being
  // one past the usual DOS table of 20 handles, 0 to 19.
  EXPECT_EQ(dos::duplicateHandle(19, copy), dos::kInvalidHandle);
  EXPECT_EQ(dos::forceDuplicateHandle(1, 20), dos::kInvalidHandle);
}

}  // namespace
