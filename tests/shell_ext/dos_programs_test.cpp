// The DOS program commands from the shell: the answers in the boxes and the
// exact program and tail that start, the screen shown before the start, the
// refusals and stops that start nothing, the result box and the rebuild.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/video.h"
#include "shell/shell_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"

namespace {

using exttest::ExtMachine;
using exttest::Row;
using exttest::Status;
using shelltest::RunShell;

// C:\ with a text file, a program, two archives and a directory whose name
// looks like an archive; the pattern of the configuration picks the entry
// under the bar.
void AddFiles(ExtMachine& m, bool helloRuns = true) {
  // The archives hold only a byte or two. That is enough here because the tests check which
  // program is started and with what tail, not what is unpacked.
  m.writeFile('C', "REPORT.TXT", "report\r\n");
  m.writeFile('C', "LETTER.ZIP", "PK");
  m.writeFile('C', "OLD.ARC", "\x1A");
  // Writing a file below DATA.ZIP is what makes DATA.ZIP a directory.
  m.writeFile('C', "DATA.ZIP/INSIDE.TXT", "x");
  // The recorder logs its start, so a run of HELLO can be checked. The plain text variant has the
  // right extension but can't be loaded, which is how the tests provoke an execution error.
  if (helloRuns)
    m.installRecorder('C', "HELLO.EXE", "HELLO");
  else
    m.writeFile('C', "HELLO.EXE", "MZ but not a program here");
}

struct TailCase {
  std::string pattern;
  std::string keys;
  std::string program;
  std::string tail;
};
// Googletest uses this operator to print the parameter of a failing case; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const TailCase& c) { return out << c.pattern << " " << c.keys; }


class ProgramTails : public ::testing::TestWithParam<TailCase> {};

// The pattern leaves the wanted entry under the bar, the keys give the command and its answers,
// and the recorder standing in for the program logs what it was started with. The tail is compared
// exactly, blanks included.
TEST_P(ProgramTails, StartTheConfiguredProgramWithTheExactTail) {
  const TailCase& c = GetParam();
  ExtMachine m(exttest::ConfigValues(c.pattern));
  AddFiles(m);
  shelltest::ShellRun run = RunShell(m, c.keys);
  EXPECT_EQ(run.exitCode, 124) << "the result box waits for RETURN";
  std::vector<exttest::ProgramRun> runs = m.runs();
  // This has to be an ASSERT: with no run logged, runs[0] below would read past the end of an
  // empty vector.
  ASSERT_EQ(runs.size(), 1u) << c.keys;
  EXPECT_EQ(runs[0].program, c.program) << c.keys;
  EXPECT_EQ(runs[0].tail, c.tail) << c.keys;
}

// In "XX.TXT<Enter>n" the first X is the command and the rest up to RETURN is the parameter text,
// so the tail is "X.TXT". In "YCBA" the C is refused as a source, so B and A become source and
// target. At FORMAT's volume name question only y adds /V; n, RETURN and Esc all go on without it,
// so Esc no longer stops the command at that point.
INSTANTIATE_TEST_SUITE_P(
    Commands, ProgramTails,
    ::testing::Values(
        TailCase{"REPORT.TXT", "E", "EDLIN", " REPORT.TXT"},
        TailCase{"REPORT.TXT", "e", "EDLIN", " REPORT.TXT"},
        // Execute: the parameters as typed, no blank put in front.
        TailCase{"HELLO.EXE", "X<Enter><Enter>", "HELLO", ""},
        TailCase{"HELLO.EXE", "XX.TXT<Enter>n", "HELLO", "X.TXT"},
        TailCase{"HELLO.EXE", "x/a  b<Enter>y", "HELLO", "/a  b"},
        TailCase{"*.*", "S", "COMMAND", ""},
        TailCase{"LETTER.ZIP", "<F9>", "UNZIP", " LETTER.ZIP"},
        TailCase{"OLD.ARC", "<F9>", "UNARC", " OLD.ARC"},
        TailCase{"*.*", "VC", "CHKDSK", " C:"},
        TailCase{"*.*", "vb", "CHKDSK", " B:"},
        TailCase{"*.*", "VxH", "CHKDSK", " H:"},  // x is refused, the box waits
        TailCase{"*.*", "YAB", "DISKCOPY", " A: B:"},
        TailCase{"*.*", "ybb", "DISKCOPY", " B: B:"},
        TailCase{"*.*", "YCBA", "DISKCOPY", " B: A:"},
        TailCase{"*.*", "ZBy", "FORMAT", " B: /V "},
        TailCase{"*.*", "ZAn", "FORMAT", " A: "},
        TailCase{"*.*", "za<Enter>", "FORMAT", " A: "},
        TailCase{"*.*", "Zb<Esc>", "FORMAT", " B: "}));

struct StopCase {
  std::string pattern;
  std::string keys;
  std::string status;
};
std::ostream& operator<<(std::ostream& out, const StopCase& c) { return out << c.pattern << " " << c.keys; }


class Refusals : public ::testing::TestWithParam<StopCase> {};

// A refusal or a stop must leave no trace except the status text: no entry in the run log and no
// rebuilt screen.
TEST_P(Refusals, SayWhyAndStartNothing) {
  const StopCase& c = GetParam();
  ExtMachine m(exttest::ConfigValues(c.pattern));
  AddFiles(m);
  shelltest::ShellRun run = RunShell(m, c.keys);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(Status(), c.status) << c.keys;
  EXPECT_TRUE(m.runs().empty()) << c.keys;
  // No rebuild: the menu panel is still there under the closed box.
  EXPECT_EQ(Row(19, 2, 4), "FILE");
  // Column 51 is the left edge of the question box. The panel's attribute 0x70 in rows 20 to 23
  // shows that the area under the box was put back.
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(testsupport::screenAttribute(51, row), 0x70) << c.keys;
}

// NONE.* matches no file, so these cases cover a command given with an empty list. In "YA<Esc>"
// the source is already chosen, and Esc at the target box still stops the whole copy.
INSTANTIATE_TEST_SUITE_P(
    Commands, Refusals,
    ::testing::Values(
        StopCase{"NONE.*", "E", "Invalid Operation..."},
        StopCase{"*.*", "E", "Invalid Operation..."},  // the bar is on the directory ARC
        StopCase{"NONE.*", "X", "Invalid Operation..."},
        StopCase{"REPORT.TXT", "X", "Not A Program File [.COM/.EXE]"},
        StopCase{"REPORT.TXT", "<F9>", "Unknown Archive Type..."},
        StopCase{"NONE.*", "<F9>", "Unknown Archive Type..."},
        StopCase{"*.*", "<F9>", "Unknown Archive Type..."},
        StopCase{"DATA.ZIP", "<F9>", "Invalid Operation..."},  // a directory's name may end in .ZIP
        StopCase{"*.*", "V<Esc>", "Command Stopped By User."},
        StopCase{"*.*", "Y<Esc>", "Command Stopped By User."},
        StopCase{"*.*", "YA<Esc>", "Command Stopped By User."},
        StopCase{"*.*", "Z<Esc>", "Command Stopped By User."}));

// V takes A to H, while Y and Z take only A and B. In "YAC" the A is accepted as the source, so
// the refusal of C comes from the second box.
TEST(DriveBoxes, WrongLettersBeepAndKeepWaiting) {
  struct Case {
    std::string keys, status;
  };
  for (const Case& c : {Case{"Vx", "Invalid Drive [A-H Only!]"}, Case{"Y1", "Invalid Drive [A or B Only!]"},
                        Case{"YAC", "Invalid Drive [A or B Only!]"}, Case{"Zz", "Invalid Drive [A or B Only!]"}}) {
    ExtMachine m;
    shelltest::ShellRun run = RunShell(m, c.keys);
    // Each key string holds exactly one wrong letter, so one bell also shows that the accepted
    // letters before it make no sound.
    EXPECT_EQ(run.bells, 1u) << c.keys;
    EXPECT_EQ(Status(), c.status) << c.keys;
    // 0xDA is the upper left corner of the box frame. The run ends with the keys used up, so a box
    // that had closed on the wrong letter would be missing here.
    EXPECT_EQ(testsupport::screenText(51, 20, 1), "\xDA") << "the box is still up: " << c.keys;
    EXPECT_TRUE(m.runs().empty());
  }
}

struct BoxCase {
  std::string pattern;
  std::string keys;  // up to the box shown
  std::string top;   // row 20, columns 51 to 77
  std::string answer;  // row 21, columns 52 to 76
  std::string status;
};
std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.pattern << " " << c.keys; }


