// The yes/no box, the three drive-letter boxes and the input box: what they
// show, which keys they take, and what they leave on screen.
#include <gtest/gtest.h>

#include <string>

#include "boxes_fixture.h"
#include "pcside/video.h"
#include "shell/boxes.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"
#include "support/test_machine.h"

namespace {

using boxestest::RunOnMainScreen;
using shelltest::StatusText;
using testsupport::screenAttribute;
using testsupport::screenText;

// The upper left corner stands for the whole box; the frame itself is tested cell by cell with the
// pop-up tests.
bool BoxIsOnScreen() { return screenText(51, 20, 1) == "\xDA"; }
// Checks the text of the box and its shadow, columns 51 to 78, in full, and the colour by the
// first cell of each row.
bool AreaIsBlankPanel() {
  for (int row = 20; row <= 23; ++row)
    if (screenText(51, row, 28) != std::string(28, ' ') || screenAttribute(51, row) != 0x70) return false;
  return true;
}

TEST(YesNoBox, ShowsTheQuestionWithItsSuffixFromColumn53) {
  testsupport::TestMachine m;
  // The dump token stands before the answer key, so the picture is taken while the question is
  // still open.
  ASSERT_EQ(RunOnMainScreen(m, "<dump:asking.txt>n", [] {
              varnok::PromptYesNo("Quit Confirmation", "Quit VARNOK V1.4 ", false);
            }).exitCode,
            0);
  testsupport::Dump d = testsupport::readDump(m.folder() + "/asking.txt");
  ASSERT_TRUE(d.valid);
  // The prompt adds "[y/N]?" to the caller's text, whose own trailing blank separates the two: 17
  // + 6 = 23 characters from column 53, with a blank cell on either side inside the frame.
  EXPECT_EQ(d.text(52, 21, 25), " Quit VARNOK V1.4 [y/N]? ");
  EXPECT_EQ(d.text(53, 21, 23), "Quit VARNOK V1.4 [y/N]?");
  for (int col = 52; col <= 76; ++col) EXPECT_EQ(d.attribute(col, 21), 0x07) << "answer line, column " << col;
  // A dump gives line characters as Unicode, while screenText gives code page 437 bytes, so the
  // same tee is written differently in the two kinds of check. The length counts cells: 17 letters
  // and two tees.
  EXPECT_EQ(d.text(54, 20, 19), "┤Quit Confirmation├");
  EXPECT_EQ(d.text(1, 25, 36), "Getting [y/N] Response...           ");
  // The close flag off: the box stays after the answer.
  EXPECT_TRUE(BoxIsOnScreen());
}

// A key script whose last key answers the box, with the answer and the number of refused keys that
// must come out.
struct YesNoCase {
  const char* keys;
  bool answer;
  uint32_t bells;
};

class YesNoKeys : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoKeys, AnswerAndBells) {
  const YesNoCase& c = GetParam();
  testsupport::TestMachine m;
  // Starts as the opposite of the expected answer, so the check cannot pass unless the prompt's
  // result was really stored.
  bool answer = !c.answer;
  boxestest::BoxRun run =
      RunOnMainScreen(m, c.keys, [&] { answer = varnok::PromptYesNo("Delete File", "Delete IT ", true); });
  ASSERT_EQ(run.exitCode, 0) << c.keys << ": the box did not take the last key as its answer";
  EXPECT_EQ(answer, c.answer) << c.keys;
  EXPECT_EQ(run.bells, c.bells) << c.keys;
  EXPECT_TRUE(AreaIsBlankPanel()) << c.keys << ": the close flag removes the box";
  // The message of a refused key is still there after a good answer and after the box is removed,
  // so it can be read once the run is over.
  if (c.bells > 0) {
    EXPECT_EQ(StatusText(), "Invalid Key! [Y,N or RETURN]") << c.keys;
  }
}

