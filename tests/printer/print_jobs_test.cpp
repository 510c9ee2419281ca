// Print jobs from programs to the printer sinks: a job per print, a job at
// the end of a program, the idle time, and every sink that fails keeping
// the job and saying so once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pcside/printer/lpt1.h"
#include "printer/printer_fixture.h"
#include "shell/shell_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

using printertest::FilesIn;
using printertest::JobRecorder;

// These tests choose a sink with [printer] settings, let a program or the test itself print, and
// then compare what the sink received. Most go through SenderMachine, where each send() is a
// program run of its own on the same machine folder, so files left by one run are there for the
// next. JobRecorder supplies a command line for the settings and afterwards gives back the jobs
// and arguments that command received. Failures are checked in three places: the run's output,
// printer.log and the unprinted folder.
const std::vector<testsupport::DriveSpec> kOnlyC{{'C'}};

// A machine with the LPT1 test program as C:\LPTSEND.EXE.
struct SenderMachine : testsupport::TestMachine {
  // The argument is one or more setting lines without the section header; callers join several
  // with \n, and the last line break is added here.
  explicit SenderMachine(const std::string& printerIni) : TestMachine(kOnlyC, "[printer]\n" + printerIni + "\n") {
    // The base class is complete before this body runs, so the folder of drive C can already take
    // the link.
    std::filesystem::create_symlink(testsupport::binFolder() + "/lptsend", drive('C') + "/LPTSEND.EXE");
  }
  // The jobs expected from a send are its text followed by CR LF, so "precious" makes a job of 10
  // bytes.
  testsupport::RunResult send(const std::string& text) { return testsupport::runHeadless(folder(), "C:\\LPTSEND.EXE", "", text); }
};

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

TEST(PrintJobs, TwoPrintsInOneRunAreTwoWholeJobs) {
  const std::string plain = printertest::PrintStream(printertest::NumberedFile(70), "60", "nnn<Enter>");
  const std::string bold = printertest::PrintStream("bold", "60", "Ynn<Enter>");
  JobRecorder recorder;
  exttest::ExtMachine m(exttest::ConfigValues("DOC.TXT", "60"), false, "[printer]\ncommand = " + recorder.commandLine() + "\n");
  m.writeFile('C', "DOC.TXT", printertest::NumberedFile(70));
  shelltest::RunShell(m, "Pnnn<Enter>");
  // The same file gets new content between the two prints, so the second job can't pass by
  // repeating the first.
  m.writeFile('C', "DOC.TXT", "bold");
  shelltest::RunShell(m, "Pynn<Enter>");
  EXPECT_EQ(recorder.jobs(), (std::vector<std::string>{plain, bold}));
  EXPECT_EQ(FilesIn(m.folder() + "/spool"), std::vector<std::string>{}) << "a printed job stays spooled";
  EXPECT_FALSE(std::filesystem::exists(m.folder() + "/printer.log"));
}

TEST(PrintJobs, AProgramThatEndsMidPageGivesAJob) {
  JobRecorder recorder;
  SenderMachine m("command = " + recorder.commandLine());
  // The text holds no form feed and the test never ends the job itself, so the end of the program
  // has to.
  EXPECT_EQ(m.send("half a page").exitCode, 0);
  EXPECT_EQ(m.send("another program").exitCode, 0);
  EXPECT_EQ(recorder.jobs(), (std::vector<std::string>{"half a page\r\n", "another program\r\n"}));
}

TEST(PrintJobs, AProgramKilledMidJobStillGivesItsJob) {
  JobRecorder recorder;
  SenderMachine m("command = " + recorder.commandLine());
  m.send("killed in the middle");
  m.send("next program");
  EXPECT_EQ(recorder.jobs(), (std::vector<std::string>{"killed in the middle\r\n", "next program\r\n"}));
  EXPECT_EQ(FilesIn(m.folder() + "/spool"), std::vector<std::string>{});
}

TEST(PrintJobs, AFilePrinterGetsTheJobsAppended) {
  SenderMachine m("file = lpt1.out");
  // The ".." climbs from the folder of drive C to the machine's folder, where the relative name in
  // the settings is looked up.
  m.writeFile('C', "../lpt1.out", "earlier\n");
  m.send("one");
  m.send("two");
  EXPECT_EQ(testsupport::readHostFile(m.folder() + "/lpt1.out"), "earlier\none\r\ntwo\r\n");
}

TEST(PrintJobs, AJobIdleForTheIdleTimeEndsWhileItsProgramRuns) {
  JobRecorder recorder;
  testsupport::TestMachine m(kOnlyC, "[printer]\ncommand = " + recorder.commandLine() + "\nidle-timeout = 0.05\n");
  ASSERT_TRUE(pcside::printer::write("first", 5));
  // Polling lets the test go on as soon as the job appears; the ten seconds merely bound a failing
  // run. Writing "second" before the first job had ended would join the two.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (recorder.jobs().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(pcside::printer::write("second", 6));
  pcside::printer::endJob();
  EXPECT_EQ(recorder.jobs(), (std::vector<std::string>{"first", "second"}));
}

