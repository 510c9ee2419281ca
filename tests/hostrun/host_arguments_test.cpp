// The words of a DOS tail as a host program gets them.
#include "pcside/hostrun/host_arguments.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

TEST(HostArguments, WordsThatNameFilesBecomeHostPathsAndTheRestStayAsTyped) {
  testsupport::TestMachine m({testsupport::DriveSpec('C'), testsupport::DriveSpec('D')});
  m.writeFile('C', "work/low.txt", "");
  m.writeFile('C', "work/B long host name.txt", "");
  m.writeFile('C', "work/Sub/deep.TXT", "");
  m.writeFile('C', "top.txt", "");
  m.writeFile('D', "other.txt", "");
  ASSERT_EQ(pcside::dos::selectDrive(2), 0);
  ASSERT_EQ(pcside::dos::changeDirectory("\\WORK"), 0);
  const std::string work = m.drive('C') + "/work";
  struct Case {
    const char* word;
    std::string host;
  } cases[] = {
      {"LOW.TXT", "low.txt"},
      {"low.txt", "low.txt"},
      {"B_LONG~1.TXT", "B long host name.txt"},
      {"SUB\\DEEP.TXT", "Sub/deep.TXT"},
      {"sub", "Sub"},
      {".", "."},
      {"..\\TOP.TXT", m.drive('C') + "/top.txt"},
      {"C:\\TOP.TXT", m.drive('C') + "/top.txt"},
      {"D:OTHER.TXT", m.drive('D') + "/other.txt"},
      {"new.txt", "new.txt"},                  // to be made: here, as written
      {"SUB\\New.Txt", "Sub/New.Txt"},
      {"D:\\fresh.doc", m.drive('D') + "/fresh.doc"},
      {"NOSUCH\\X.TXT", "NOSUCH\\X.TXT"},      // no such folder
      {"*.TXT", "*.TXT"},                      // wildcards name no one file
      {"NUL", "NUL"},                          // devices
      {"LPT1", "LPT1"},
      {"/V", "/V"},                            // switches
      {"/F:720", "/F:720"},
      {"-l", "-l"},
      {"Q:\\X.TXT", "Q:\\X.TXT"},              // no such drive
      {"a|b", "a|b"},                          // not a DOS name
      {"DH0:Work/one.txt", "DH0:Work/one.txt"},  // an Amiga path: inside, were it a host path
      {"-oSub/x", "-oSub/x"},
  };
  std::string tail;
  for (const Case& c : cases) tail += std::string(" ") + c.word;
  pcside::hostrun::HostArguments a = pcside::hostrun::hostArguments(tail, work);
  EXPECT_EQ(a.refused, "");
  ASSERT_EQ(a.words.size(), std::size(cases));
  for (size_t i = 0; i < a.words.size(); ++i) EXPECT_EQ(a.words[i], cases[i].host) << cases[i].word;
}

// A word left as typed that the host program would take for a host path
// could lead it outside the drives: nothing is handed on.
TEST(HostArguments, AWordThatWouldLeadOutsideTheDrivesIsRefused) {
  testsupport::TestMachine m;
  m.writeFile('C', "work/low.txt", "");
  ASSERT_EQ(symlink("/etc", (m.drive('C') + "/work/out").c_str()), 0);  // DOS does not show it
  ASSERT_EQ(pcside::dos::selectDrive(2), 0);
  ASSERT_EQ(pcside::dos::changeDirectory("\\WORK"), 0);
  const std::string work = m.drive('C') + "/work";
  for (const char* word : {"/etc/passwd", "/etc", "/V.TXT", "out/passwd", "out/new/file", "..\\..\\..\\etc",
                           "--file=../../x", "-C..", "-o/tmp/x", "--file=/etc/passwd", "if=/dev/sda", "-oout/passwd"}) {
    pcside::hostrun::HostArguments a = pcside::hostrun::hostArguments(std::string(" LOW.TXT ") + word, work);
    EXPECT_EQ(a.refused, word);
  }
  // From the root, DOS has no parent to give.
  ASSERT_EQ(pcside::dos::changeDirectory("\\"), 0);
  EXPECT_EQ(pcside::hostrun::hostArguments(" ../machine.ini", m.drive('C')).refused, "../machine.ini");
  EXPECT_EQ(pcside::hostrun::hostArguments(" ..", m.drive('C')).refused, "..");
}

}  // namespace
