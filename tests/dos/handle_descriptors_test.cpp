// The host descriptors behind DOS handles, seen in /proc/self/fd: closing a
// handle gives its descriptor back, copies hold their own, and no failure
// path leaves one behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_support.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// How many of this process's descriptors are open on the host file.
int DescriptorsOn(const std::string& hostPath) {
  // The links in /proc/self/fd show resolved paths, so the host path is resolved before comparing.
  // For a file that does not exist, canonical sets ec and returns an empty path, which no link
  // equals, so the count is 0.
  std::error_code ec;
  std::string target = fs::canonical(hostPath, ec).string();
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    char link[PATH_MAX];
    // readlink does not terminate what it writes, so one byte of the buffer is held back for the
    // zero stored below.
    ssize_t n = readlink(entry.path().c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    link[n] = 0;
    std::string shown = link;
    // Linux appends " (deleted)" to the link of a descriptor whose file was unlinked. Such a
    // descriptor still counts when another file now stands under the path.
    if (shown == target || shown == target + " (deleted)") ++count;
  }
  return count;
}

// Counts whatever is open in the process, including the descriptor the iterator itself uses to
// read the folder. The number therefore means something only when compared with another call's.
int OpenDescriptors() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Each test gets its own machine with a ten-byte DATA.TXT on C:. The dos calls take the DOS path,
// while DescriptorsOn needs the host path kept in file.
class HandleDescriptors : public ::testing::Test {
 protected:
  testsupport::TestMachine m;
  std::string file;
  void SetUp() override {
    m.writeFile('C', "DATA.TXT", "0123456789");
    file = m.drive('C') + "/DATA.TXT";
  }
};

TEST_F(HandleDescriptors, ClosingAHandleGivesItsDescriptorBack) {
  for (int mode : {dos::kOpenRead, dos::kOpenWrite, dos::kOpenReadWrite}) {
    dos::Handle h = -1;
    ASSERT_EQ(dos::openFile("C:\\DATA.TXT", mode, h), 0) << mode;
    EXPECT_EQ(DescriptorsOn(file), 1) << mode;
    EXPECT_EQ(dos::closeFile(h), 0);
    EXPECT_EQ(DescriptorsOn(file), 0) << mode;
    // The second close must be refused, which shows that the first freed the entry in the handle
    // table as well as the host descriptor.
    EXPECT_EQ(dos::closeFile(h), dos::kInvalidHandle) << "a closed handle is gone";
  }
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\NEW.TXT", 0, h), 0);
  EXPECT_EQ(DescriptorsOn(m.drive('C') + "/NEW.TXT"), 1);
  EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(DescriptorsOn(m.drive('C') + "/NEW.TXT"), 0);
}

TEST_F(HandleDescriptors, ACopyHoldsItsOwnDescriptorAndOutlivesTheOriginal) {
  dos::Handle h = -1, copy = -1;
  ASSERT_EQ(dos::openFile("C:\\DATA.TXT", dos::kOpenRead, h), 0);
  ASSERT_EQ(dos::duplicateHandle(h, copy), 0);
  EXPECT_NE(copy, h);
  // One descriptor for the original and one for the copy. If the copy merely shared the
  // original's, the count would be 1 and closing h would break the read below.
  EXPECT_EQ(DescriptorsOn(file), 2);
  ASSERT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(DescriptorsOn(file), 1);
  char buffer[4] = {};
  size_t done = 0;
  ASSERT_EQ(dos::readFile(copy, buffer, 3, done), 0);
  EXPECT_EQ(std::string(buffer, done), "012");
  ASSERT_EQ(dos::closeFile(copy), 0);
  EXPECT_EQ(DescriptorsOn(file), 0);
}

TEST_F(HandleDescriptors, ForcingACopyOntoAnOpenHandleClosesWhatItHeld) {
  m.writeFile('C', "OTHER.TXT", "other");
  std::string other = m.drive('C') + "/OTHER.TXT";
  dos::Handle h = -1, target = -1;
  ASSERT_EQ(dos::openFile("C:\\DATA.TXT", dos::kOpenRead, h), 0);
  ASSERT_EQ(dos::openFile("C:\\OTHER.TXT", dos::kOpenRead, target), 0);
  ASSERT_EQ(dos::forceDuplicateHandle(h, target), 0);
  // Target held OTHER.TXT, so its descriptor must go when the handle is reused. DATA.TXT then has
  // two, one behind h and one behind target.
  EXPECT_EQ(DescriptorsOn(other), 0);
  EXPECT_EQ(DescriptorsOn(file), 2);
  // A handle forced onto itself stays one handle with one descriptor.
  ASSERT_EQ(dos::forceDuplicateHandle(h, h), 0);
  EXPECT_EQ(DescriptorsOn(file), 2);
  dos::closeFile(h);
  dos::closeFile(target);
  EXPECT_EQ(DescriptorsOn(file), 0);
}

