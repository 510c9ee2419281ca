// Every DOS error code from a real situation, as DOS gives it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "dos_test_support.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// Gives the code of the open alone. A handle is closed only when one was given, so a case that
// unexpectedly succeeds does not use up one of the few there are.
int openRead(const char* path) {
  dos::Handle h = -1;
  int r = dos::openFile(path, dos::kOpenRead, h);
  if (r == 0) dos::closeFile(h);
  return r;
}

// Creating also goes over an existing file, which is how the table reaches the refusal for
// LOCKED.TXT.
int create(const char* path) {
  dos::Handle h = -1;
  int r = dos::createFile(path, 0, h);
  if (r == 0) dos::closeFile(h);
  return r;
}

// C: with files and folders, A: a write-protected floppy, B: a floppy whose
// folder is missing.
class Errors : public ::testing::Test {
 protected:
  // The machine is a member built before the body runs, so the files below have their drives to go
  // to. D: stays empty and serves as the target of the rename across drives.
  Errors()
      : m_({dostest::drive('A', "floppy", "", "", true), dostest::drive('B', "floppy", "", "", false, false),
           dostest::drive('C'), dostest::drive('D')}) {
    m_.writeFile('C', "FILE.TXT", "data");
    // One file inside is enough for removing FULL to be refused with 5.
    m_.writeFile('C', "FULL/INSIDE.TXT", "");
    m_.writeFile('C', "LOCKED.TXT", "");
    // Taking away the host's write permission is what makes the file read-only for DOS: deleting
    // it, opening it for writing and creating over it must all give 5.
    chmod((m_.drive('C') + "/LOCKED.TXT").c_str(), 0444);
    fs::create_directories(m_.drive('C') + "/EMPTY");
    fs::create_directories(m_.drive('C') + "/HERE");
    // Put there from the host's side, past the write protection. ON.TXT and ADIR have to exist so
    // that 19 can only come from the protection and not from a missing name.
    m_.writeFile('A', "ON.TXT", "");
    fs::create_directories(m_.drive('A') + "/ADIR");
    // Drives count from 0 here, so 2 is C:. The free space, label and current folder calls count
    // from 1, where 2 is B:.
    dos::selectDrive(2);
    // The current folder lies one level below the root, so "..\\.." takes one step to the root and
    // a second one above it, giving 3. It is also the folder that "." names in the case for code
    // 16.
    dos::changeDirectory("C:\\HERE");
  }
  // Each test gets its own fixture and with it a fresh machine, so what one test opens or selects
  // is not carried over by this object.
  testsupport::TestMachine m_;
};