// RETURN and ESC both mean no, in line with the capital N of the prompt. In "x1 y" the x, the 1
// and the blank ring once each before y answers, which makes three bells.
INSTANTIATE_TEST_SUITE_P(Boxes, YesNoKeys,
                         ::testing::Values(YesNoCase{"y", true, 0}, YesNoCase{"Y", true, 0},
                                           YesNoCase{"n", false, 0}, YesNoCase{"N", false, 0},
                                           YesNoCase{"<Enter>", false, 0}, YesNoCase{"<Esc>", false, 0},
                                           YesNoCase{"x1 y", true, 3},
                                           // an extended key is one wrong key, whatever its scan code
                                           YesNoCase{"<F1><Alt-Y><Alt-N>n", false, 3}));

// One run of a drive-letter box; statusAfter is the whole status line once the box has been
// answered.
struct DriveCase {
  const char* box;  // "floppy", "letter" or "jlink"
  const char* keys;
  char answer;
  uint32_t bells;
  const char* statusAfter;
};

// Picks the prompt by the name used in the tables, so one test body can serve the three boxes. A
// name that is neither "floppy" nor "letter" goes to the JLink box.
char AskDrive(const std::string& box, bool closeBox) {
  if (box == "floppy") return varnok::PromptFloppyDrive("Verify Diskette", "Which Drive? ", closeBox);
  if (box == "letter") return varnok::PromptDriveLetter("Format Disk", "Which Drive? ", closeBox);
  return varnok::PromptJLinkDrive("JLink Drive", "Which Drive? ", closeBox);
}

class DriveBoxKeys : public ::testing::TestWithParam<DriveCase> {};

// The box is left open here, since only the answer, the bells and the status line matter; its
// removal has tests of its own.
TEST_P(DriveBoxKeys, AcceptRefuseAndAnswer) {
  const DriveCase& c = GetParam();
  testsupport::TestMachine m;
  char answer = 0;
  boxestest::BoxRun run = RunOnMainScreen(m, c.keys, [&] { answer = AskDrive(c.box, false); });
  ASSERT_EQ(run.exitCode, 0) << c.box << " " << c.keys;
  EXPECT_EQ(answer, c.answer) << c.box << " " << c.keys;
  EXPECT_EQ(run.bells, c.bells) << c.box << " " << c.keys;
  EXPECT_EQ(StatusText(), c.statusAfter) << c.box << " " << c.keys;
}

// Small letters come back as capitals. F7, F8, Up and Home have the scan codes 41, 42, 48 and 47
// hex, which are also the characters A, B, H and G, so these cases fail if the second code of an
// extended key is taken for a drive letter. ESC answers without a bell, and in the JLink box it
// leaves the prompt's status text standing where the other two write a message.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DriveBoxKeys,
    ::testing::Values(
        DriveCase{"floppy", "a", 'A', 0, "Getting Drive Letter..."},
        DriveCase{"floppy", "B", 'B', 0, "Getting Drive Letter..."},
        DriveCase{"floppy", "<F7><F8>b", 'B', 2, "Invalid Drive [A or B Only!]"},
        DriveCase{"floppy", "<Esc>", varnok::kEscapeAnswer, 0, "Command Stopped By User."},
        DriveCase{"letter", "h", 'H', 0, "Getting Drive Letter..."},
        DriveCase{"letter", "<Up><Home>9c", 'C', 3, "Invalid Drive [A-H Only!]"},
        DriveCase{"letter", "<Esc>", varnok::kEscapeAnswer, 0, "Command Stopped By User."},
        DriveCase{"jlink", "d", 'D', 0, "Getting JLink Drive Letter..."},
        DriveCase{"jlink", "G", 'G', 0, "Getting JLink Drive Letter..."},
        DriveCase{"jlink", "ch<Home>e", 'E', 3, "Invalid [D,E,F,G or ESC Only!]"},
        DriveCase{"jlink", "<Esc>", varnok::kEscapeAnswer, 0, "Getting JLink Drive Letter..."}),
    [](const ::testing::TestParamInfo<DriveCase>& info) {
      // The index keeps the names unique, as a box has several cases. The key script is left out
      // because signs such as "<" are not allowed in a test name.
      return std::string(info.param.box) + "_" + std::to_string(info.index);
    });