class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, ShowTheirTitleAndQuestion) {
  const BoxCase& c = GetParam();
  ExtMachine m(exttest::ConfigValues(c.pattern));
  AddFiles(m);
  // The dump is taken while the box is open, before Esc answers or closes it, so the checks below
  // read the file and not the final screen.
  RunShell(m, c.keys + "<dump:box.txt><Esc>");
  // The dump's text is compared with box characters written directly in the source, whereas the
  // live screen is compared with code page 437 bytes such as \xDA. The two forms can't be
  // exchanged in the expected strings.
  testsupport::Dump d = testsupport::readDump(m.folder() + "/box.txt");
  ASSERT_TRUE(d.valid) << c.keys;
  // The width counts screen columns, not bytes: the 27 columns of the frame take more than 27
  // bytes in the expected text.
  EXPECT_EQ(d.text(51, 20, 27), c.top) << c.keys;
  EXPECT_EQ(d.text(52, 21, 25), c.answer) << c.keys;
  // The subtraction is unsigned, so a status text in the table must not exceed 36 characters. A
  // longer one would wrap to a huge count and the string constructor would throw.
  EXPECT_EQ(d.text(1, 25, 36), c.status + std::string(36 - c.status.size(), ' ')) << c.keys;
}

// "YA" and "ZA" show the second step of their commands: the copy changes the title from Source to
// Target, while the format keeps its title and changes only the question.
INSTANTIATE_TEST_SUITE_P(
    Commands, Boxes,
    ::testing::Values(
        BoxCase{"*.*", "V", "┌────┤Verify Drive├───────┐", "     [A-H]: or [ESC]     ", "Getting Drive Letter..."},
        BoxCase{"*.*", "Y", "┌──┤Disk Copy Source├─────┐", "   [A]: [B]: or [ESC]    ", "Getting Drive Letter..."},
        BoxCase{"*.*", "YA", "┌──┤Disk Copy Target├─────┐", "   [A]: [B]: or [ESC]    ", "Getting Drive Letter..."},
        BoxCase{"*.*", "Z", "┌──┤Initialize Drive├─────┐", "   [A]: [B]: or [ESC]    ", "Getting Drive Letter..."},
        BoxCase{"*.*", "ZA", "┌──┤Initialize Drive├─────┐", " Give Volume Name [y/N]? ",
                "Getting [y/N] Response..."},
        BoxCase{"*.*", "I", "┌───┤Set Environment├─────┐", "Verify DOS Writes [y/N]? ",
                "Getting [y/N] Response..."},
        BoxCase{"*.*", "IY", "┌───┤Set Environment├─────┐", "  Ctrl-C Checks [y/N]?   ",
                "Getting [y/N] Response..."},
        BoxCase{"HELLO.EXE", "X", "┌───┤Run Parameters├──────┐", "_________________________", "Getting Input..."},
        BoxCase{"HELLO.EXE", "X<Enter>", "┌────┤Clear Screen├───────┐", " Clear When Done [y/N]?  ",
                "Getting [y/N] Response..."}));

