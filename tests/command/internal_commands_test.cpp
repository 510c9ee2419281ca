// The commands the interpreter carries out itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command/command_fixture.h"
#include "outside/command/interpreter.h"
#include "pcside/dos/dos.h"
#include "pcside/video.h"

namespace {

using commandtest::DosLines;
using commandtest::ScreenLine;
using testsupport::screenAttribute;

// Runs single command lines in one session, so what a line changes, such as a variable, the echo
// state or a request to exit, is there for the next line of the same test. The current drive and
// directory are kept by the DOS layer instead, which is why SetUp selects C:.
class Internal : public ::testing::Test {
 protected:
  commandtest::CommandMachine m;
  command::Session session;

  void SetUp() override {
    std::filesystem::create_directories(m.drive('C') + "/GAMES/SAVE");
    pcside::dos::selectDrive(2);
    commandtest::PrepareScreen(0x07);
  }

  // What the command line wrote on its standard output.
  std::string output(const std::string& line) {
    // No blank goes before the '>', because ECHO and SET would otherwise have one at the end of
    // their text. Only lines that succeed may be passed, as the exit code must be 0.
    EXPECT_EQ(command::runCommandLine(session, line + ">D:\\OUT.TXT"), 0) << line;
    return m.readFile('D', "OUT.TXT");
  }

