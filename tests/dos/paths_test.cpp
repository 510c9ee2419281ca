// DOS paths: current folders, full and host forms, and confinement to the
// drive's own folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "dos_test_support.h"
#include "pcside/machine.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

TEST(Paths, CurrentFoldersArePerDrive) {
  testsupport::TestMachine m({dostest::drive('A', "floppy"), dostest::drive('C')});
  m.writeFile('C', "UTIL/BIN/TOOL.TXT", "tool");
  fs::create_directories(m.drive('A') + "/DATA");
  // Two countings are in use: selectDrive takes 0 for A: and so 2 for C:, while
  // getCurrentDirectory takes 1 for A:, 3 for C: and 0 for the current drive.
  ASSERT_EQ(dos::selectDrive(2), 0);
  ASSERT_EQ(dos::changeDirectory("util"), 0);
  ASSERT_EQ(dos::changeDirectory("A:\\data"), 0);  // A:'s folder, C: stays current
  EXPECT_EQ(dos::currentDrive(), 2);
  std::string path;
  ASSERT_EQ(dos::getCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "UTIL");
  ASSERT_EQ(dos::getCurrentDirectory(1, path), 0);
  EXPECT_EQ(path, "DATA");
  dos::Handle h = -1;
  ASSERT_EQ(dos::openFile("bin\\tool.txt", dos::kOpenRead, h), 0);  // relative to C:\UTIL
  dos::closeFile(h);
  // Starting from UTIL the steps lead to UTIL\BIN, UTIL, the root, UTIL, UTIL again for the single
  // dot, and finally UTIL\BIN.
  ASSERT_EQ(dos::changeDirectory("BIN\\..\\..\\UTIL\\.\\BIN"), 0);
  ASSERT_EQ(dos::getCurrentDirectory(3, path), 0);
  EXPECT_EQ(path, "UTIL\\BIN");
  ASSERT_EQ(dos::changeDirectory("\\"), 0);
  ASSERT_EQ(dos::getCurrentDirectory(0, path), 0);
  // The root is reported as an empty string, as these paths carry neither drive letter nor leading
  // backslash.
  EXPECT_EQ(path, "");
  // The answer is 5 although the machine has just A: and C:, so it is no count of the drives
  // present.
  EXPECT_EQ(dos::lastDrive(), 5);
}

TEST(Paths, FullPathsAreWorkedOutFromTheNames) {
  testsupport::TestMachine m({dostest::drive('A', "floppy"), dostest::drive('C')});
  fs::create_directories(m.drive('C') + "/SUB");
  dos::selectDrive(2);
  dos::changeDirectory("SUB");
  // The paths need not exist: \a\b\..\c becomes C:\A\C without a folder A or B. From C:\SUB the
  // first .. reaches the root and the second has nowhere to go, hence error 3. Wildcards are kept,
  // and long names are cut to eight and three characters.
  struct Case {
    const char* path;
    int error;
    const char* full;
  } cases[] = {
      {"file.txt", 0, "C:\\SUB\\FILE.TXT"},  {"..\\x.txt", 0, "C:\\X.TXT"},
      {"\\a\\b\\..\\c", 0, "C:\\A\\C"},      {"a:foo", 0, "A:\\FOO"},
      {"*.txt", 0, "C:\\SUB\\*.TXT"},        {"longfilename.text", 0, "C:\\SUB\\LONGFILE.TEX"},
      {"C:\\", 0, "C:\\"},                   {"..\\..", 3, ""},
      {"q:\\x", 15, ""},                     {"a+b\\c", 3, ""},
  };
  for (const Case& c : cases) {
    std::string full;
    EXPECT_EQ(dos::fullPath(c.path, full), c.error) << c.path;
    // The text is compared only for paths that are accepted; a refused one promises nothing about
    // full.
    if (c.error == 0) {
      EXPECT_EQ(full, c.full) << c.path;
    }
  }
}

// "." and ".." are taken from the path's text, as DOS takes them: a current
// directory removed on the host still has its parent.
TEST(Paths, DotsAreTakenFromTheTextOfThePath) {
  testsupport::TestMachine m;
  m.writeFile('C', "SUB/HERE.TXT", "here");
  fs::create_directories(m.drive('C') + "/SUB/INNER");
  ASSERT_EQ(dos::selectDrive(2), 0);
  ASSERT_EQ(dos::changeDirectory("\\SUB\\INNER"), 0);
  // Removes the current directory behind DOS's back, so the host can no longer resolve a .. that
  // starts from it.
  fs::remove(m.drive('C') + "/SUB/INNER");
  std::string host;
  // \SUB\INNER and .. are joined as text to \SUB, which still exists, so the file is found.
  EXPECT_EQ(dos::hostPath("..\\HERE.TXT", host), 0);
  EXPECT_EQ(host, m.drive('C') + "/SUB/HERE.TXT");
  EXPECT_EQ(dos::hostPath("NOSUCH.TXT", host), dos::kPathNotFound) << "the current directory itself is gone";
  ASSERT_EQ(dos::changeDirectory(".."), 0);
  std::string path;
  ASSERT_EQ(dos::getCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "SUB");
  // Nothing above the root, however the path gets there.
  EXPECT_EQ(dos::changeDirectory("..\\.."), dos::kPathNotFound);
  // The refused change above left SUB current, so a single step up reaches the root, and the next
  // .. is refused.
  EXPECT_EQ(dos::changeDirectory("C:.."), 0);
  ASSERT_EQ(dos::getCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "");
  EXPECT_EQ(dos::changeDirectory(".."), dos::kPathNotFound);
}