struct ScreenCase {
  std::string editor;
  std::string pattern;
  std::string keys;
  std::vector<std::string> rows;  // from row 1, as code page 437 without trailing blanks
  std::string cursor;             // where the program found the cursor
  std::string shape;              // and its shape: normal 6,7 or hidden 32,32
};
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.pattern << " " << c.keys; }


class ScreenBeforeTheStart : public ::testing::TestWithParam<ScreenCase> {};

// The recorder logs the cursor at its start, which is where a real program's output would begin.
// The rows are read after the run, so the last one listed is the program's own output line.
TEST_P(ScreenBeforeTheStart, ShowsWhatRunsAndWhereItsOutputGoes) {
  const ScreenCase& c = GetParam();
  ExtMachine m(exttest::ConfigValues(c.pattern, "55", c.editor));
  AddFiles(m);
  RunShell(m, c.keys);
  std::vector<exttest::ProgramRun> runs = m.runs();
  ASSERT_EQ(runs.size(), 1u) << c.keys;
  EXPECT_EQ(runs[0].cursor, c.cursor) << c.keys;
  EXPECT_EQ(runs[0].shape, c.shape) << c.keys;
  for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), c.rows[i]) << c.keys << " row " << i + 1;
  // The row after the last expected one must be blank; otherwise additional lines above or below
  // the output would go unnoticed.
  EXPECT_EQ(Row(static_cast<int>(c.rows.size()) + 1), "") << c.keys;
}

