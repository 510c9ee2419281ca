// `pcside init` makes a machine folder that boots and runs the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "pcside/video.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

struct DemoFolder {
  DemoFolder() {
    // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/pcside-init-XXXXXX";
    path = mkdtemp(pattern);
    // Names a folder inside the temporary one and does not create it, because init refuses a
    // folder that already exists.
    path += "/machine";
  }
  // Removes the parent, the folder mkdtemp made, and the machine folder with it. Removing path
  // alone would leave the temporary folder behind.
  ~DemoFolder() { fs::remove_all(fs::path(path).parent_path()); }
  std::string path;
};

TEST(Init, MakesAReadyMachineAndNeverOverwritesOne) {
  DemoFolder demo;
  std::string pcside = testsupport::binFolder() + "/pcside";
  ASSERT_EQ(testsupport::runCommand("'" + pcside + "' init '" + demo.path + "'"), 0);
  for (const char* f : {"machine.ini", "c/VARNOK/VARNOKSW.EXE", "c/VARNOK/VARNOKSW.CFG", "c/VARNOK/QUIRZA.EXE",
                        "c/VARNOK/MORVA14.EXE", "c/JANUS/AREAD.EXE", "c/JANUS/JLINK.EXE", "a.img",
                        "b.img", "c/DOS/FORMAT.EXE", "c/DOS/CHKDSK.EXE", "amiga/ram", "amiga/dh0/Work/notes.txt", "amiga/dh0/JL", "amiga/df0"})
    EXPECT_TRUE(fs::exists(demo.path + "/" + f)) << f;
  std::string out;
  // The second run meets the folder the first one made and must stop with exit code 1.
  EXPECT_EQ(testsupport::runCommand("'" + pcside + "' init '" + demo.path + "'", &out), 1);
  EXPECT_NE(out.find("already exists"), std::string::npos) << out;
}