// A folder the host does not let the user read is not entered: from inside
// it would look empty. (Run as root, the check runs as nobody.)
TEST(Paths, AFolderTheUserCannotReadIsNotEntered) {
  testsupport::TestMachine m;
  fs::create_directories(m.drive('C') + "/OPEN");
  m.writeFile('C', "NOX/IN.TXT", "in");
  fs::permissions(m.drive('C') + "/NOX", fs::perms::none);
  // The child below runs as another user and must be able to pass through each folder leading to
  // the drive. The walk goes up to the host's root but changes only what lies below /tmp, not /tmp
  // itself.
  for (std::string p = m.drive('C'); p.size() > 1; p = fs::path(p).parent_path().string())
    if (p.rfind("/tmp/", 0) == 0) fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(dos::selectDrive(2), 0);
  // Both outcomes are needed: entering OPEN proves that the drive can be reached, so the refusal
  // of NOX must come from its own permissions.
  auto tries = [] {
    int open = dos::changeDirectory("\\OPEN"), closed = dos::changeDirectory("\\NOX");
    return open == 0 && closed == dos::kAccessDenied;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(tries());
  } else {
    // Root is not held back by permission bits, so the attempt is made in a child that gives up
    // its rights. The group goes first, because after setuid the process may no longer change it.
    // _exit leaves without running the exit handlers inherited from the parent.
    pid_t child = fork();
    if (child == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 && tries() ? 0 : 1);
    // If fork or waitpid fails, status stays -1, which WIFEXITED does not take for a normal exit,
    // so the test fails.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // An ordinary user cannot empty a folder that grants no rights, so the owner's are given back
  // before the test ends.
  fs::permissions(m.drive('C') + "/NOX", fs::perms::owner_all);
}

TEST(Paths, HostPathsNameTheHostEntry) {
  testsupport::TestMachine m;
  m.writeFile('C', "docs/notes.txt", "");
  std::string host;
  ASSERT_EQ(dos::hostPath("C:\\DOCS\\NOTES.TXT", host), 0);
  // Existing entries come back in the host's own spelling, docs and not DOCS. NEW.TXT below does
  // not exist yet and keeps its DOS name.
  EXPECT_EQ(host, fs::canonical(m.drive('C')).string() + "/docs/notes.txt");
  ASSERT_EQ(dos::hostPath("C:\\DOCS\\NEW.TXT", host), 0);
  EXPECT_EQ(host, fs::canonical(m.drive('C')).string() + "/docs/NEW.TXT");
  ASSERT_EQ(dos::hostPath("C:\\DOCS", host), 0);
  EXPECT_EQ(host, fs::canonical(m.drive('C')).string() + "/docs");
  // A missing last name is accepted, as NEW.TXT was above, but a missing folder on the way is
  // error 3. NUL is a device even inside a folder and has no host entry to name, hence error 5.
  EXPECT_EQ(dos::hostPath("C:\\NODIR\\NEW.TXT", host), 3);
  EXPECT_EQ(dos::hostPath("C:\\DOCS\\NUL", host), 5);
}

TEST(Confinement, NothingReachesAboveTheRoot) {
  testsupport::TestMachine m;
  m.writeFile('C', "IN.TXT", "");
  std::string outside = m.folder() + "/machine.ini";  // beside the drive's folder
  // The file must really be there, or the refusals below would prove nothing.
  ASSERT_TRUE(fs::exists(outside));
  dos::Handle h = -1;
  EXPECT_EQ(dos::openFile("C:\\..\\MACHINE.INI", dos::kOpenRead, h), 3);
  EXPECT_EQ(dos::openFile("..\\MACHINE.INI", dos::kOpenRead, h), 3);
  EXPECT_EQ(dos::changeDirectory(".."), 3);
  dos::SearchRecord r{};
  EXPECT_EQ(dos::findFirst("C:\\..\\*.*", 0x3F, r), 3);
  EXPECT_EQ(dos::deleteFile("C:\\..\\MACHINE.INI"), 3);
  EXPECT_EQ(dos::openFile("C:/../MACHINE.INI", dos::kOpenRead, h), 3);  // either separator
  EXPECT_TRUE(fs::exists(outside));
}

TEST(Confinement, LinksOutOfTheRootAreNotShown) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  std::string secret = m.folder() + "/secret.txt";
  dostest::writeHost(secret, "secret");
  fs::create_directories(m.folder() + "/elsewhere");
  fs::create_directories(c + "/REAL");
  fs::create_symlink(secret, c + "/SECRET.TXT");
  fs::create_symlink(m.folder() + "/elsewhere", c + "/OUT");
  fs::create_symlink(c + "/REAL", c + "/INSIDE");  // stays inside: shown
  fs::create_symlink(c + "/nowhere", c + "/BROKEN");
  // Five entries were made and two are listed. BROKEN points inside the drive but leads to
  // nothing, so it is left out as well.
  EXPECT_EQ(dostest::names("C:\\*.*", 0x3F), "INSIDE REAL");
  dos::Handle h = -1;
  // Hidden links answer like names that do not exist: 2 for a file, 3 for a folder. Creating over
  // one gives 5 instead, because the name is taken on the host.
  EXPECT_EQ(dos::openFile("C:\\SECRET.TXT", dos::kOpenRead, h), 2);
  EXPECT_EQ(dos::changeDirectory("C:\\OUT"), 3);
  // Creating the name writes neither through the link nor over it.
  EXPECT_EQ(dos::createFile("C:\\SECRET.TXT", 0, h), 5);
  EXPECT_EQ(testsupport::readHostFile(secret), "secret");
  EXPECT_EQ(dos::renameFile("C:\\REAL", "C:\\SECRET.TXT"), 5);
  EXPECT_TRUE(fs::is_symlink(c + "/SECRET.TXT"));
  ASSERT_EQ(dos::changeDirectory("C:\\INSIDE"), 0);
  ASSERT_EQ(dos::createFile("C:\\INSIDE\\NEW.TXT", 0, h), 0);
  dos::closeFile(h);
  // The file made through INSIDE lands in REAL, so a link that stays in the drive is followed for
  // writing too.
  EXPECT_TRUE(fs::exists(c + "/REAL/NEW.TXT"));
}

