// pcside print: a saved LPT1 stream as a PDF or as a PNG of one page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printer/printer_fixture.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// A machine folder (not powered on) with a printed stream in its printer file.
struct SavedStream {
  // printerIni goes straight under the [printer] header, so it must be whole lines of that
  // section's keys. The stream is written in binary so that its control bytes reach the file as
  // given. Both files are closed at the end of their statements, before a print can run.
  explicit SavedStream(const std::string& bytes, const std::string& printerIni = "file = printer.out\n") {
    char pattern[] = "/tmp/pcside-print-XXXXXX";
    folder = mkdtemp(pattern);
    std::ofstream(folder + "/machine.ini") << "[drive C]\npath = c\n[printer]\n" << printerIni;
    std::ofstream(folder + "/printer.out", std::ios::binary) << bytes;
  }
  ~SavedStream() { std::filesystem::remove_all(folder); }
  // Changing into the folder first lets the tests use relative names in args and expect them in
  // the messages. The environment text stands directly before the program, so the shell sets it
  // for that one command. args is left unquoted, so the shell splits it into words.
  int print(const std::string& args, std::string* output, const std::string& environment = "") const {
    return testsupport::runCommand(
        "cd '" + folder + "' && " + environment + " '" + testsupport::binFolder() + "/pcside' print " + args, output);
  }
  std::string folder;
};

TEST(PrintSubcommand, RendersTheMachinesPrinterFileByDefault) {
  // The last form feed ends page two and starts no third one, hence "2 page(s)" below.
  SavedStream saved("one\r\n\ftwo\r\n\f");
  std::string out;
  ASSERT_EQ(saved.print("-m . --pdf seen.pdf", &out), 0) << out;
  EXPECT_EQ(out, "./printer.out: 2 page(s); seen.pdf written\n");
  EXPECT_EQ(printertest::PdfText(saved.folder + "/seen.pdf"), (Pages{{"one"}, {"two"}}));
}

TEST(PrintSubcommand, TakesThePageLengthOfTheMachine) {
  // Four lines at three a page give 1 to 3 and then 4. The last page counts although no form feed
  // ends it.
  SavedStream saved("1\r\n2\r\n3\r\n4\r\n", "file = printer.out\npage-length = 3\n");
  std::string out;
  ASSERT_EQ(saved.print("-m . --pdf seen.pdf", &out), 0) << out;
  EXPECT_EQ(printertest::PdfText(saved.folder + "/seen.pdf"), (Pages{{"1", "2", "3"}, {"4"}}));
  // --lines stands instead of it; with a stream named, no machine is read.
  ASSERT_EQ(saved.print("-m . --lines 2 --pdf two.pdf", &out), 0) << out;
  EXPECT_EQ(printertest::PdfText(saved.folder + "/two.pdf"), (Pages{{"1", "2"}, {"3", "4"}}));
  ASSERT_EQ(saved.print("-m nowhere --lines 1 --pdf one.pdf printer.out", &out), 0) << out;
  EXPECT_EQ(printertest::PdfText(saved.folder + "/one.pdf"), (Pages{{"1"}, {"2"}, {"3"}, {"4"}}));
}

TEST(PrintSubcommand, RendersAFileOfItsOwnWithoutAMachine) {
  SavedStream saved("");
  // The backspace sets the second A over the first, so the page reads back with a single A.
  std::ofstream(saved.folder + "/other.prn", std::ios::binary) << "A\bA other\r\n";
  std::filesystem::remove(saved.folder + "/machine.ini");
  std::string out;
  ASSERT_EQ(saved.print("-m nowhere --pdf o.pdf other.prn", &out), 0) << out;
  EXPECT_EQ(printertest::PdfText(saved.folder + "/o.pdf"), (Pages{{"A other"}}));
}