TEST(Init, TheDemoMachinesDf1IsAFloppyImageWithAFewFiles) {
  DemoFolder demo;
  std::string pcside = testsupport::binFolder() + "/pcside";
  ASSERT_EQ(testsupport::runCommand("'" + pcside + "' init '" + demo.path + "'"), 0);
  std::string out;
  // The listing goes to PCDLIST.BBD on the RAM: volume, which is the host folder amiga/ram, so the
  // test reads it from there and not from the command's output.
  ASSERT_EQ(testsupport::runCommand("'" + pcside + "' amiga-list -m '" + demo.path + "' DF1:", &out), 0) << out;
  std::ifstream in(demo.path + "/amiga/ram/PCDLIST.BBD", std::ios::binary);
  std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Sizes are set to the right in nine columns, followed by a space. Size and name are looked for
  // separately, so what stands between them on a line is not compared.
  for (const char* line : {"      260 ", "    /picture.bin\r\n", "      119 ", "    /read-me.txt\r\n", "       48 ",
                           "    /Letters/letter.txt\r\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << list;
  // The disk is one the Debian peer reads as it is.
  ASSERT_EQ(testsupport::runCommand("unadf -lr '" + demo.path + "/amiga/df1.adf'", &out), 0) << out;
  // unadf is a separate program, so the volume name and the file are confirmed without relying on
  // the reader in pcside.
  EXPECT_NE(out.find("\"Demo\""), std::string::npos) << out;
  EXPECT_NE(out.find("  Letters/letter.txt\n"), std::string::npos) << out;
}

TEST(Init, TheDemoMachineStartsTheShellInItsFolder) {
  DemoFolder demo;
  ASSERT_EQ(testsupport::runCommand("'" + testsupport::binFolder() + "/pcside' init '" + demo.path + "'"), 0);
  // No program named: machine.ini's shell starts in its start directory.
  std::string dump = demo.path + "/start.txt";
  // Besides the output, the run gives a dump of the last screen, which is checked further down.
  // The keys <Esc>y quit the shell and confirm it, so exit code 0 means it ended by itself before
  // the script ran out.
  std::string out;
  int code = testsupport::runCommand("'" + testsupport::binFolder() + "/pcside' run -m '" + demo.path +
                                         "' --keys '<Esc>y' --dump '" + dump + "'",
                                     &out);
  EXPECT_EQ(code, 0) << out;
  // Starts the shell again, now by its full name and with its directory given, to show that naming
  // it outright works as well as the entry in machine.ini.
  auto r = testsupport::runHeadless(demo.path, "C:\\VARNOK\\VARNOKSW.EXE", "<Esc>y", "", "C:\\VARNOK");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  auto screen = testsupport::readDump(dump);
  ASSERT_TRUE(screen.valid);
  // The quit leaves a cleared screen with the normal cursor.
  EXPECT_EQ(screen.text(1, 1, 10), "          ");
  EXPECT_EQ(screen.cursorStart, 6);
  EXPECT_EQ(screen.cursorEnd, 7);
}

TEST(Init, TheDemoShellShowsItsMainScreen) {
  DemoFolder demo;
  ASSERT_EQ(testsupport::runCommand("'" + testsupport::binFolder() + "/pcside' init '" + demo.path + "'"), 0);
  std::string dump = demo.path + "/main.txt";
  // The dump is written when the shell first waits for a key, so it shows the main screen before
  // <Esc>y quits it.
  testsupport::runHeadless(demo.path, "C:\\VARNOK\\VARNOKSW.EXE", "<dump:" + dump + "><Esc>y", "", "C:\\VARNOK");
  auto s = testsupport::readDump(dump);
  ASSERT_TRUE(s.valid);
  EXPECT_EQ(s.text(38, 25, 13), "VARNOK V1.4sw");
  EXPECT_EQ(s.text(2, 18, 5), "DR: C");
  EXPECT_EQ(s.text(8, 18, 11), "DIR: VARNOK");
  // . and .. and the programs of C:\VARNOK, however many are built.
  size_t entries = 2;
  // Starts from 2 for the . and .. entries. is_regular_file follows symbolic links, so a program
  // that is linked into the folder counts like a copied one.
  for (auto& e : fs::directory_iterator(demo.path + "/c/VARNOK")) entries += e.is_regular_file() ? 1 : 0;
  std::string count = std::to_string(entries);
  // With a one-digit count the text is 22 characters long. The count appears twice, so each
  // further digit adds two: 12 entries need 24.
  EXPECT_EQ(s.text(1, 25, 22 + 2 * (count.size() - 1)),
            "1-" + count + " OF " + count + " Pattern:\"*.*\"");
  EXPECT_EQ(s.text(2, 2, 15), "↓ .            ");
}

TEST(AmigaList, WritesTheListFileOnTheRamDisk) {
  DemoFolder demo;
  std::string pcside = "'" + testsupport::binFolder() + "/pcside'";
  ASSERT_EQ(testsupport::runCommand(pcside + " init '" + demo.path + "'"), 0);
  std::string out;
  ASSERT_EQ(testsupport::runCommand(pcside + " amiga-list -m '" + demo.path + "' dh0:work", &out), 0) << out;
  std::ifstream in(demo.path + "/amiga/ram/PCDLIST.BBD");
  std::string first;
  // getline drops the line feed and keeps the carriage return, which is why the expected text ends
  // in \r.
  std::getline(in, first);
  // The directory as the Amiga side spells it, on a DOS-style line.
  EXPECT_EQ(first, "DH0:Work\r");
  // A volume the machine does not have must make the command fail, not give an empty list.
  EXPECT_NE(testsupport::runCommand(pcside + " amiga-list -m '" + demo.path + "' NOPE:x", &out), 0);
}

}  // namespace

namespace {

TEST(Screen, AMachineWhoseLauncherIsGoneIsNotRead) {
  testsupport::TestMachine m;
  // A marker left by a launcher that was killed: its pid no longer exists.
  std::ofstream(m.folder() + "/.running") << m.folder() << "/machine.bin\n999999999\n";
  std::string out;
  int code = testsupport::runCommand("'" + testsupport::binFolder() + "/pcside' screen -m '" + m.folder() + "'", &out);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("no longer running"), std::string::npos) << out;
  // The command also clears the stale marker away, so the folder no longer looks as if a machine
  // were running in it.
  EXPECT_FALSE(std::filesystem::exists(m.folder() + "/.running"));
}

TEST(Screen, PrintsTheRunningMachinesScreen) {
  testsupport::TestMachine m;
  // putCell counts columns and rows from 0 and the dump counts from 1, so this cell is read back
  // below as (1, 1).
  pcside::video::putCell(0, 0, {'H', 0x1F});
  // The test's own pid stands in for the launcher's. This process is alive while the command runs,
  // so the marker is accepted and the screen is read.
  std::ofstream(m.folder() + "/.running") << m.folder() << "/machine.bin\n" << getpid() << "\n";
  std::string out;
  ASSERT_EQ(testsupport::runCommand("'" + testsupport::binFolder() + "/pcside' screen -m '" + m.folder() + "'", &out), 0);
  auto dump = testsupport::parseDump(out);
  ASSERT_TRUE(dump.valid);
  EXPECT_EQ(dump.text(1, 1, 1), "H");
  EXPECT_EQ(dump.attribute(1, 1), 0x1F);
}

}  // namespace