// The literal is split after \xB5 because a hex escape takes in every hex digit that follows, and
// the E of Edlin is one. The parts add up to a full row: 3 frame characters, 15 of title, 1, 60
// and 1 make 80.
const std::string kEdlinTop = "\xC9\xCD\xB5" "Edlin Assistant" "\xC6" + std::string(60, '\xCD') + "\xBB";
const std::string kEdlinBottom = "\xC8" + std::string(78, '\xCD') + "\xBC";

// The cursor is given as column,row. EDLIN's panel fills rows 1 to 5, so the program starts at
// "1,6"; another editor gets one command line and starts at "1,2". The editor and the DOS shell
// find a visible cursor, the other programs a hidden one. FORMAT's tail ends in a blank, which
// doesn't show in the row text.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScreenBeforeTheStart,
    ::testing::Values(
        ScreenCase{exttest::kEdlinPath, "REPORT.TXT", "E",
                   {kEdlinTop,
                    "\xBA" "E=EXIT/SAVE    Q=QUIT!                           <start>,<end>D=DELETE RANGE  \xBA",
                    "\xBA<start>,<end>,<insert>,<count>C=COPY RANGE               <line>I=INSERT LINE  \xBA",
                    "\xBA<start>,<end>L=LIST     ?S<text>=SEARCH        <line>T<filename>=INSERT FILE  \xBA",
                    kEdlinBottom, "EDLIN output"},
                   "1,6", "6,7"},
        ScreenCase{"C:\\DOS\\EDIT.COM", "REPORT.TXT", "E",
                   {"MSDOS Command: A>C:\\DOS\\EDIT.COM REPORT.TXT", "EDIT output"}, "1,2", "6,7"},
        ScreenCase{exttest::kEdlinPath, "HELLO.EXE", "XX.TXT<Enter>n",
                   {"Executing File: HELLO.EXE", "    Parameters: X.TXT", "HELLO output"}, "1,3", "32,32"},
        ScreenCase{exttest::kEdlinPath, "*.*", "S", {"Type EXIT To Return To VARNOK V1.4.", "COMMAND output"}, "1,2",
                   "6,7"},
        ScreenCase{exttest::kEdlinPath, "LETTER.ZIP", "<F9>",
                   {"Attempting to UNZIP:  LETTER.ZIP", "DOS Command: A>C:\\ARC\\UNZIP.EXE LETTER.ZIP",
                    "UNZIP output"},
                   "1,3", "32,32"},
        ScreenCase{exttest::kEdlinPath, "OLD.ARC", "<F9>",
                   {"Attempting to UNARC:  OLD.ARC", "DOS Command: A>C:\\ARC\\UNARC.EXE OLD.ARC", "UNARC output"},
                   "1,3", "32,32"},
        // The disk tools' first output line replaces "Loading...".
        ScreenCase{exttest::kEdlinPath, "*.*", "VC",
                   {"", "During the disk check process, you may press CTRL-C or CTRL-ScrL to Cancel!",
                    "MSDOS Command: A>C:\\DOS\\CHKDSK.COM C:", "", "CHKDSK output"},
                   "1,5", "32,32"},
        ScreenCase{exttest::kEdlinPath, "*.*", "YAB",
                   {"", "MSDOS Command: A>C:\\DOS\\DISKCOPY.COM A: B:", "", "DISKCOPY output"}, "1,4", "32,32"},
        ScreenCase{exttest::kEdlinPath, "*.*", "ZBy",
                   {"", "During the format process, you may press CTRL-C or CTRL-ScrL to Cancel!",
                    "DOS Prompt Command: C:\\DOS\\FORMAT.COM B: /V", "", "FORMAT output"},
                   "1,5", "32,32"}));

