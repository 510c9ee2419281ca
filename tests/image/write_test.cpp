// What we write onto an image reads right with mtools, and fsck.fat finds
// nothing wrong after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image_test_support.h"
#include "pcside/dos/dos.h"
#include "support/host_files.h"

namespace {

using namespace imagetest;
namespace dos = pcside::dos;

// Changes go in through the DOS calls on drive A: and are judged from outside, by mtools and
// fsck.fat reading the same image file. The machine is still alive when they read, so a change
// must have reached the file by the time its call or closeFile returns. The first test runs a
// table of steps over one image, each step starting from what the earlier ones left, so their
// order matters. The other tests each take one situation: a full disk, a full root, long names,
// refusals and write protection.
std::string pattern(size_t n, int seed) {
  std::string s;
  // The pattern repeats every 251 bytes, a prime, so clusters that follow each other differ and a
  // misplaced one shows. With seed 3, byte 0 is 3 and byte 512 is 3587 % 251 = 73.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + seed) % 251);
  return s;
}

// Lists one folder, a full path on each line. Folders end in a slash, and -a brings in hidden
// entries, so a leftover of either kind would show.
std::string bare(const std::string& image, const std::string& folder = "::") {
  return mtools("mdir -a -b", image, folder);
}

// The change and its check are kept apart so that fsck can look at the image between them.
struct Step {
  const char* what;
  std::function<void()> change;
  std::function<void(const std::string& image)> check;
};

TEST(ImageWrites, EveryKindOfChangeReadsRightWithTheTools) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 360);
  auto machine = machineOn(image);
  const std::string big = pattern(100000, 3);
  // Mirrors what BIG.BIN should hold. The steps capture it by reference and change it along with
  // the file, so each check compares with the contents as of that step.
  std::string edited = big;
  const Step steps[] = {
      {"a small file", [] { writeDos("A:\\SMALL.TXT", "small\r\n"); },
       [](const std::string& img) { EXPECT_EQ(mtools("mtype", img, "::SMALL.TXT"), "small\r\n"); }},
      {"a file of many clusters", [&] { writeDos("A:\\BIG.BIN", big); },
       [&](const std::string& img) { EXPECT_EQ(mtools("mtype", img, "::BIG.BIN"), big); }},
      {"a folder and a file in it",
       [] {
         // A failed ASSERT leaves only this lambda; the loop still goes on to the checks and the
         // later steps.
         ASSERT_EQ(dos::makeDirectory("A:\\SUB"), 0);
         writeDos("A:\\SUB\\IN.TXT", "inside");
       },
       [](const std::string& img) {
         EXPECT_EQ(bare(img), "::/SMALL.TXT\n::/BIG.BIN\n::/SUB/\n");
         EXPECT_EQ(mtools("mtype", img, "::SUB/IN.TXT"), "inside");
       }},
      {"bytes overwritten in the middle and past the end",
       [&] {
         dos::Handle h = -1;
         ASSERT_EQ(dos::openFile("A:\\BIG.BIN", dos::kOpenReadWrite, h), 0);
         uint64_t pos = 0;
         size_t done = 0;
         // An origin of 0 counts from the start of the file, 2 from its end.
         ASSERT_EQ(dos::seekFile(h, 50000, 0, pos), 0);
         ASSERT_EQ(dos::writeFile(h, "MIDDLE", 6, done), 0);
         // The file is 100000 bytes long, so TAIL lands at 100010 and the file ends at 100014. The
         // ten bytes between must read as zeros, whatever their cluster held before.
         ASSERT_EQ(dos::seekFile(h, 10, 2, pos), 0);  // a gap after the end
         ASSERT_EQ(dos::writeFile(h, "TAIL", 4, done), 0);
         ASSERT_EQ(dos::closeFile(h), 0);
         edited.replace(50000, 6, "MIDDLE");
         edited += std::string(10, '\0') + "TAIL";
       },
       [&](const std::string& img) { EXPECT_EQ(mtools("mtype", img, "::BIG.BIN"), edited); }},
      {"a file cut short by a write of nothing",
       [&] {
         dos::Handle h = -1;
         ASSERT_EQ(dos::openFile("A:\\BIG.BIN", dos::kOpenWrite, h), 0);
         uint64_t pos = 0;
         size_t done = 0;
         ASSERT_EQ(dos::seekFile(h, 3000, 0, pos), 0);
         // In DOS a write of zero bytes sets the file's size to the current position, here 3000.
         // The clusters beyond it must be freed too, or fsck would find a chain longer than the
         // size.
         ASSERT_EQ(dos::writeFile(h, "", 0, done), 0);
         ASSERT_EQ(dos::closeFile(h), 0);
         edited.resize(3000);
       },
       [&](const std::string& img) { EXPECT_EQ(mtools("mtype", img, "::BIG.BIN"), edited); }},
      {"a file created over an existing one", [] { writeDos("A:\\SMALL.TXT", "again"); },
       [](const std::string& img) { EXPECT_EQ(mtools("mtype", img, "::SMALL.TXT"), "again"); }},
      {"attributes",
       [] {
         // The new attributes replace the old ones, so mattrib shows no archive bit afterwards.
         ASSERT_EQ(dos::setAttributes("A:\\SMALL.TXT", dos::kReadOnly | dos::kHidden), 0);
         // The directory bit is not passed, yet SUB must stay a folder: later steps still go
         // through it.
         ASSERT_EQ(dos::setAttributes("A:\\SUB", dos::kSystem), 0);
       },
       [](const std::string& img) {
         EXPECT_EQ(mtools("mattrib", img, "::SMALL.TXT"), "      HR     ::/SMALL.TXT\n");
         EXPECT_EQ(mtools("mattrib", img, "::SUB"), "     S       ::/SUB\n");
       }},
      {"a date set on an open file",
       [] {
         dos::Handle h = -1;
         ASSERT_EQ(dos::openFile("A:\\SUB\\IN.TXT", dos::kOpenReadWrite, h), 0);
         size_t done = 0;
         ASSERT_EQ(dos::writeFile(h, "INSIDE", 6, done), 0);
         // Set after the write and before the close, so closing a changed file must not put the
         // present time over it.
         ASSERT_EQ(dos::setFileTime(h, dos::packTime(13, 14, 16), dos::packDate(1991, 7, 8)), 0);
         ASSERT_EQ(dos::closeFile(h), 0);
       },
       [](const std::string& img) {
         std::string out = mtools("mdir", img, "::SUB/IN.TXT");
         EXPECT_NE(out.find("1991-07-08  13:14"), std::string::npos) << out;
       }},
      {"renames in a folder and into another, of a file and a folder",
       [] {
         // SMALL.TXT is still read-only and hidden from the attributes step.
         ASSERT_EQ(dos::setAttributes("A:\\SMALL.TXT", 0), 0);
         ASSERT_EQ(dos::renameFile("A:\\SMALL.TXT", "A:\\RENAMED.TXT"), 0);
         // The move goes first, so that renaming SUB afterwards has to carry the moved file along.
         ASSERT_EQ(dos::renameFile("A:\\BIG.BIN", "A:\\SUB\\MOVED.BIN"), 0);
         ASSERT_EQ(dos::renameFile("A:\\SUB", "A:\\FOLDER"), 0);
       },
       [&](const std::string& img) {
         EXPECT_EQ(bare(img), "::/RENAMED.TXT\n::/FOLDER/\n");
         EXPECT_EQ(mtools("mtype", img, "::FOLDER/MOVED.BIN"), edited);
       }},
      {"deletes of files and of a folder",
       [] {
         // Both files go before the folder, as a folder that holds something cannot be removed.
         ASSERT_EQ(dos::deleteFile("A:\\FOLDER\\IN.TXT"), 0);
         ASSERT_EQ(dos::deleteFile("A:\\FOLDER\\MOVED.BIN"), 0);
         ASSERT_EQ(dos::removeDirectory("A:\\FOLDER"), 0);
       },
       [](const std::string& img) { EXPECT_EQ(bare(img), "::/RENAMED.TXT\n"); }},
      {"a label", [] { ASSERT_EQ(dos::setVolumeLabel(1, "NEW LABEL"), 0); },
       [](const std::string& img) {
         EXPECT_NE(mtools("mlabel -s", img, "::").find("NEW LABEL"), std::string::npos);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // An EXPECT, so a damaged image is reported under the step's name and the remaining steps
    // still run.
    EXPECT_EQ(fsckProblems(image), "");
    step.check(image);
  }
}

TEST(ImageWrites, ADiskFilledToItsLastCluster) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 360);
  auto machine = machineOn(image);
  dos::DiskSpace before{};
  ASSERT_EQ(dos::diskSpace(1, before), 0);
  // A folder that grows past its first cluster, then a file to the end.
  ASSERT_EQ(dos::makeDirectory("A:\\MANY"), 0);
  // With . and .. the folder has 42 entries of 32 bytes, 1344 bytes in all, which is more than one
  // cluster of 1024.
  for (int i = 0; i < 40; ++i) writeDos("A:\\MANY\\F" + std::to_string(i) + ".TXT", std::to_string(i));
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("A:\\FILL.BIN", 0, h), 0);
  std::string chunk = pattern(4000, 1), written;
  size_t done = 0;
  // A short count is the sign of a full disk. 312 clusters of 1024 bytes are left here, so 79
  // chunks fit whole and the last write takes 3488 bytes.
  do {
    ASSERT_EQ(dos::writeFile(h, chunk.data(), chunk.size(), done), 0);
    // Only the bytes taken are kept, so this can be compared with the file at the end.
    written += chunk.substr(0, done);
  } while (done == chunk.size());
  ASSERT_EQ(dos::writeFile(h, "x", 1, done), 0);
  EXPECT_EQ(done, 0u);  // full: a short count, no error
  ASSERT_EQ(dos::closeFile(h), 0);
  dos::DiskSpace full{};
  ASSERT_EQ(dos::diskSpace(1, full), 0);
  EXPECT_EQ(full.freeClusters, 0u);
  EXPECT_EQ(fsckProblems(image), "");
  // The blank before the 0 keeps a number that merely ends in 0 from matching.
  EXPECT_NE(mtools("mdir", image, "::").find(" 0 bytes free"), std::string::npos);
  EXPECT_EQ(mtools("mtype", image, "::FILL.BIN"), written);
  // F39 is entry 41 of its folder, so finding it needs the folder's second cluster.
  EXPECT_EQ(mtools("mtype", image, "::MANY/F39.TXT"), "39");
  // A folder cannot be made on a full disk.
  EXPECT_EQ(dos::makeDirectory("A:\\NOROOM"), dos::kAccessDenied);
  EXPECT_EQ(fsckProblems(image), "");

  ASSERT_EQ(dos::deleteFile("A:\\FILL.BIN"), 0);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(dos::deleteFile("A:\\MANY\\F" + std::to_string(i) + ".TXT"), 0);
  ASSERT_EQ(dos::removeDirectory("A:\\MANY"), 0);
  dos::DiskSpace after{};
  ASSERT_EQ(dos::diskSpace(1, after), 0);
  // Equal only if the file, the small files and both clusters of the folder were all given back.
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  EXPECT_EQ(fsckProblems(image), "");
}

