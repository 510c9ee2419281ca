// F9 on the demo machine unpacks .ZIP and .ARC archives with the host's
// unzip and nomarch into the current directory, their output on the PC
// screen; a missing unpacker says so there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostrun/demo_fixture.h"

namespace fs = std::filesystem;

namespace {

using hostruntest::DemoMachine;

// The archive is made in a folder outside drive C and only T.ZIP is copied over, so the two files
// read back from VARNOK can only have come out of the archive.
TEST(HostArchives, UnZipUnpacksAnArchiveMadeByZip) {
  DemoMachine m;
  std::string work = m.folder() + "/zipwork";
  fs::create_directories(work);
  std::ofstream(work + "/hello.txt") << "Hello from a zip.\n";
  std::ofstream(work + "/Long Name.txt") << "long\n";
  // Running zip inside the work folder stores bare names without a path. The quotes keep the name
  // with a space as one argument.
  ASSERT_EQ(testsupport::runCommand("cd '" + work + "' && zip -q T.ZIP hello.txt 'Long Name.txt'"), 0);
  fs::copy_file(work + "/T.ZIP", m.drive('C') + "/VARNOK/T.ZIP");
  // With the archive as the file pattern, F9 needs no cursor keys before it.
  m.showOnly("T.ZIP");
  testsupport::Dump d = m.shellAtResultBox("<F9>");
  EXPECT_EQ(m.readFile("VARNOK/hello.txt"), "Hello from a zip.\n");
  EXPECT_EQ(m.readFile("VARNOK/Long Name.txt"), "long\n");
  EXPECT_EQ(d.text(1, 1, 27), "Attempting to UNZIP:  T.ZIP");
  EXPECT_EQ(d.text(1, 3, 16), "Archive:  T.ZIP ");
  // Joins both rows so that the two names may be listed in either order.
  std::string listed = d.text(1, 4, 80) + d.text(1, 5, 80);
  EXPECT_NE(listed.find("hello.txt"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Long Name.txt"), std::string::npos) << listed;
}

TEST(HostArchives, UnArcUnpacksAnArcArchive) {
  DemoMachine m;
  fs::copy_file(std::string(PCSIDE_SOURCE_DIR) + "/tests/hostrun/fixtures/SMALL.ARC", m.drive('C') + "/VARNOK/SMALL.ARC");
  m.showOnly("SMALL.ARC");
  testsupport::Dump d = m.shellAtResultBox("<F9>");
  // The line ends are CR LF as packed; readFile opens in binary and leaves them alone.
  EXPECT_EQ(m.readFile("VARNOK/hello.txt"), "Hello from an ARC archive.\r\nSecond line.\r\n");
  EXPECT_EQ(m.readFile("VARNOK/notes.txt"), "Notes, packed.\r\n");
  EXPECT_EQ(d.text(1, 1, 31), "Attempting to UNARC:  SMALL.ARC");
  EXPECT_EQ(d.text(1, 3, 9), "hello.txt");
  EXPECT_EQ(d.text(1, 4, 9), "notes.txt");
}

TEST(HostArchives, AMissingUnpackerSaysSoOnThePcScreen) {
  struct Case {
    const char* archive;
    const char* tool;
    const char* message;
  } cases[] = {
      {"T.ZIP", "unzip", "UNZIP: the host has no unzip program (install the unzip package)."},
      {"T.ARC", "nomarch", "UNARC: the host has no ARC unpacker (install the nomarch package)."},
  };
  for (const Case& c : cases) {
    DemoMachine m;
    // The content need not be an archive, since the unpacker is missing.
    m.writeFile(std::string("VARNOK/") + c.archive, "not really");
    m.showOnly(c.archive);
    // "arc" is left out along with the named tool, so the ARC case does not depend on whether the
    // host has that program.
    testsupport::Dump d = m.shellAtResultBox("<F9>", {{"PATH", m.pathWithout({c.tool, "arc"})}});
    EXPECT_EQ(d.text(1, 3, static_cast<int>(std::string(c.message).size())), c.message) << c.tool;
  }
}

}  // namespace
