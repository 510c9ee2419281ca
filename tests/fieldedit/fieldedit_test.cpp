// The one-line field editor: key scripts against the edited text, and the
// field as it stands on the screen while it is edited.
#include <gtest/gtest.h>

#include <string>

#include "pcside/console.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/video.h"
#include "support/test_machine.h"
#include "toolkit/fieldedit.h"

namespace {

using testsupport::TestMachine;

// Runs the field editor on scripted keys and compares the edited text, the bell count and the
// screen with fixed expectations. runEdit queues a script on a TestMachine, runs EditField inside
// runAttached and hands the outcome back as an EditRun. The FieldOnScreen tests put <dump:name>
// marks into the script, so the screen is saved in mid-edit and read back after the run. The
// DirectVideo tests leave the editor out and call WriteDirect and PlaceCursor themselves. Columns
// and rows count from 1 in toolkit calls and dumps, but from 0 in pcside::video.
struct EditRun {
  int exitCode;       // 124 when the script ran out before the edit ended
  std::string text;   // the edited text
  uint32_t bells;
};

// The script has to be queued before runAttached starts the edit. EditField changes text through
// the captured reference, which is how the result gets out of the lambda. With the default column
// of 52, a width of 25 covers columns 52 to 76, the range the screen tests check.
EditRun runEdit(TestMachine& m, const std::string& start, int width, int maxLength, const std::string& keys,
                char mode = 'C', int column = 52, int row = 21, char fill = '_') {
  m.keys(keys);
  std::string text = start;
  // Sampled before the run and subtracted afterwards, so that rings from an earlier run on the
  // same machine are not counted.
  uint32_t bellsBefore = pcside::machine().bellCount;
  int code = pcside::runAttached("", [&](const std::string&) {
    toolkit::EditField(text, width, maxLength, column, row, fill, mode);
  });
  return {code, text, pcside::machine().bellCount - bellsBefore};
}

// One row of the script table. The last key in keys must be one that ends the edit, or the exit
// code is 124. maxLength limits the text and may exceed width, the number of columns shown.
struct ScriptCase {
  const char* what;
  const char* start;
  int width, maxLength;
  const char* keys;
  const char* expected;
  uint32_t bells;
};

class EditScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(EditScripts, GiveTheExpectedText) {
  const ScriptCase& c = GetParam();
  TestMachine m;
  EditRun r = runEdit(m, c.start, c.width, c.maxLength, c.keys);
  // This check matters most for rows without <Enter>. With "ABCD" and a maximum of 4, three Rights
  // reach position 4 and the fourth must end the edit; an editor still waiting for a key would
  // give 124.
  EXPECT_EQ(r.exitCode, 0) << c.what << ": the edit did not end where the script ends";
  EXPECT_EQ(r.text, c.expected) << c.what;
  EXPECT_EQ(r.bells, c.bells) << c.what;
}

// Each edit starts in insert mode at the first position. At the maximum length the position stays
// on the last character: with a maximum of 3, "ABCDE" puts C at position 3, then D and E replace
// it in turn, giving "ABE". In the last row 36 characters and "abcd" fill all 40 places, and e, f,
// g and h each replace the 40th, so the text ends in "abch".
INSTANTIATE_TEST_SUITE_P(
    FieldEditor, EditScripts,
    ::testing::Values(
        ScriptCase{"RETURN at once keeps the text", "ABC", 12, 12, "<Enter>", "ABC", 0},
        ScriptCase{"an empty field ended by ESC", "", 25, 40, "<Esc>", "", 0},
        ScriptCase{"Right walks onto the first fill character", "ABC", 12, 12, "<Right><Right><Right>X<Enter>",
                   "ABCX", 0},
        ScriptCase{"Right on the fill character ends the edit", "ABC", 12, 12, "<Right><Right><Right><Right>",
                   "ABC", 0},
        ScriptCase{"Right at the maximum length ends the edit", "ABCD", 4, 4, "<Right><Right><Right><Right>",
                   "ABCD", 0},
        ScriptCase{"Left at the first position ends the edit", "ABC", 12, 12, "<Left>", "ABC", 0},
        ScriptCase{"Left inside the text only moves", "ABC", 12, 12, "<Right>X<Left><Left>Y<Enter>", "YAXBC", 0},
        ScriptCase{"insert mode inserts", "ABC", 12, 12, "X<Enter>", "XABC", 0},
        ScriptCase{"overwrite mode replaces", "ABC", 12, 12, "<Ins>X<Enter>", "XBC", 0},
        ScriptCase{"Ins switches back to insert", "ABC", 12, 12, "<Ins>X<Ins>Y<Enter>", "XYBC", 0},
        ScriptCase{"inserting into a full text drops its last character", "ABCDEFGHIJKL", 12, 12, "X<Enter>",
                   "XABCDEFGHIJK", 0},
        ScriptCase{"typing at the last position replaces it again and again", "", 3, 3, "ABCDE<Enter>", "ABE", 0},
        ScriptCase{"a text longer than the maximum is cut", "ABCDEFGHIJKLMNOP", 12, 12, "<Enter>",
                   "ABCDEFGHIJKL", 0},
        ScriptCase{"trailing fill characters are removed", "", 12, 12, "AB_<Enter>", "AB", 0},
        ScriptCase{"a fill character inside the text stays", "", 12, 12, "A_B<Enter>", "A_B", 0},
        ScriptCase{"a field of fill characters only gives the empty text", "", 12, 12, "__<Enter>", "", 0},
        ScriptCase{"digits, blank, minus and full stop are typed", "", 12, 12, "1 -.9<Enter>", "1 -.9", 0},
        ScriptCase{"Backspace deletes left of the position", "ABC", 12, 12, "<Right><Right><Bksp><Enter>", "AC", 0},
        ScriptCase{"Backspace at the first position rings", "ABC", 12, 12, "<Bksp><Enter>", "ABC", 1},
        ScriptCase{"Del deletes at the position", "ABC", 12, 12, "<Right><Del><Enter>", "AC", 0},
        ScriptCase{"Shift+TAB, Home and End ring and change nothing", "ABC", 12, 12,
                   "<ShiftTab><Home><End>X<Enter>", "XABC", 3},
        ScriptCase{"control codes ring and are not typed", "ABC", 12, 12, "X<Ctrl-B><Ctrl-Z>Y<Enter>", "XYABC", 2},
        ScriptCase{"an unknown first key rings", "ABC", 12, 12, "<Ctrl-B>X<Enter>", "XABC", 1},
        ScriptCase{"code 255 rings and is not typed", "ABC", 12, 12, "X\xffY<Enter>", "XYABC", 1},
        ScriptCase{"unlisted extended keys ring", "ABC", 12, 12, "X<Alt-X><CtrlHome><CtrlEnd>Y<Enter>", "XYABC",
                   3},
        ScriptCase{"typing past the shown width keeps every character", "", 25, 40,
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<Enter>", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0},
        ScriptCase{"typing beyond the maximum of 40 replaces the 40th", "", 25, 40,
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh<Enter>", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abch",
                   0}));

// Every key that ends a field keeps the edited text.
class EndingKeys : public ::testing::TestWithParam<const char*> {};

// The X typed first makes the result differ from the start text, so an ending key that threw the
// edit away would give "ABC" and fail.
TEST_P(EndingKeys, EndTheEditKeepingTheText) {
  TestMachine m;
  EditRun r = runEdit(m, "ABC", 25, 40, std::string("X") + GetParam());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.text, "XABC");
  EXPECT_EQ(r.bells, 0u);
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, EndingKeys,
                         ::testing::Values("<Enter>", "<Esc>", "<Tab>", "<Up>", "<Down>", "<PgUp>", "<PgDn>",
                                           "<F1>", "<F5>", "<F10>"));

// The field on the screen, read from dumps taken while a key is awaited.
class FieldOnScreen : public ::testing::Test {
 protected:
  // Must outlive the run, because dump() reads the files from this machine's folder afterwards.
  TestMachine m;
  testsupport::Dump dump(const std::string& name) { return testsupport::readDump(m.folder() + "/" + name); }
};

TEST_F(FieldOnScreen, ShowsTextAndFillInYellowOnBlackWithTheInsertCursor) {
  EditRun r = runEdit(m, "ABC", 25, 40, "<dump:start.txt><Enter>");
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump d = dump("start.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(52, 21, 25), "ABC______________________");
  // Attribute 0x0E is foreground 14 (yellow) on background 0 (black). The fill characters carry it
  // as well as the text.
  for (int col = 52; col <= 76; ++col) EXPECT_EQ(d.attribute(col, 21), 0x0E) << "column " << col;
  EXPECT_NE(d.attribute(77, 21), 0x0E) << "the field is 25 columns wide";
  EXPECT_EQ(d.cursorColumn, 52);
  EXPECT_EQ(d.cursorRow, 21);
  EXPECT_EQ(d.cursorStart, 6);
  EXPECT_EQ(d.cursorEnd, 7);
  // The editor leaves the normal cursor shape behind.
  EXPECT_EQ(pcside::video::cursorStart(), 6);
  EXPECT_EQ(pcside::video::cursorEnd(), 7);
}

TEST_F(FieldOnScreen, OverwriteModeShowsTheBlockCursor) {
  EditRun r = runEdit(m, "ABC", 25, 40, "<Ins><dump:colour.txt><Enter>");
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump d = dump("colour.txt");
  EXPECT_EQ(d.cursorStart, 0);
  EXPECT_EQ(d.cursorEnd, 7);

  // The run before ended in overwrite mode. The first dump here is taken ahead of <Ins>, so it
  // also shows that a new edit starts in insert mode again.
  r = runEdit(m, "ABC", 25, 40, "<dump:mono-insert.txt><Ins><dump:mono-over.txt><Enter>", 'M');
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump insert = dump("mono-insert.txt");
  EXPECT_EQ(insert.cursorStart, 12);
  EXPECT_EQ(insert.cursorEnd, 13);
  testsupport::Dump over = dump("mono-over.txt");
  EXPECT_EQ(over.cursorStart, 0);
  EXPECT_EQ(over.cursorEnd, 13);
  // The edit ended with the block cursor on, so these values show that the insert shape is
  // restored on leaving.
  EXPECT_EQ(pcside::video::cursorStart(), 12);
  EXPECT_EQ(pcside::video::cursorEnd(), 13);
}

TEST_F(FieldOnScreen, ScrollsByOneAfterTheWidthWithTheCursorOnTheLastColumn) {
  EditRun r = runEdit(m, "", 25, 40,
                      "ABCDEFGHIJKLMNOPQRSTUVWXY<dump:25.txt>Z<dump:26.txt>0123<dump:30.txt><Bksp><dump:bksp.txt>"
                      "<Enter>");
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump d25 = dump("25.txt");
  EXPECT_EQ(d25.text(52, 21, 25), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  // After 25 characters the position is 26, one past the shown part, yet the cursor is held on
  // column 76 and the text has not scrolled.
  EXPECT_EQ(d25.cursorColumn, 76);
  testsupport::Dump d26 = dump("26.txt");
  EXPECT_EQ(d26.text(52, 21, 25), "BCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(d26.cursorColumn, 76);
  EXPECT_EQ(d26.cursorRow, 21);
  EXPECT_EQ(d26.text(77, 21, 1), " ") << "nothing is written right of the field";
  testsupport::Dump d30 = dump("30.txt");
  EXPECT_EQ(d30.text(52, 21, 25), "FGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(d30.cursorColumn, 76);
  testsupport::Dump bksp = dump("bksp.txt");
  // Deleting the 30th character moves the shown part from positions 6 to 30 back to 5 to 29, so
  // the field stays full instead of showing a gap at its right end.
  EXPECT_EQ(bksp.text(52, 21, 25), "EFGHIJKLMNOPQRSTUVWXYZ012");
  EXPECT_EQ(r.text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
}

TEST_F(FieldOnScreen, LeftScrollsBackWhenItPassesTheFirstShownPosition) {
  // 30 characters: positions 6 to 30 are shown. 25 Lefts reach position 6,
  // the 26th shows position 5 again.
  std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  // Typing 30 characters leaves the position at 31, and 31 - 25 = 6, the first position shown.
  for (int i = 0; i < 25; ++i) keys += "<Left>";
  keys += "<dump:at6.txt><Left><dump:at5.txt><Enter>";
  EditRun r = runEdit(m, "", 25, 40, keys);
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump at6 = dump("at6.txt");
  EXPECT_EQ(at6.text(52, 21, 25), "FGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(at6.cursorColumn, 52);
  testsupport::Dump at5 = dump("at5.txt");
  EXPECT_EQ(at5.text(52, 21, 25), "EFGHIJKLMNOPQRSTUVWXYZ012");
  EXPECT_EQ(at5.cursorColumn, 52);
}

TEST_F(FieldOnScreen, RightAfterTypingUpToTheEdgeKeepsTheCursorInTheField) {
  // 25 characters typed in front of an existing text leave the position just
  // right of the shown part; Right from there must scroll, not leave the field.
  EditRun r = runEdit(m, "0123456789", 25, 40, "abcdefghijklmnopqrstuvwxy<Right><dump:right.txt>Z<dump:typed.txt><Enter>");
  ASSERT_EQ(r.exitCode, 0);
  testsupport::Dump right = dump("right.txt");
  // Right moves the position from 26 to 27, and positions 3 to 27 are shown: the 23 letters c to
  // y, then 0 and 1. The cursor on column 76 stands on the 1.
  EXPECT_EQ(right.text(52, 21, 25), "cdefghijklmnopqrstuvwxy01");
  EXPECT_EQ(right.cursorColumn, 76);
  testsupport::Dump typed = dump("typed.txt");
  // Z is inserted at position 27 and pushes the 1 out of view. The shown part does not move,
  // because the new position 28 is again held on the last column.
  EXPECT_EQ(typed.text(52, 21, 25), "cdefghijklmnopqrstuvwxy0Z");
  EXPECT_EQ(typed.cursorColumn, 76);
  EXPECT_EQ(r.text, "abcdefghijklmnopqrstuvwxy0Z123456789");
}

// WriteDirect takes screen coordinates, so neither the window nor the cursor set here may shift
// its output.
TEST(DirectVideo, WritesScreenCellsWhateverTheWindowAndLeavesTheCursor) {
  TestMachine m;
  m.keys("");
  int code = pcside::runAttached("", [](const std::string&) {
    pcside::console::setWindow(2, 2, 79, 16);
    pcside::console::gotoXY(5, 5);
    toolkit::WriteDirect(1, 25, "AB", 14, 0, 'C');
    toolkit::WriteDirect(79, 3, "XYZ", 7, 1, 'M');   // runs on into the next row
    toolkit::WriteDirect(80, 25, "PQ", 7, 0, 'C');  // the cell past the screen is dropped
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testsupport::screenText(1, 25, 2), "AB");
  EXPECT_EQ(testsupport::screenAttribute(1, 25), 0x0E);
  EXPECT_EQ(testsupport::screenText(79, 3, 2), "XY");
  EXPECT_EQ(testsupport::screenText(1, 4, 1), "Z");
  // Foreground 7 on background 1 gives 0x17, and the colour follows the text into the next row.
  EXPECT_EQ(testsupport::screenAttribute(1, 4), 0x17);
  EXPECT_EQ(testsupport::screenText(80, 25, 1), "P");
  // The cursor stayed at window position (5,5), screen (6,6).
  EXPECT_EQ(pcside::video::cursorColumn(), 5);
  EXPECT_EQ(pcside::video::cursorRow(), 5);
}

// Each full 80 columns move the cursor down one row: 85 - 80 is column 5 of row 4, and 170 - 160
// is column 10 of row 3.
TEST(DirectVideo, PlaceCursorWrapsColumnsBeyond80) {
  TestMachine m;
  m.keys("");
  pcside::runAttached("", [](const std::string&) {
    toolkit::PlaceCursor(85, 3);
  });
  EXPECT_EQ(pcside::video::cursorColumn(), 4);  // column 5, 0-based
  EXPECT_EQ(pcside::video::cursorRow(), 3);     // row 4
  pcside::runAttached("", [](const std::string&) {
    toolkit::PlaceCursor(170, 1);
  });
  EXPECT_EQ(pcside::video::cursorColumn(), 9);
  EXPECT_EQ(pcside::video::cursorRow(), 2);
}

}  // namespace
