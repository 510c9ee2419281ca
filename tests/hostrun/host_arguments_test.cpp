// The words of a DOS tail as a host program gets them.
#include "pcside/hostrun/host_arguments.h"

#include <gtest/gtest.h>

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
      {"-l", "-l"},
      {"Q:\\X.TXT", "Q:\\X.TXT"},              // no such drive
      {"a|b", "a|b"},                          // not a DOS name
  };
  std::string tail;
  for (const Case& c : cases) tail += std::string(" ") + c.word;
  std::vector<std::string> words = pcside::hostrun::hostArguments(tail, work);
  ASSERT_EQ(words.size(), std::size(cases));
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], cases[i].host) << cases[i].word;
}

}  // namespace
