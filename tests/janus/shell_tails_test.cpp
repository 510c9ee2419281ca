// The shell's Janus commands: the answers in the boxes and the exact command
// tail the Janus program gets, the stop messages, and the refusals that
// start nothing. The programs here only record their tail (TAIL.TXT).
#include <gtest/gtest.h>

#include <string>

#include "janus/janus_fixture.h"
#include "shell/shell_fixture.h"
#include "shell_boxes/boxes_fixture.h"
#include "support/test_machine.h"

namespace {

using shelltest::RunShell;
using shelltest::StatusText;
using testsupport::screenAttribute;
using testsupport::screenText;

// C:\ holds the configuration, REPORT.TXT and C:\JANUS with the five
// programs, each one the tail recorder.
struct RecordingMachine {
  janustest::JanusMachine m;
  RecordingMachine() {
    m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
    m.writeFile('C', "REPORT.TXT", "report\r\n");
    // All five names get the same recorder, so whichever program the shell starts, its tail turns
    // up in the same place.
    for (const char* program : {"JLINK", "AREAD", "AWRITE", "ATIME", "AMOUSE"})
      boxestest::InstallProgram(m, 'C', std::string("JANUS/") + program + ".EXE", "tailrecord");
  }
  // The fixture writes no TAIL.TXT, so its presence means a recorder ran. That tells a program
  // started with an empty tail from one that was not started.
  bool started() const { return janustest::HostExists(m.drive('C') + "/TAIL.TXT"); }
  std::string tail() const { return m.readFile('C', "TAIL.TXT"); }
};

// Empties a prefilled answer box before other text is typed. The count is the length of the
// offered text: Del(11) clears dh0:pic.iff and Del(10) clears REPORT.TXT.
std::string Del(int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += "<Del>";
  return keys;
}

struct TailCase {
  std::string keys;
  // Compared byte for byte, with the space that leads a non-empty tail. It is empty for a program
  // started without arguments.
  std::string tail;
};

class CommandTails : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTails, ReachTheProgramExactly) {
  RecordingMachine r;
  RunShell(r.m, GetParam().keys);
  // Checked before the tail is read. In the cases that expect an empty tail, this is what shows
  // that something started at all.
  ASSERT_TRUE(r.started()) << GetParam().keys;
  EXPECT_EQ(r.tail(), GetParam().tail) << GetParam().keys;
}

// JCF picks JLink, Create and drive F:, then come the Amiga name and the size. The size box offers
// 160: RETURN keeps it, three <Del> and 320 replace it, and an emptied box gives 160 again. In
// ARead and AWrite the first y or n chooses text or binary, so n adds /B, and the second y
// confirms the transfer. The x and ? in Jx?S are wrong keys that the option box passes over before
// S.
INSTANTIATE_TEST_SUITE_P(
    Janus, CommandTails,
    ::testing::Values(
        // JLink: show, create (size kept, changed, emptied), mount, unmount.
        TailCase{"JS<Enter>", ""},
        TailCase{"JCFDH0:JL/F<Enter><Enter><Enter>", " F: DH0:JL/F /C:160"},
        TailCase{"jcgDH0:big<Enter><Del><Del><Del>320<Enter><Enter>", " G: DH0:big /C:320"},
        TailCase{"JCEdh0:e<Enter><Del><Del><Del><Enter><Enter>", " E: dh0:e /C:160"},
        TailCase{"JMDDH0:JL/D<Enter><Enter><Enter>", " D: DH0:JL/D"},
        TailCase{"jmeDF0:disk<Enter>y<Enter>", " E: DF0:disk /R"},
        TailCase{"JUFDH0:JL/F<Enter><Enter>", " F: DH0:JL/F /U"},
        TailCase{"Jx?S<Enter>", ""},
        // ARead: the names upper-cased, the DOS name starting as the Amiga one.
        TailCase{"Rdf0:notes.txt<Enter><Enter>yy<Enter>", " DF0:NOTES.TXT DF0:NOTES.TXT"},
        TailCase{"rdh0:pic.iff<Enter>" + Del(11) + "c:\\pic.iff<Enter>ny<Enter>", " DH0:PIC.IFF C:\\PIC.IFF /B"},
        // AWrite: the selected file; RETURN takes its name; no case change.
        TailCase{"<F6>W<Enter>yy<Enter>", " REPORT.TXT REPORT.TXT"},
        TailCase{"<F6>w" + Del(10) + "DH0:Work/Report<Enter>ny<Enter>", " REPORT.TXT DH0:Work/Report /B"},
        TailCase{"T<Enter>", ""},
        TailCase{"u<Enter>", ""}));

