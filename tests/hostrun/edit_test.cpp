// The demo's editor command hands the editor host names: a lower-case host
// file, a long host name behind its short DOS name, a new file where its
// DOS path says; and with no editor at all, the user is told so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostrun/demo_fixture.h"

namespace fs = std::filesystem;

namespace {

using hostruntest::DemoMachine;

TEST(HostEdit, TheEditorGetsTheHostNameOfTheSelectedFile) {
  struct Case {
    const char* hostName;
    const char* shownAs;
  } cases[] = {
      {"low.txt", "LOW.TXT"},
      {"B long host name.txt", "B_LONG~1.TXT"},
  };
  for (const Case& c : cases) {
    DemoMachine m;
    m.writeFile(std::string("VARNOK/") + c.hostName, "text\n");
    m.showOnly(c.shownAs);
    std::string log = m.folder() + "/editor.log";
    auto r = m.run("C:\\VARNOK\\VARNOKSW.EXE", "E<Enter><Esc>y",
                   {{"VISUAL", testsupport::binFolder() + "/hostrecorder"}, {"RECORDER_LOG", log}});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(log);
    std::string cwd, arg, extra;
    std::getline(in, cwd);
    std::getline(in, arg);
    EXPECT_EQ(cwd, "cwd " + m.drive('C') + "/VARNOK") << c.hostName;
    EXPECT_EQ(arg, std::string("arg ") + c.hostName) << "the host name, relative to the working folder";
    EXPECT_FALSE(std::getline(in, extra)) << extra;
    EXPECT_EQ(m.readFile(std::string("VARNOK/") + c.hostName), "text\nedited\n") << "the edit went to the file shown";
    EXPECT_FALSE(fs::exists(m.drive('C') + "/VARNOK/" + c.shownAs)) << "no new file under the DOS name";
  }
}

TEST(HostEdit, ProgramSearchAtTheDosPromptGivesHostPathsAndNewFilesWhereTheDosPathSays) {
  DemoMachine m;
  m.writeFile("VARNOK/sub folder/keep.txt", "");  // shown as SUB_FO~1
  std::string log = m.folder() + "/editor.log";
  // S: the interactive interpreter; EDIT is found along PATH in C:\DOS.
  auto r = m.run("C:\\VARNOK\\VARNOKSW.EXE",
                 "SEDIT -w nosuch\\x.txt \\DOCS\\README.TXT sub_fo~1\\New.txt<Enter>EXIT<Enter><Enter><Esc>y",
                 {{"VISUAL", testsupport::binFolder() + "/hostrecorder"}, {"RECORDER_LOG", log}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(log);
  std::string line, all;
  while (std::getline(in, line)) all += line + "\n";
  EXPECT_EQ(all, "cwd " + m.drive('C') + "/VARNOK\n"
                 "arg -w\n"                               // a switch that names nothing
                 "arg nosuch\\x.txt\n"                    // a folder that is not there
                 "arg " + m.drive('C') + "/DOCS/README.TXT\n"  // outside the working folder
                 "arg sub folder/New.txt\n");             // to be made: the name as written
  EXPECT_EQ(m.readFile("VARNOK/sub folder/New.txt"), "edited\n");
}

TEST(HostEdit, WithNoEditorOnTheHostTheScreenSaysSo) {
  DemoMachine m;
  m.writeFile("VARNOK/low.txt", "text\n");
  m.showOnly("LOW.TXT");
  testsupport::Dump d = m.shellAtResultBox(
      "E", {{"VISUAL", ""}, {"EDITOR", ""}, {"PATH", m.pathWithout({"sensible-editor", "editor", "nano", "vi"})}});
  EXPECT_EQ(d.text(1, 2, 80), "EDIT: no text editor on this host (set VISUAL or EDITOR, or install nano).      ");
  EXPECT_EQ(m.readFile("VARNOK/low.txt"), "text\n");
}

}  // namespace