// The cases run in order on one machine and each is expected to fail, so none should change what
// the next one finds. A new case that succeeds, or that moves the current drive or folder, can
// upset those after it.
TEST_F(Errors, EachSituationGivesItsCode) {
  struct Case {
    const char* what;
    int error;
    // Held as a function so that the call is made when the loop reaches it, not while the table is
    // being built.
    std::function<int()> call;
  } cases[] = {
      {"open a missing file", 2, [] { return openRead("C:\\NOSUCH.TXT"); }},
      {"delete a missing file", 2, [] { return dos::deleteFile("C:\\NOSUCH.TXT"); }},
      {"rename a missing file", 2, [] { return dos::renameFile("C:\\NOSUCH.TXT", "C:\\X.TXT"); }},
      {"open in a missing folder", 3, [] { return openRead("C:\\NODIR\\FILE.TXT"); }},
      {"change to a missing folder", 3, [] { return dos::changeDirectory("C:\\NODIR"); }},
      {"change into a file", 3, [] { return dos::changeDirectory("C:\\FILE.TXT"); }},
      {"go above the root", 3, [] { return dos::changeDirectory("C:\\.."); }},
      {"open above the root", 3, [] { return openRead("C:\\..\\FILE.TXT"); }},
      {"relative, above the root", 3, [] { return dos::changeDirectory("..\\.."); }},
      {"make a folder in a missing one", 3, [] { return dos::makeDirectory("C:\\NODIR\\NEW"); }},
      {"create with a wildcard", 3, [] { return create("C:\\A*.TXT"); }},
      {"remove a folder that is not empty", 5, [] { return dos::removeDirectory("C:\\FULL"); }},
      {"remove the root", 5, [] { return dos::removeDirectory("C:\\"); }},
      {"delete a read-only file", 5, [] { return dos::deleteFile("C:\\LOCKED.TXT"); }},
      {"open a read-only file for writing", 5,
       [] { dos::Handle h; return dos::openFile("C:\\LOCKED.TXT", dos::kOpenWrite, h); }},
      {"create over a read-only file", 5, [] { return create("C:\\LOCKED.TXT"); }},
      {"delete a folder as a file", 5, [] { return dos::deleteFile("C:\\EMPTY"); }},
      {"open a folder", 5, [] { return openRead("C:\\EMPTY"); }},
      {"make a folder that exists", 5, [] { return dos::makeDirectory("C:\\EMPTY"); }},
      {"make a folder over a file", 5, [] { return dos::makeDirectory("C:\\FILE.TXT"); }},
      {"rename onto an existing file", 5, [] { return dos::renameFile("C:\\FILE.TXT", "C:\\LOCKED.TXT"); }},
      {"move a folder elsewhere", 5, [] { return dos::renameFile("C:\\EMPTY", "C:\\FULL\\EMPTY"); }},
      {"delete a device", 5, [] { return dos::deleteFile("C:\\NUL"); }},
      {"read a closed handle", 6,
       [] { char b; size_t d; return dos::readFile(17, &b, 1, d); }},
      {"write a handle never opened", 6, [] { size_t d; return dos::writeFile(-1, "x", 1, d); }},
      {"open with access code 3", 12, [] { dos::Handle h; return dos::openFile("C:\\FILE.TXT", 3, h); }},
      {"a drive letter with no drive", 15, [] { return openRead("Q:\\FILE.TXT"); }},
      {"no such drive's free space", 15, [] { dos::DiskSpace s; return dos::diskSpace(17, s); }},
      {"select no such drive", 15, [] { return dos::selectDrive(16); }},
      {"a path with no drive letter at all", 15, [] { return openRead("1:\\FILE.TXT"); }},
      {"remove the current folder", 16, [] { return dos::removeDirectory("C:\\HERE"); }},
      {"remove the current folder by '.'", 16, [] { return dos::removeDirectory("."); }},
      {"rename across drives", 17, [] { return dos::renameFile("C:\\FILE.TXT", "D:\\FILE.TXT"); }},
      {"nothing matches", 18, [] { dos::SearchRecord r{}; return dos::findFirst("C:\\*.XYZ", 0x3F, r); }},
      {"create on a write-protected drive", 19, [] { return create("A:\\NEW.TXT"); }},
      {"delete on a write-protected drive", 19, [] { return dos::deleteFile("A:\\ON.TXT"); }},
      {"rename on a write-protected drive", 19, [] { return dos::renameFile("A:\\ON.TXT", "A:\\OFF.TXT"); }},
      {"make a folder on a write-protected drive", 19, [] { return dos::makeDirectory("A:\\NEW"); }},
      {"remove a folder on a write-protected drive", 19, [] { return dos::removeDirectory("A:\\ADIR"); }},
      {"set attributes on a write-protected drive", 19, [] { return dos::setAttributes("A:\\ON.TXT", 2); }},
      {"open for writing on a write-protected drive", 19,
       [] { dos::Handle h; return dos::openFile("A:\\ON.TXT", dos::kOpenReadWrite, h); }},
      {"search a drive that is not ready", 21, [] { dos::SearchRecord r{}; return dos::findFirst("B:\\*.*", 0x3F, r); }},
      {"open on a drive that is not ready", 21, [] { return openRead("B:\\FILE.TXT"); }},
      {"the NUL device of a drive not ready", 21,
       [] { dos::Handle h; return dos::openFile("B:\\NUL", dos::kOpenWrite, h); }},
      {"create on a drive that is not ready", 21, [] { return create("B:\\NEW.TXT"); }},
      {"change folder on a drive that is not ready", 21, [] { return dos::changeDirectory("B:\\"); }},
      {"free space of a drive that is not ready", 21, [] { dos::DiskSpace s; return dos::diskSpace(2, s); }},
      {"current folder of a drive that is not ready", 21, [] { std::string p; return dos::getCurrentDirectory(2, p); }},
      {"label of a drive that is not ready", 21, [] { std::string l; return dos::volumeLabel(2, l); }},
      {"full path on a drive that is not ready", 21, [] { std::string f; return dos::fullPath("B:X", f); }},
      {"run from a drive that is not ready", 21, [] { int c; return dos::exec("B:\\X.EXE", "", c); }},
  };
  // A wrong code is reported with its description and the loop goes on, so one failure does not
  // hide the rest.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.error) << c.what;
  // A drive that is not ready can still be chosen, as DOS lets one.
  EXPECT_EQ(dos::selectDrive(1), 0);
  // Drive 1 is B:, whose host folder was never made; choosing it needs only the letter.
  EXPECT_EQ(dos::currentDrive(), 1);
  // And nothing above changed anything on the write-protected drive.
  EXPECT_TRUE(fs::exists(m_.drive('A') + "/ON.TXT"));
  // Catches a create that makes the host file first and reports the protection afterwards.
  EXPECT_FALSE(fs::exists(m_.drive('A') + "/NEW.TXT"));
}

// Opens one file again and again until DOS refuses, which shows that the limit counts handles and
// not different files. The loop ends only because of that refusal.
TEST_F(Errors, TooManyOpenFiles) {
  std::vector<dos::Handle> open;
  dos::Handle h = -1;
  int r = 0;
  while ((r = dos::openFile("C:\\FILE.TXT", dos::kOpenRead, h)) == 0) open.push_back(h);
  // Code 4 is DOS's answer when no handle is left; another code would mean the loop stopped for a
  // different reason.
  EXPECT_EQ(r, 4);
  EXPECT_EQ(open.size(), 15u);  // 20 handles, the five standard devices among them
  // The standard devices hold 0 to 4, so the first free number is 5 and fifteen opens reach 19.
  EXPECT_EQ(open.front(), 5);
  // Every handle handed out must close without error, which also gives the whole table back.
  for (dos::Handle x : open) EXPECT_EQ(dos::closeFile(x), 0);
  // Handle 5 was closed in the loop above, so closing it a second time gives 6, the code for an
  // invalid handle.
  EXPECT_EQ(dos::closeFile(open.front()), 6);
}

}  // namespace