struct StopCase {
  std::string keys;
  std::string status;
};

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, SayWhyAndStartNothing) {
  RecordingMachine r;
  // The target of the old.txt case below. Its bytes are compared again after the run, because a
  // refused read must not touch it.
  r.m.writeFile('C', "OLD.TXT", "old");
  shelltest::ShellRun run = RunShell(r.m, GetParam().keys);
  // Exit code 124 means the key script ran out, so the message came from a shell that was still
  // running and not from one that had quit.
  EXPECT_EQ(run.exitCode, 124) << "the shell still waits for a key";
  EXPECT_EQ(StatusText(), GetParam().status) << GetParam().keys;
  EXPECT_FALSE(r.started()) << GetParam().keys;
  EXPECT_EQ(r.m.readFile('C', "OLD.TXT"), "old");
}

// The stops cover <Esc>, an emptied or unanswered box, and a confirmation answered with n or plain
// RETURN. JQ and JCH end on a wrong key, so their status text is read while the shell still waits
// for a right one. The directory c:\janus is refused as a target with the same message as the file
// old.txt. The last case presses W without the <F6> that the other AWrite cases begin with.
INSTANTIATE_TEST_SUITE_P(
    Janus, Stops,
    ::testing::Values(
        StopCase{"J<Esc>", "JLink Stopped By User."},
        StopCase{"JC<Esc>", "JLink Stopped By User."},
        StopCase{"JMD<Enter>", "JLink Stopped By User."},
        StopCase{"JU<Esc>", "JLink Stopped By User."},
        StopCase{"JUE<Enter>", "JLink Stopped By User."},
        StopCase{"JQ", "INVALID! [C,M,U,S, or ESC]"},
        StopCase{"JCH", "Invalid [D,E,F,G or ESC Only!]"},
        StopCase{"R<Enter>", "ARead Stopped By User."},
        StopCase{"Rdh0:a<Enter>" + Del(5) + "<Enter>", "ARead Stopped By User."},
        StopCase{"Rdh0:a<Enter><Enter>yn", "ARead Stopped By User."},
        StopCase{"Rdh0:a<Enter><Enter>n<Enter>", "ARead Stopped By User."},
        StopCase{"Rdh0:old.txt<Enter>" + Del(11) + "old.txt<Enter>yy", "IBM file already exists..."},
        StopCase{"Rdh0:x<Enter>" + Del(5) + "c:\\janus<Enter>ny", "IBM file already exists..."},
        StopCase{"<F6>W<Enter>y<Enter>", "AWrite Stopped By User."},
        StopCase{"<F6>W" + Del(10) + "<Enter>", "AWrite Stopped By User."},
        StopCase{"W", "Invalid Operation..."}));

TEST(JanusBoxes, TheOptionBoxWaitsSilentlyForOneOfItsKeys) {
  RecordingMachine r;
  // The dump is taken while the option box waits for its first answer. The wrong keys x and q come
  // after it, so the dump holds the prompt and the live screen holds the INVALID! message.
  shelltest::ShellRun run = RunShell(r.m, "J<dump:options.txt>xq");
  EXPECT_EQ(run.bells, 0u) << "a wrong option key does not beep";
  testsupport::Dump d = testsupport::readDump(r.m.folder() + "/options.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(51, 20, 27), "┌┤JLink Option Selection├─┐");
  EXPECT_EQ(d.text(52, 21, 25), "Create,Mount,Unmount,Show");
  // The width of 36 takes in three trailing blanks, so leftovers of a longer status text would
  // show.
  EXPECT_EQ(d.text(1, 25, 36), "Getting Input [C,M,U,S or ESC]...   ");
  EXPECT_EQ(StatusText(), "INVALID! [C,M,U,S, or ESC]");
  // screenText gives the raw code page 437 byte, in which 0xDA is the corner ┌. The dump above
  // gives the same corner as a UTF-8 character.
  EXPECT_EQ(screenText(51, 20, 1), "\xDA") << "the box is still up";
}

TEST(JanusBoxes, TheReadOnlyQuestionNamesTheDrive) {
  RecordingMachine r;
  // E is the DOS drive and DH0:JL/E the Amiga name. The dump falls between the RETURN that ends
  // the name and the one that answers the question, so it catches the box while it is open.
  RunShell(r.m, "JMEDH0:JL/E<Enter><dump:question.txt><Enter><Enter>");
  testsupport::Dump d = testsupport::readDump(r.m.folder() + "/question.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(52, 21, 25), " Is E: Read-Only [y/N]?  ");
  EXPECT_EQ(d.text(58, 20, 11), "┤Read-Only├");
}

TEST(JanusBoxes, AStoppedCommandLeavesThePanelBlank) {
  RecordingMachine r;
  RunShell(r.m, "JMD<Enter>");
  // These rows and columns cover the place where the option box and the question box are drawn, so
  // a border or text left behind by either would show here.
  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(screenText(51, row, 28), std::string(28, ' ')) << row;
    EXPECT_EQ(screenAttribute(51, row), 0x70) << row;
  }
}

}  // namespace