TEST_F(HandleDescriptors, AFullHandleTableRefusesWithoutKeepingADescriptor) {
  std::vector<dos::Handle> handles;
  int err = 0;
  // The loop ends on the first refused open, and the limit of 40 keeps it from running on if no
  // open is ever refused.
  while (true) {
    dos::Handle h = -1;
    err = dos::openFile("C:\\DATA.TXT", dos::kOpenRead, h);
    if (err) break;
    handles.push_back(h);
    ASSERT_LT(handles.size(), 40u) << "the table never fills";
  }
  EXPECT_EQ(err, dos::kTooManyOpenFiles);
  EXPECT_EQ(handles.size(), 15u) << "twenty handles less the five standard devices";
  EXPECT_EQ(DescriptorsOn(file), 15);
  dos::Handle copy = -1;
  // The table is still full, so a copy and a new file are refused like an open. The unchanged
  // count of 15 shows that the refused copy left no extra descriptor on DATA.TXT.
  EXPECT_EQ(dos::duplicateHandle(handles[0], copy), dos::kTooManyOpenFiles);
  dos::Handle created = -1;
  EXPECT_EQ(dos::createFile("C:\\MORE.TXT", 0, created), dos::kTooManyOpenFiles);
  EXPECT_EQ(DescriptorsOn(file), 15);
  EXPECT_EQ(DescriptorsOn(m.drive('C') + "/MORE.TXT"), 0);
  for (dos::Handle h : handles) EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(DescriptorsOn(file), 0);
}

TEST_F(HandleDescriptors, CommittingKeepsTheHandleAndRefusesAClosedOne) {
  dos::Handle h = -1, device = -1;
  ASSERT_EQ(dos::createFile("C:\\NEW.TXT", 0, h), 0);
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(h, "abc", 3, done), 0);
  EXPECT_EQ(dos::commitFile(h), 0);
  // Read from the host while the handle is still open, so the three bytes must have arrived
  // without the help of a close.
  EXPECT_EQ(testsupport::readHostFile(m.drive('C') + "/NEW.TXT"), "abc");
  EXPECT_EQ(DescriptorsOn(m.drive('C') + "/NEW.TXT"), 1) << "the handle stays open";
  // The commit leaves the file position alone: this byte lands after "abc", giving "abcd".
  ASSERT_EQ(dos::writeFile(h, "d", 1, done), 0);
  EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(dos::commitFile(h), dos::kInvalidHandle);
  EXPECT_EQ(testsupport::readHostFile(m.drive('C') + "/NEW.TXT"), "abcd");
  // A device has no disk file behind it, yet committing its handle succeeds.
  ASSERT_EQ(dos::openFile("NUL", dos::kOpenWrite, device), 0);
  EXPECT_EQ(dos::commitFile(device), 0);
  dos::closeFile(device);
}

TEST_F(HandleDescriptors, AHandleOpenedForReadingRefusesWritesAndTheOtherWayRound) {
  // The NUL device is tried beside a real file, because the access mode must hold for device
  // handles too.
  for (const char* path : {"C:\\DATA.TXT", "NUL"}) {
    dos::Handle reader = -1, writer = -1;
    ASSERT_EQ(dos::openFile(path, dos::kOpenRead, reader), 0) << path;
    ASSERT_EQ(dos::openFile(path, dos::kOpenWrite, writer), 0) << path;
    size_t done = 9;
    char byte = 0;
    EXPECT_EQ(dos::writeFile(reader, "x", 1, done), dos::kAccessDenied) << path;
    EXPECT_EQ(dos::readFile(writer, &byte, 1, done), dos::kAccessDenied) << path;
    dos::closeFile(reader);
    dos::closeFile(writer);
  }
  EXPECT_EQ(testsupport::readHostFile(file), "0123456789");
}

TEST_F(HandleDescriptors, FailedOpensLeaveNoDescriptor) {
  testsupport::TestMachine guarded({dostest::drive('C'), dostest::drive('D', "fixed", "", "", true)});
  guarded.writeFile('C', "DATA.TXT", "x");
  guarded.writeFile('D', "LOCKED.TXT", "x");
  fs::create_directories(guarded.drive('C') + "/DIR");
  // Taken after the folders and files are set up, so that a later difference can come only from
  // the calls under test.
  int before = OpenDescriptors();
  struct Case {
    const char* path;
    bool create;
    int mode;
  } cases[] = {
      {"C:\\MISSING.TXT", false, dos::kOpenRead},
      {"C:\\NODIR\\X.TXT", true, 0},
      {"C:\\DIR", false, dos::kOpenRead},
      {"C:\\DIR", true, 0},
      {"D:\\LOCKED.TXT", false, dos::kOpenWrite},
      {"D:\\NEW.TXT", true, 0},
      {"Q:\\X.TXT", false, dos::kOpenRead},
  };
  for (const Case& c : cases) {
    dos::Handle h = -1;
    // The mode of a case counts for opens alone; the create cases carry 0 there as a filler.
    int err = c.create ? dos::createFile(c.path, 0, h) : dos::openFile(c.path, c.mode, h);
    EXPECT_NE(err, 0) << c.path;
    // All descriptors are counted, not just those on the named file, since a refused call might
    // have left a folder open on the way.
    EXPECT_EQ(OpenDescriptors(), before) << c.path;
  }
  // And the refusals took no handle: a new open gets the first free one.
  dos::Handle h = -1;
  ASSERT_EQ(dos::openFile("C:\\DATA.TXT", dos::kOpenRead, h), 0);
  // Handles 0 to 4 belong to the five standard devices, so 5 is the first free one. Had one of the
  // seven refusals kept its entry, the number would be higher.
  EXPECT_EQ(h, 5);
  dos::closeFile(h);
}

}  // namespace