TEST(Edit, TheAssistantComesOnlyForAPathEndingInEdlinDotCom) {
  struct Case {
    std::string editor, file;
    bool assistant;
  };
  // Only the ending of the path counts. A bare EDLIN.COM matches, XEDLIN.COM matches as well
  // because it ends in the same letters, and EDLIN.EXE doesn't because of its extension.
  for (const Case& c : {Case{"EDLIN.COM", "EDLIN.COM", true}, Case{"C:\\DOS\\EDLIN.EXE", "DOS/EDLIN.EXE", false},
                        Case{"C:\\DOS\\XEDLIN.COM", "DOS/XEDLIN.COM", true}}) {
    ExtMachine m(exttest::ConfigValues("REPORT.TXT", "55", c.editor));
    AddFiles(m);
    // The configured editor has to exist as a recorder under this very path, or no run would be
    // logged and the cursor couldn't be checked.
    m.installRecorder('C', c.file, "EDITOR");
    RunShell(m, "E");
    ASSERT_EQ(m.runs().size(), 1u) << c.editor;
    EXPECT_EQ(m.runs()[0].cursor, c.assistant ? "1,6" : "1,2") << c.editor;
    // The title begins at column 4, after the three frame characters, and is 15 characters long.
    // Comparing the result with the flag checks both its presence and its absence.
    EXPECT_EQ(Row(1, 4, 15) == "Edlin Assistant", c.assistant) << c.editor;
  }
}

// The file's paths are upper-cased on reading, but one typed on the F5 screen
// keeps its case: edlin.com in lower case is not EDLIN and gets no assistant.
TEST(Edit, ALowerCaseEdlinPathTypedOnTheSetupScreenGetsNoAssistant) {
  ExtMachine m(exttest::ConfigValues("REPORT.TXT", "55", "C:\\DOS\\EDIT.COM"));
  AddFiles(m);
  m.installRecorder('C', "EDLIN.COM", "EDITOR");
  std::string keys = "<F5>";
  // Each RETURN moves on one field, so the editor is reached after eleven. A field added before it
  // on the setup screen would send the typed text to the wrong place.
  for (int field = 1; field <= 11; ++field) keys += "<Enter>";
  // The old path has 15 characters, so 40 deletions are more than enough, and the surplus does
  // nothing to the empty field.
  for (int i = 0; i < 40; ++i) keys += "<Del>";  // the editor field, emptied
  // The final E must reach the main screen to start the editor, so the keys before it have to
  // finish the setup screen first.
  keys += "edlin.com<Enter><Enter><Enter>uE";
  RunShell(m, keys);
  std::vector<exttest::ProgramRun> runs = m.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tail, " REPORT.TXT");
  // Row 2 means that only the command line was printed; the assistant's five rows would have put
  // the cursor on row 6.
  EXPECT_EQ(runs[0].cursor, "1,2");
  EXPECT_EQ(Row(1), "MSDOS Command: A>edlin.com REPORT.TXT");
}

struct OutcomeCase {
  std::string pattern;
  std::string keys;
  std::string successText;
  std::string errorText;
};
std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) { return out << c.pattern << " " << c.keys; }


class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

