// Command lines through the command interpreter, and the failure test by the
// colour the started program left in the first cell of the output area.
#include "transfer/shell_command.h"

#include <gtest/gtest.h>

#include <string>

#include "pcside/video.h"
#include "transfer/palette.h"
#include "transfer/screen_output.h"
#include "transfer/status_line.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Attributes;
using transfertest::Text;

std::string Repeat(const std::string& piece, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += piece;
  return s;
}

class ShellCommand : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override { transfertest::FreshProgram(); }

  // Runs the line with a status text standing before it.
  void Run(const std::string& line) {
    // The key script is empty, so a command that waited for a key would end the run with another
    // code than 0.
    int code = transfertest::RunWithKeys(m, "", [&] {
      StatusMessage("before");
      RunShellCommand(line);
    });
    ASSERT_EQ(code, 0);
  }
  // A flash ends with a blank status line, while an undisturbed run keeps "before" in it. The test
  // therefore holds only after Run, which puts that text there first.
  bool Flashed() const { return Text(22, 1, 79) == std::string(79, ' '); }
};

TEST_F(ShellCommand, TheInterpreterGetsTheLineBehindC) {
  m.InstallRecordingInterpreter();
  Run("DIR >$$~~DIR$ C:\\GAMES\\");
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C DIR >$$~~DIR$ C:\\GAMES\\"}));
  EXPECT_FALSE(Flashed()) << "a program that writes nothing is no failure";
  EXPECT_EQ(Text(22, 1, 7), " before");
  // Row 22 from 0 is screen row 23, the first of the output area, where a started program begins
  // to write.
  EXPECT_EQ(pcside::video::cursorRow(), 22);
  EXPECT_EQ(pcside::video::cursorColumn(), 0);
}

TEST_F(ShellCommand, OutputInTheScreenColourIsNoFailure) {
  m.InstallPrograms();
  Run("ECHO all is well");
  EXPECT_FALSE(Flashed());
  EXPECT_EQ(Text(23, 1, 16), "all is well     ");
  EXPECT_EQ(Attributes(23, 1, 2), "1F1F");
}

TEST_F(ShellCommand, AFailureColourAtTheOutputAreaFlashesAndBlanksIt) {
  m.InstallPrograms();
  // Both palettes are tried because the failure is recognised against the current screen colour.
  // FreshProgram starts each pass on a clean screen, so traces of the first failure cannot decide
  // the second.
  for (const char* tail : {"", "M"}) {
    transfertest::FreshProgram(tail);
    SCOPED_TRACE(std::string("palette '") + tail + "'");
    Run("AREAD RAM:MISSING.TXT C:\\MISSING.TXT /B");
    EXPECT_TRUE(Flashed());
    std::string screen = Colours().ScreenAttr == 0x1F ? "1F" : "07";
    EXPECT_EQ(Attributes(22, 1, 79), Repeat(screen == "1F" ? "24" : "78", 79));
    for (int row = 23; row <= 25; ++row) {
      EXPECT_EQ(Text(row, 1, 80), std::string(80, ' ')) << "row " << row;
      EXPECT_EQ(Attributes(row, 1, 80), Repeat(screen, 80)) << "row " << row;
    }
    EXPECT_FALSE(m.exists(m.drive('C') + "/MISSING.TXT"));
  }
}

TEST_F(ShellCommand, ALineTooLongForTheTailIsNotRun) {
  m.InstallRecordingInterpreter();
  // The prefix "AREAD DH0:" has 10 characters, so this line is exactly kLongestCommandLine long
  // and must still run. One more character is refused with a flash and never reaches the
  // interpreter, which is why the log holds one entry.
  std::string fits = "AREAD DH0:" + std::string(kLongestCommandLine - 10, 'x');
  std::string tooLong = fits + "y";
  Run(fits);
  Run(tooLong);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C " + fits}));
  EXPECT_TRUE(Flashed());
}

TEST_F(ShellCommand, AMissingInterpreterEndsTheProgramWithItsCode) {
  // No COMMAND.COM is installed here. The helper Run cannot be used, as it expects code 0, while
  // this call ends the program with DOS error 2, file not found.
  int code = transfertest::RunWithKeys(m, "", [] { RunShellCommand("DIR"); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(Text(23, 1, 2), "2 ");
}

}  // namespace