TEST(PrintJobs, AFolderOfPdfsGetsOnePerJob) {
  SenderMachine m("pdf = prints");
  m.send("first job");
  m.send("second job");
  const std::vector<std::string> pdfs = FilesIn(m.folder() + "/prints");
  ASSERT_EQ(pdfs.size(), 2u);
  for (const std::string& name : pdfs) EXPECT_EQ(name.substr(0, 5), "LPT1-") << name;
  // Indexing by position relies on FilesIn listing the names in the order the jobs were printed.
  EXPECT_EQ(printertest::PdfText(m.folder() + "/prints/" + pdfs[0]), (std::vector<std::vector<std::string>>{{"first job"}}));
  EXPECT_EQ(printertest::PdfText(m.folder() + "/prints/" + pdfs[1]), (std::vector<std::vector<std::string>>{{"second job"}}));
}

TEST(PrintJobs, ACommandCanBeFedThePdf) {
  JobRecorder recorder;
  SenderMachine m("command = " + recorder.commandLine() + "\nformat = pdf\npage-length = 72");
  m.send("as a PDF");
  ASSERT_EQ(recorder.jobs().size(), 1u);
  // PdfText and pdfinfo need a file, so the recorder's own copy of the first job is read in place.
  const std::string pdf = recorder.folder() + "/jobs/job-0001";
  EXPECT_EQ(recorder.jobs()[0].substr(0, 5), "%PDF-");
  EXPECT_EQ(printertest::PdfText(pdf), (std::vector<std::vector<std::string>>{{"as a PDF"}}));
  std::string info;
  testsupport::runCommand("pdfinfo '" + pdf + "'", &info);
  // At 72 points an inch, 12 inches are 864 points, and the width of 612 is 8.5 inches.
  EXPECT_NE(info.find("612 x 864 pts"), std::string::npos) << "72 lines are 12 inches:\n" << info;
}

TEST(PrintJobs, TheCommandIsRunAsItsWordsWithoutAShell) {
  JobRecorder recorder;
  // Quotes group words and are then removed, but nothing is expanded: a shell would replace $HOME,
  // end the command at the semicolon and create the file "gone".
  SenderMachine m("command = " + recorder.commandLine("'two words' \"$HOME\" ; > gone `id`"));
  m.send("x");
  EXPECT_EQ(recorder.arguments(),
            (std::vector<std::vector<std::string>>{{"two words", "$HOME", ";", ">", "gone", "`id`"}}));
  EXPECT_FALSE(std::filesystem::exists(m.folder() + "/gone"));
}

struct FailingSink {
  std::string ini;
  std::string reason;  // as the report gives it
};

// The sinks fail at different stages: a command that ends with a bad status, one that can't be
// found, one whose error output is added in brackets, a device that opens but refuses the bytes as
// full, and a folder that can't be made because /dev/null is no directory. In each case the
// program still exits with 0, since a printer failure is not its own.
TEST(PrintJobs, AFailingSinkKeepsTheJobAndIsReportedOnce) {
  for (const FailingSink& f : {
           FailingSink{"command = false", "the printer command 'false' ended with status 1"},
           FailingSink{"command = no-such-printer-command -P lp", "the printer command 'no-such-printer-command' is not found"},
           FailingSink{"command = sh -c 'echo out of paper >&2; exit 3'",
                       "the printer command 'sh' ended with status 3 (out of paper)"},
           FailingSink{"file = /dev/full", "/dev/full: No space left on device"},
           FailingSink{"pdf = /dev/null/prints", "/dev/null/prints: Not a directory"},
       }) {
    SenderMachine m(f.ini);
    const testsupport::RunResult run = m.send("precious");
    EXPECT_EQ(run.exitCode, 0) << f.ini;
    EXPECT_EQ(Count(run.output, "pcside: printer: "), 1u) << f.ini << ":\n" << run.output;
    EXPECT_NE(run.output.find("LPT1 job of 10 bytes not printed: " + f.reason + "; its bytes are kept in " +
                              m.folder() + "/unprinted/lpt1-"),
              std::string::npos)
        << f.ini << ":\n" << run.output;
    const std::vector<std::string> kept = FilesIn(m.folder() + "/unprinted");
    ASSERT_EQ(kept.size(), 1u) << f.ini;
    EXPECT_EQ(testsupport::readHostFile(m.folder() + "/unprinted/" + kept[0]), "precious\r\n") << f.ini;
    EXPECT_EQ(Count(testsupport::readHostFile(m.folder() + "/printer.log"), "not printed"), 1u) << f.ini;
    // The next run reports only its own failure.
    const testsupport::RunResult again = m.send("again");
    EXPECT_EQ(Count(again.output, "pcside: printer: "), 1u) << f.ini << ":\n" << again.output;
    // Both jobs are now kept, yet the second run reported one failure, so a kept job is not
    // reported again.
    EXPECT_EQ(FilesIn(m.folder() + "/unprinted").size(), 2u) << f.ini;
  }
}

}  // namespace