TEST(ImageWrites, AFullRootRefusesTheNextFile) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 360);  // 112 root entries
  auto machine = machineOn(image);
  // The root of a FAT12 disk has a fixed size and cannot grow. Empty files take no clusters, so
  // the entries run out while the whole data area is still free.
  for (int i = 0; i < 112; ++i) writeDos("A:\\R" + std::to_string(i), "");
  dos::Handle h = -1;
  EXPECT_EQ(dos::createFile("A:\\ONEMORE", 0, h), dos::kAccessDenied);
  EXPECT_EQ(dos::makeDirectory("A:\\ONEMORE"), dos::kAccessDenied);
  EXPECT_EQ(fsckProblems(image), "");
  dos::DiskSpace space{};
  ASSERT_EQ(dos::diskSpace(1, space), 0);
  EXPECT_EQ(space.freeClusters, space.totalClusters);  // the refused folder gave its cluster back
}

TEST(ImageWrites, LongNamesGoWithTheirShortEntry) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 720);
  writeHostFile(scratch.path("A Long Name.txt"), "one");
  writeHostFile(scratch.path("Another Long One.txt"), "two");
  int status = 0;
  mtools("mcopy", image, shellWord(scratch.path("A Long Name.txt")) + " " + shellWord(scratch.path("Another Long One.txt")) +
                             " ::", &status);
  ASSERT_EQ(status, 0);
  auto machine = machineOn(image);
  // A long name sits in extra entries before the short one. They must go with it, or fsck would
  // find them orphaned.
  ASSERT_EQ(dos::deleteFile("A:\\ALONGN~1.TXT"), 0);
  ASSERT_EQ(dos::renameFile("A:\\ANOTHE~1.TXT", "A:\\SHORT.TXT"), 0);
  EXPECT_EQ(fsckProblems(image), "");
  // mdir shows the long name where there is one, so SHORT.TXT here means that the old long name
  // went with the rename.
  EXPECT_EQ(bare(image), "::/SHORT.TXT\n");
  EXPECT_EQ(mtools("mtype", image, "::SHORT.TXT"), "two");
}