TEST(DriveBoxes, RefuseThenAcceptTheNextGoodKey) {
  // "c" in the A/B box and "x" in the A-H box are refused; the box goes on
  // waiting and takes the next letter it knows.
  testsupport::TestMachine m;
  char answer = 0;
  // The c is refused with one bell and b is then taken, so the script ends with an answer and exit
  // code 0.
  boxestest::BoxRun run = RunOnMainScreen(m, "cb", [&] { answer = AskDrive("floppy", true); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(answer, 'B');
  EXPECT_EQ(run.bells, 1u);
  // The second run starts from a new main screen and counts its bells from zero, so one bell is
  // expected again and not two.
  run = RunOnMainScreen(m, "x", [&] { answer = AskDrive("letter", true); });
  EXPECT_EQ(run.exitCode, 124) << "a refused key does not answer the box";
  EXPECT_EQ(run.bells, 1u);
  EXPECT_EQ(StatusText(), "Invalid Drive [A-H Only!]");
}

TEST(DriveBoxes, ShowTheirTextCentredAndTheirTitle) {
  testsupport::TestMachine m;
  ASSERT_EQ(RunOnMainScreen(m, "<dump:box.txt>a", [] { AskDrive("letter", false); }).exitCode, 0);
  testsupport::Dump d = testsupport::readDump(m.folder() + "/box.txt");
  ASSERT_TRUE(d.valid);
  // "Which Drive? " is 13 characters: column 64 - 6.
  EXPECT_EQ(d.text(52, 21, 6), "      ");
  EXPECT_EQ(d.text(58, 21, 13), "Which Drive? ");
  // The 11 letters put the left tee at column 62 - 5 = 57, and the tees make 13 cells.
  EXPECT_EQ(d.text(57, 20, 13), "┤Format Disk├");
  EXPECT_EQ(d.text(1, 25, 23), "Getting Drive Letter...");
}

// How a box is left by ESC: with which close flag, and whether it must be gone afterwards.
struct EscapeCase {
  const char* box;
  bool closeFlag;
  bool removed;
};

class DriveBoxEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(DriveBoxEscape, RemovesTheBoxAsItsRuleSays) {
  const EscapeCase& c = GetParam();
  testsupport::TestMachine m;
  ASSERT_EQ(RunOnMainScreen(m, "<Esc>", [&] { AskDrive(c.box, c.closeFlag); }).exitCode, 0);
  // The two checks complement each other: a missing corner alone would not show that the shadow
  // and the inside were cleared as well.
  EXPECT_EQ(AreaIsBlankPanel(), c.removed) << c.box << " close flag " << c.closeFlag;
  EXPECT_EQ(BoxIsOnScreen(), !c.removed) << c.box << " close flag " << c.closeFlag;
}

// ESC removes the floppy and letter boxes whatever the flag says; the JLink box follows the flag
// and stays when it is off.
INSTANTIATE_TEST_SUITE_P(Boxes, DriveBoxEscape,
                         ::testing::Values(EscapeCase{"floppy", false, true}, EscapeCase{"floppy", true, true},
                                           EscapeCase{"letter", false, true}, EscapeCase{"letter", true, true},
                                           EscapeCase{"jlink", false, false}, EscapeCase{"jlink", true, true}));

TEST(DriveBoxes, AnAnswerKeepsTheBoxWithTheCloseFlagOff) {
  testsupport::TestMachine m;
  ASSERT_EQ(RunOnMainScreen(m, "a", [] { AskDrive("floppy", false); }).exitCode, 0);
  EXPECT_TRUE(BoxIsOnScreen());
  // The main screen is drawn again for this run, so the box left by the first one does not affect
  // it.
  ASSERT_EQ(RunOnMainScreen(m, "a", [] { AskDrive("floppy", true); }).exitCode, 0);
  EXPECT_TRUE(AreaIsBlankPanel());
}

// The cursor starts on the first character and typing inserts, so N goes in front of OLD.TXT and
// nothing is overwritten.
TEST(InputBox, EditsTheGivenTextInTheFieldAndHidesTheCursorAfter) {
  testsupport::TestMachine m;
  std::string text = "OLD.TXT";
  std::string result;
  ASSERT_EQ(RunOnMainScreen(m, "<dump:editing.txt>N<Enter>",
                            [&] { result = varnok::PromptText("Rename File", text, true); })
                .exitCode,
            0);
  EXPECT_EQ(result, "NOLD.TXT");
  // The prompt changes the caller's string as well as returning the text, so callers must expect
  // their variable to be edited.
  EXPECT_EQ(text, "NOLD.TXT");
  testsupport::Dump d = testsupport::readDump(m.folder() + "/editing.txt");
  ASSERT_TRUE(d.valid);
  // The field is 25 cells wide: 7 characters of text and 18 underscores for the free places.
  EXPECT_EQ(d.text(52, 21, 25), "OLD.TXT__________________");
  EXPECT_EQ(d.attribute(52, 21), 0x0E);
  EXPECT_EQ(d.attribute(76, 21), 0x0E);
  EXPECT_EQ(d.text(57, 20, 13), "┤Rename File├");
  EXPECT_EQ(d.text(1, 25, 16), "Getting Input...");
  EXPECT_EQ(d.cursorColumn, 52);
  EXPECT_EQ(d.cursorRow, 21);
  // This is the cursor during the edit, taken from the dump; the live value checked next is the
  // one after it.
  EXPECT_EQ(d.cursorStart, 6);
  EXPECT_EQ(pcside::video::cursorStart(), 32) << "the cursor is hidden again after the edit";
  EXPECT_TRUE(AreaIsBlankPanel());
}

TEST(InputBox, AnEmptyTextEndedByEscapeGivesTheEmptyText) {
  testsupport::TestMachine m;
  std::string text;
  // A text the prompt would not return by itself, so an empty result shows that the prompt ran and
  // gave back the empty string.
  std::string result = "not run";
  ASSERT_EQ(RunOnMainScreen(m, "<Esc>", [&] { result = varnok::PromptText("New Pattern Spec", text, false); })
                .exitCode,
            0);
  EXPECT_EQ(result, "");
  EXPECT_TRUE(BoxIsOnScreen());
  EXPECT_EQ(screenText(52, 21, 25), std::string(25, '_')) << "the field stays with the box";
}

// The prompt looks at the key that started the command: 0 followed by 44 hex is F10, and then the
// current file pattern is edited in place of the caller's text.
TEST(InputBox, StartedByF10ItEditsTheFilePattern) {
  testsupport::TestMachine m;
  std::string text = "IGNORED";
  std::string result;
  ASSERT_EQ(RunOnMainScreen(m, "<Enter>",
                            [&] {
                              // These variables are set inside the body because the shell state is
                              // reset before it runs.
                              varnok::FilePattern = "*.TXT";
                              varnok::FirstKey = 0;
                              varnok::ScanCode = 0x44;
                              result = varnok::PromptText("New Pattern Spec", text, true);
                            })
                .exitCode,
            0);
  EXPECT_EQ(result, "*.TXT");
}

TEST(InputBox, OtherKeysKeepTheCallersText) {
  testsupport::TestMachine m;
  std::string text = "KEEP.ME";
  std::string result;
  ASSERT_EQ(RunOnMainScreen(m, "<Enter>",
                            [&] {
                              // The pattern differs from the caller's text, so taking the wrong
                              // one of the two would show in the result.
                              varnok::FilePattern = "*.TXT";
                              varnok::FirstKey = 0;
                              varnok::ScanCode = 0x43;  // F9: not the pattern command
                              result = varnok::PromptText("Copy File", text, true);
                            })
                .exitCode,
            0);
  EXPECT_EQ(result, "KEEP.ME");
}

}  // namespace