// The centred text of the result box's first line.
std::string ResultText() {
  // The text lies in 39 columns from 21 to 59. The blanks used to centre it are removed, so the
  // tables hold only the words.
  std::string s = testsupport::screenText(21, 23, 39);
  size_t first = s.find_first_not_of(' ');
  // On a blank line find_first_not_of gives npos, and substr would throw with it, so the empty
  // string is returned instead.
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The result box reports the start and not the exit code: the recorder ends with 1 and the box
// still says Success!. The keys stop before RETURN, so the box is still on the screen to be read.
TEST_P(Outcomes, SuccessMeansTheProgramStartedWhateverItsExitCode) {
  const OutcomeCase& c = GetParam();
  ExtMachine m(exttest::ConfigValues(c.pattern));
  AddFiles(m);
  RunShell(m, c.keys);
  ASSERT_EQ(m.runs().size(), 1u) << "the recorder ends with exit code 1";
  // The frame must add up to 41 columns: 4 characters before the title, 8 for "Success!", 1, 27
  // and the corner. "ERROR!" is two letters shorter, so its line has 29 dashes.
  EXPECT_EQ(Row(22, 20, 41), "\xC9\xCD\xCD\xB5Success!\xC6" + std::string(27, '\xCD') + "\xBB") << c.keys;
  EXPECT_EQ(ResultText(), c.successText) << c.keys;
  EXPECT_EQ(Row(24, 22, 38), "     Press \"RETURN\" To Continue...") << c.keys;
}

TEST_P(Outcomes, AProgramThatCannotStartGivesTheErrorText) {
  const OutcomeCase& c = GetParam();
  // The false leaves out the external programs, and AddFiles gets false too, because HELLO.EXE
  // would otherwise still start.
  ExtMachine m(exttest::ConfigValues(c.pattern), false);
  AddFiles(m, false);
  RunShell(m, c.keys);
  EXPECT_EQ(Row(22, 20, 41), "\xC9\xCD\xCD\xB5" "ERROR!\xC6" + std::string(29, '\xCD') + "\xBB") << c.keys;
  EXPECT_EQ(ResultText(), c.errorText) << c.keys;
}

// Both Outcomes tests run over this one table, so each entry needs keys that lead to a start
// attempt and both result texts. "YAA" also shows that the same drive is accepted as source and
// target.
INSTANTIATE_TEST_SUITE_P(
    Commands, Outcomes,
    ::testing::Values(OutcomeCase{"REPORT.TXT", "E", "Editor Complete.", "Error Executing Editor."},
                      OutcomeCase{"HELLO.EXE", "X<Enter><Enter>", "File Executed OK.", "File Execution Error."},
                      OutcomeCase{"*.*", "S", "DOS Shell Complete.", "Error Executing COMMAND.COM."},
                      OutcomeCase{"OLD.ARC", "<F9>", "UnARC Complete...", "UnARC Error..."},
                      OutcomeCase{"LETTER.ZIP", "<F9>", "UnZip Complete...", "UnZip Error."},
                      OutcomeCase{"*.*", "VA", "Check Disk Complete.", "Check Disk Error."},
                      OutcomeCase{"*.*", "YAA", "Disk Copy Complete.", "Disk Copy Error."},
                      OutcomeCase{"*.*", "ZAn", "Initialization Complete.", "Disk Initialization Error."}));

// A tool that starts writes its first line over "Loading..." on row 5. Nothing is written when the
// start fails, so the text is still there behind the error box.
TEST(DiskTools, WithoutTheToolTheLoadingLineStays) {
  ExtMachine m(exttest::ConfigValues(), false);
  RunShell(m, "VC");
  EXPECT_EQ(Row(5), "Loading...");
  EXPECT_EQ(Row(3), "MSDOS Command: A>C:\\DOS\\CHKDSK.COM C:");
}

// Rows 1 and 3 lie above the result box, so they show whether the screen was cleared before the
// box was drawn. Row 1 is the shell's own heading and row 3 the program's output; y must remove
// both and n must keep both.
TEST(Execute, ClearWhenDoneDecidesWhetherTheOutputStaysBehindTheBox) {
  for (bool clear : {true, false}) {
    ExtMachine m(exttest::ConfigValues("HELLO.EXE"));
    AddFiles(m);
    RunShell(m, std::string("X<Enter>") + (clear ? "y" : "n"));
    ASSERT_EQ(m.runs().size(), 1u);
    EXPECT_EQ(Row(3), clear ? "" : "HELLO output") << clear;
    EXPECT_EQ(Row(1), clear ? "" : "Executing File: HELLO.EXE") << clear;
    EXPECT_EQ(ResultText(), "File Executed OK.");
  }
}

// The extension check lets this file through, unlike REPORT.TXT, which is refused with a status
// text. The failure therefore comes at loading and appears in the result box.
TEST(Execute, ADataFileWithAProgramExtensionIsRefusedByTheLoader) {
  ExtMachine m(exttest::ConfigValues("HELLO.EXE"));
  AddFiles(m, false);
  RunShell(m, "X<Enter><Enter>");
  EXPECT_TRUE(m.runs().empty());
  EXPECT_EQ(ResultText(), "File Execution Error.");
  EXPECT_EQ(m.readFile('C', "HELLO.EXE"), "MZ but not a program here");
}

TEST(AfterAProgram, TheMainScreenIsRebuiltAndTheListReread) {
  ExtMachine m(exttest::ConfigValues("*.TXT"));
  AddFiles(m);
  // RETURN closes the result box, and only then is the main screen drawn again.
  RunShell(m, "E<Enter>");
  ASSERT_EQ(m.runs().size(), 1u);
  EXPECT_EQ(shelltest::ListCell(1), shelltest::Cell("REPORT.TXT"));
  EXPECT_EQ(shelltest::ListCell(2), shelltest::Cell("RUNLOG.TXT")) << "the file the editor made shows";
  EXPECT_EQ(Row(19, 2, 4), "FILE");
  EXPECT_EQ(Row(25, 38, 13), "VARNOK V1.4sw");
  // EDLIN was started with the visible cursor shape 6,7, so the shell has to hide it again itself
  // when it comes back.
  EXPECT_EQ(pcside::video::cursorStart(), 32) << "the cursor is hidden again";
}

struct EnvironmentCase {
  std::string keys;
  bool verify, checks;
  std::string status;
};

// Esc at these questions means no, not cancel: "I<Esc><Esc>" starts with both flags on and must
// end with both off. The final status names only the Ctrl-C setting, since that question comes
// last.
TEST(Envir, SetsBothDosFlagsAndSaysSo) {
  for (const EnvironmentCase& c :
       {EnvironmentCase{"Iy<Enter>", true, false, "Ctrl-C Checks NOT Performed."},
        EnvironmentCase{"iny", false, true, "Ctrl-C Checks Performed."},
        EnvironmentCase{"IYY", true, true, "Ctrl-C Checks Performed."},
        EnvironmentCase{"I<Esc><Esc>", false, false, "Ctrl-C Checks NOT Performed."}}) {
    ExtMachine m;
    // Both flags start at the opposite of the expected value, so a command that left one untouched
    // would fail.
    pcside::dos::setVerifyFlag(!c.verify);
    pcside::dos::setBreakFlag(!c.checks);
    shelltest::ShellRun run = RunShell(m, c.keys);
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(pcside::dos::verifyFlag(), c.verify) << c.keys;
    EXPECT_EQ(pcside::dos::breakFlag(), c.checks) << c.keys;
    EXPECT_EQ(Status(), c.status) << c.keys;
    EXPECT_EQ(testsupport::screenAttribute(51, 20), 0x70) << "the second box closes";
    EXPECT_TRUE(m.runs().empty());
  }
}

TEST(Envir, TheFirstFlagIsSetBeforeTheSecondQuestion) {
  ExtMachine m;
  pcside::dos::setVerifyFlag(false);
  RunShell(m, "Iy");  // the keys run out at the Ctrl-C question
  EXPECT_TRUE(pcside::dos::verifyFlag());
  EXPECT_EQ(Status(), "Getting [y/N] Response...");
}

}  // namespace