TEST(Confinement, LinksToHostProgramsRunButReachNothingElse) {
  testsupport::TestMachine m;
  std::string tool = m.folder() + "/tool";
  dostest::writeScript(tool, "exit 7\n");
  fs::create_symlink(tool, m.drive('C') + "/TOOL.EXE");
  auto found = dostest::search("C:\\*.*", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "TOOL.EXE");
  // The program lies outside the drive, so its link is shown as read-only, in keeping with the
  // refusals further down.
  EXPECT_EQ(found[0].attribute & dos::kReadOnly, dos::kReadOnly);
  int code = -1;
  ASSERT_EQ(dos::exec("C:\\TOOL.EXE", "", code), 0);
  EXPECT_EQ(code, 7);
  dos::Handle h = -1;
  // Even opening for reading is refused: the link may be run, but the contents of its target stay
  // out of reach.
  EXPECT_EQ(dos::openFile("C:\\TOOL.EXE", dos::kOpenRead, h), 5);
  EXPECT_EQ(dos::createFile("C:\\TOOL.EXE", 0, h), 5);
  EXPECT_EQ(dos::setAttributes("C:\\TOOL.EXE", 0), 5);
  ASSERT_EQ(dos::renameFile("C:\\TOOL.EXE", "C:\\RUN.EXE"), 0);  // the link itself is DOS's to move
  ASSERT_EQ(dos::deleteFile("C:\\RUN.EXE"), 0);
  // Deleting removed the renamed link and left the host program in place.
  EXPECT_TRUE(fs::exists(tool));
}

TEST(Confinement, SystemFoldersAreNoDriveRoots) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char made[] = "/tmp/pcside-root-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string ok = made;
  fs::create_symlink("/etc", ok + "/etc-link");
  // /tmp itself is refused while a folder inside it is allowed, even one that does not exist yet.
  // The link to /etc and the path /etc/../etc are refused because what counts is where a path
  // leads, not how it is spelled.
  struct Case {
    std::string folder;
    bool allowed;
  } cases[] = {
      {"/", false},        {"/etc", false},          {"/proc/self", false}, {"/usr/lib", false},
      {"/dev", false},     {"/sys", false},          {"/boot", false},      {"/bin", false},
      {"/tmp", false},     {"/home", false},         {"/var", false},       {"", false},
      {ok, true},          {ok + "/etc-link", false}, {ok + "/missing", true}, {"/etc/../etc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::rootAllowed(c.folder), c.allowed) << c.folder;
  testsupport::TestMachine m({dostest::drive('C')});
  // Index 2 is C:. The path is written straight into the machine's state, so the dos calls
  // themselves must turn the root down when they use it, here with error 21.
  std::strcpy(pcside::machine().drives[2].hostPath, (ok + "/etc-link").c_str());
  dos::SearchRecord r{};
  EXPECT_EQ(dos::findFirst("C:\\*.*", 0x3F, r), 21);
  std::strcpy(pcside::machine().drives[2].hostPath, "/");
  dos::Handle h = -1;
  EXPECT_EQ(dos::openFile("C:\\ETC\\PASSWD", dos::kOpenRead, h), 21);
  fs::remove_all(ok);
}

}  // namespace