TEST(ImageWrites, TheDosRulesOfRefusal) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 720);
  auto machine = machineOn(image);
  writeDos("A:\\FILE.TXT", "x");
  ASSERT_EQ(dos::makeDirectory("A:\\DIR"), 0);
  writeDos("A:\\DIR\\IN.TXT", "y");
  ASSERT_EQ(dos::setAttributes("A:\\FILE.TXT", dos::kReadOnly), 0);
  dos::Handle h = -1;
  // The calls run while the table is filled, from top to bottom, and the results are compared only
  // afterwards. Later rows count on the earlier refusals having changed nothing: DIR must outlive
  // the attempt to delete it.
  struct Case {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"open a missing file", dos::openFile("A:\\NONE.TXT", 0, h), dos::kFileNotFound},
      {"open in a missing folder", dos::openFile("A:\\NODIR\\X.TXT", 0, h), dos::kPathNotFound},
      {"open a folder", dos::openFile("A:\\DIR", 0, h), dos::kAccessDenied},
      {"write a read-only file", dos::openFile("A:\\FILE.TXT", dos::kOpenWrite, h), dos::kAccessDenied},
      {"delete a read-only file", dos::deleteFile("A:\\FILE.TXT"), dos::kAccessDenied},
      {"delete a folder", dos::deleteFile("A:\\DIR"), dos::kAccessDenied},
      {"remove a folder that holds a file", dos::removeDirectory("A:\\DIR"), dos::kAccessDenied},
      {"remove the root", dos::removeDirectory("A:\\"), dos::kAccessDenied},
      {"make an existing folder", dos::makeDirectory("A:\\DIR"), dos::kAccessDenied},
      {"rename onto an existing name", dos::renameFile("A:\\DIR\\IN.TXT", "A:\\FILE.TXT"), dos::kAccessDenied},
      {"move a folder", dos::renameFile("A:\\DIR", "A:\\DIR\\DIR2"), dos::kAccessDenied},
      {"rename onto another drive", dos::renameFile("A:\\DIR\\IN.TXT", "C:\\IN.TXT"), dos::kNotSameDevice},
      {"go above the root", dos::changeDirectory("A:\\.."), dos::kPathNotFound},
      {"a program on an image", [] {
         // exec needs a variable for the exit code, so a lambda called on the spot supplies the
         // row's result.
         int code = 0;
         return dos::exec("A:\\FILE.COM", "", code);
       }(), dos::kFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  ASSERT_EQ(dos::changeDirectory("A:\\DIR"), 0);
  // DIR also holds a file, which alone gives kAccessDenied above; being the current directory
  // takes precedence.
  EXPECT_EQ(dos::removeDirectory("A:\\DIR"), dos::kRemoveCurrentDirectory);
  std::string current;
  EXPECT_EQ(dos::getCurrentDirectory(1, current), 0);
  // The path comes back without the drive letter and without a leading backslash.
  EXPECT_EQ(current, "DIR");
  EXPECT_EQ(fsckProblems(image), "");
}

TEST(ImageWrites, AReadOnlyDriveIsWriteProtected) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, 720);
  writeHostFile(scratch.path("f.txt"), "kept");
  int status = 0;
  mtools("mcopy", image, shellWord(scratch.path("f.txt")) + " ::F.TXT", &status);
  // Taken after the tools' last write and before the machine exists, so any byte the machine
  // changes shows at the end.
  std::string before = testsupport::readHostFile(image);
  auto machine = machineOn(image, "", true);
  dos::Handle h = -1;
  EXPECT_EQ(dos::createFile("A:\\NEW.TXT", 0, h), dos::kWriteProtected);
  // Opening for writing is already refused, before anything is written; reading still works below.
  EXPECT_EQ(dos::openFile("A:\\F.TXT", dos::kOpenReadWrite, h), dos::kWriteProtected);
  EXPECT_EQ(dos::deleteFile("A:\\F.TXT"), dos::kWriteProtected);
  EXPECT_EQ(dos::makeDirectory("A:\\D"), dos::kWriteProtected);
  EXPECT_EQ(readDos("A:\\F.TXT"), "kept");
  EXPECT_EQ(testsupport::readHostFile(image), before);
}

}  // namespace