  // Drive 0 stands for the current one. The directory comes back without drive and leading
  // backslash, so GAMES on drive 2 becomes C:\\GAMES.
  std::string currentDirectory() {
    std::string dir;
    pcside::dos::getCurrentDirectory(0, dir);
    return std::string(1, static_cast<char>('A' + pcside::dos::currentDrive())) + ":\\" + dir;
  }
};

// The PATH shown is the one from the [dos] section of the fixture's machine. ECHO drops the blanks
// before its text but keeps those inside it.
TEST_F(Internal, EchoVerVolSetAndPathWriteTheirLines) {
  struct Case {
    const char* line;
    std::string expected;
  } cases[] = {
      {"ECHO hello world", DosLines({"hello world"})},
      {"echo    spaced  out", DosLines({"spaced  out"})},
      {"ECHO.", DosLines({""})},
      {"ECHO.dotted", DosLines({"dotted"})},
      {"ECHO", DosLines({"ECHO is on"})},
      {"VER", DosLines({"", "DOS Version 3.30"})},
      {"VOL", DosLines({"", " Volume in drive C is WORKDISK"})},
      {"vol a:", DosLines({"", " Volume in drive A has no label"})},
      {"SET", DosLines({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS;C:\\JANUS"})},
      {"PATH", DosLines({"PATH=C:\\DOS;C:\\JANUS"})},
  };
  for (const Case& c : cases) EXPECT_EQ(output(c.line), c.expected) << c.line;
}

// The lines build on each other, so their order matters. A changed variable keeps its place in the
// list and a new one goes to the end; PATH is put in capitals while GREETING keeps its case.
TEST_F(Internal, SetAndPathChangeTheInterpretersEnvironment) {
  EXPECT_EQ(output("SET GREETING=hi there"), "");
  EXPECT_EQ(output("path c:\\kit;d:\\"), "");
  EXPECT_EQ(output("SET"), DosLines({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\KIT;D:\\", "GREETING=hi there"}));
  EXPECT_EQ(output("set greeting="), "");
  // A lone semicolon removes the variable altogether, so SET no longer lists it either.
  EXPECT_EQ(output("PATH ;"), "");
  EXPECT_EQ(output("PATH"), DosLines({"No Path"}));
  EXPECT_EQ(output("SET"), DosLines({"COMSPEC=C:\\COMMAND.COM"}));
  EXPECT_EQ(output("ECHO OFF"), "");
  EXPECT_EQ(output("ECHO"), DosLines({"ECHO is off"}));
  EXPECT_FALSE(session.echo);
}

// Each case starts in the directory the one before it left: CD.. goes back from GAMES, and the
// last case shows the directory of A: without leaving C:.
TEST_F(Internal, CdShowsAndChangesTheDirectory) {
  struct Case {
    const char* line;
    const char* current;  // afterwards
    std::string shown;    // standard output
  } cases[] = {
      {"CD", "C:\\", DosLines({"C:\\"})},
      {"CD GAMES", "C:\\GAMES", ""},
      {"chdir", "C:\\GAMES", DosLines({"C:\\GAMES"})},
      {"CD..", "C:\\", ""},
      {"CD\\GAMES\\SAVE", "C:\\GAMES\\SAVE", ""},
      {"CD \\", "C:\\", ""},
      {"CD A:", "C:\\", DosLines({"A:\\"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output(c.line), c.shown) << c.line;
    EXPECT_EQ(currentDirectory(), c.current) << c.line;
  }
}

TEST_F(Internal, DriveChangeTakesOnlyAReadyDrive) {
  EXPECT_EQ(command::runCommandLine(session, "a:"), 0);
  EXPECT_EQ(currentDirectory(), "A:\\");
  EXPECT_EQ(command::runCommandLine(session, "C:"), 0);
  EXPECT_EQ(currentDirectory(), "C:\\");
  // B: is the drive the fixture makes not ready. The message is on row 1 because the two changes
  // before it wrote nothing there.
  EXPECT_EQ(command::runCommandLine(session, "B:"), 1);
  EXPECT_EQ(ScreenLine(1), "Not ready error reading drive B");
  EXPECT_EQ(currentDirectory(), "C:\\");
}

// GAMES exists, which makes MD fail, and holds SAVE, which makes RD fail.
TEST_F(Internal, RefusalsShowInTheFailureColourAndChangeNothing) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"CD NOSUCH", "Invalid directory"},
      {"CD Q:\\", "Invalid drive"},
      {"CD B:\\", "Not ready error reading drive B"},
      {"TYPE", "Required parameter missing"},
      {"TYPE NOSUCH.TXT", "File not found"},
      {"TYPE *.TXT", "File not found"},
      {"TYPE GAMES", "Access denied"},
      {"SET NOEQUALS", "Syntax error"},
      {"MD GAMES", "Unable to create directory"},
      {"RD GAMES", "Invalid path, not directory,"},
      {"VOL Q:", "Invalid drive"},
  };
  for (const Case& c : cases) {
    // Each message must start on row 1 of a clean screen to be compared.
    commandtest::PrepareScreen(0x07);
    EXPECT_EQ(command::runCommandLine(session, c.line), 1) << c.line;
    EXPECT_EQ(ScreenLine(1), c.message) << c.line;
    EXPECT_EQ(screenAttribute(1, 1), 0x0C) << c.line;
  }
  // Checked once after all the cases, since a single one that moved or removed something would
  // still show here.
  EXPECT_EQ(currentDirectory(), "C:\\");
  EXPECT_TRUE(std::filesystem::is_directory(m.drive('C') + "/GAMES/SAVE"));
}

TEST_F(Internal, MdAndRdMakeAndRemoveFolders) {
  EXPECT_EQ(command::runCommandLine(session, "MD NEW"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(m.drive('C') + "/NEW"));
  // Typed in small letters, yet it must remove the host folder NEW.
  EXPECT_EQ(command::runCommandLine(session, "rmdir new"), 0);
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/NEW"));
}

TEST_F(Internal, ClsClearsTheScreenAndExitEndsTheSession) {
  commandtest::PrepareScreen(0x07, 5);
  // Cells count from 0, so this one is on row 11 for ScreenLine.
  pcside::video::putCell(10, 10, {'x', 0x07});
  EXPECT_EQ(command::runCommandLine(session, "CLS"), 0);
  EXPECT_EQ(ScreenLine(11), "");
  EXPECT_EQ(pcside::video::cursorColumn(), 0);
  EXPECT_EQ(pcside::video::cursorRow(), 0);
  EXPECT_FALSE(session.exitRequested);
  EXPECT_EQ(command::runCommandLine(session, "REM nothing at all > D:\\REM.TXT"), 0);
  // exit succeeds like any other command and only sets the flag; ending the session is left to
  // whoever runs the lines.
  EXPECT_EQ(command::runCommandLine(session, "exit"), 0);
  EXPECT_TRUE(session.exitRequested);
}

}  // namespace