TEST(PrintSubcommand, APngShowsTheChosenPage) {
  SavedStream saved("first\fsecond\f");
  std::string out;
  ASSERT_EQ(saved.print("-m . --png p2.png --page 2", &out), 0) << out;
  EXPECT_EQ(out, "./printer.out: 2 page(s); p2.png written\n");
  // The first 8 bytes of a PNG file are its fixed signature.
  EXPECT_EQ(testsupport::readHostFile(saved.folder + "/p2.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  ASSERT_EQ(saved.print("-m . --png p1.png", &out), 0) << out;
  EXPECT_NE(testsupport::readHostFile(saved.folder + "/p1.png"), testsupport::readHostFile(saved.folder + "/p2.png"));
  // The stream has to be laid out before its page count is known, so this ends with 1 like a file
  // error, not with 2 like the bad --page values below.
  EXPECT_EQ(saved.print("-m . --png p3.png --page 3", &out), 1);
  EXPECT_EQ(out, "pcside print: ./printer.out has 2 page(s), not 3\n");
}

// Exit code 2 is for a command line that is wrong in itself, 1 for one that fails on the files or
// folders it names.
TEST(PrintSubcommand, WrongUseIsRefused) {
  SavedStream saved("x");
  struct Case {
    std::string args;
    int exitCode;
    std::string firstLine;
  };
  for (const Case& c : {
           // 0 and 256 lie just outside the range of --lines, and 9x shows that digits followed by
           // other text are refused too.
           Case{"-m .", 2, "pcside print: give either --pdf OUT.pdf or --png OUT.png"},
           Case{"-m . --pdf a.pdf --png b.png", 2, "pcside print: give either --pdf OUT.pdf or --png OUT.png"},
           Case{"-m . --pdf a.pdf --page 2", 2, "pcside print: --page goes with --png"},
           Case{"-m . --png a.png --page 0", 2, "pcside print: --page needs a page number from 1"},
           Case{"-m . --pdf a.pdf --lines 0", 2, "pcside print: --lines needs a page length from 1 to 255"},
           Case{"-m . --pdf a.pdf --lines 256", 2, "pcside print: --lines needs a page length from 1 to 255"},
           Case{"-m . --pdf a.pdf --lines 9x", 2, "pcside print: --lines needs a page length from 1 to 255"},
           Case{"-m . --pdf", 2, "pcside print: option --pdf needs a value"},
           Case{"-m . --pdf a.pdf --colour", 2, "pcside print: unknown option '--colour'"},
           Case{"-m . --pdf a.pdf one two", 2, "pcside print: unexpected argument 'two'"},
           Case{"-m . --pdf a.pdf missing.prn", 1, "pcside print: missing.prn: No such file or directory"},
           Case{"-m nowhere --pdf a.pdf", 1, "pcside print: nowhere/machine.ini: No such file or directory"},
           Case{"-m . --pdf /nonexistent-folder/a.pdf", 1, "pcside print: /nonexistent-folder/a.pdf: "},
       }) {
    std::string out;
    EXPECT_EQ(saved.print(c.args, &out), c.exitCode) << c.args;
    // Only the start of the output is compared, so more text may follow; the /nonexistent-folder
    // case leaves the system's reason open this way.
    EXPECT_EQ(out.substr(0, c.firstLine.size()), c.firstLine) << c.args << " gave " << out;
  }
  // Opening with trunc empties the file but leaves it in place: a stream without bytes is an
  // error, not a PDF without pages.
  std::ofstream(saved.folder + "/printer.out", std::ios::trunc);
  std::string out;
  EXPECT_EQ(saved.print("-m . --pdf a.pdf", &out), 1);
  EXPECT_EQ(out, "pcside print: ./printer.out: nothing was printed\n");
}

TEST(PrintSubcommand, APageRendererMissingFromTheProgramsIsReported) {
  SavedStream saved("x");
  const std::string programs = saved.folder + "/no-programs";
  // The folder exists but is empty, so it is the renderer that is missing and not the folder.
  std::filesystem::create_directory(programs);
  std::string out;
  EXPECT_EQ(saved.print("-m . --pdf a.pdf", &out, "PCSIDE_PROGRAMS='" + programs + "'"), 1);
  EXPECT_EQ(out, "pcside print: the page renderer is not in " + programs + "\n");
  // A failed run must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(saved.folder + "/a.pdf"));
}

}  // namespace
