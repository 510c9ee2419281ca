// Damaged disks, one fault each: what the Amiga would say of them, and never
// a read outside the image or a walk without end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "amiga/hand_disk.h"
#include "amiga/image_fixture.h"
#include "support/host_files.h"

namespace {

using imagetest::HandDisk;

constexpr const char* kNotDos = "Not a DOS disk in DF0:";
constexpr const char* kReadWrite = "Read/write error on DF0:";

// The operation whose error is compared. Except for Open, the image must first open without error.
enum class Step { Open, List, Read, Free, Write };

// Each row of kFaults fills one of the two functions and leaves the other null. The choice
// matters: a fault made by shape gets sums that fit it, so only the structure is wrong, while a
// byte changed by afterwards leaves its block with a sum that no longer fits.
struct Fault {
  const char* what;
  std::function<void(HandDisk&)> shape;           // before the sums are made
  std::function<void(std::string&)> afterwards;  // on the finished bytes
  Step step;
  const char* error;
};

// Root 880, bitmap 881; a directory at 883 holding an OFS file at 884 with
// data blocks 885 and 886.
HandDisk GoodDisk() {
  // 1760 blocks of 512 bytes make a double-density floppy of 901120 bytes, with the root in the
  // middle at 880.
  HandDisk d(1760, 0, "Sound");
  d.directory(883, d.root(), "Dir");
  // An OFS data block carries 488 bytes after its 24-byte header, so 700 bytes need two blocks:
  // 488 and 212.
  std::string text(700, 'x');
  d.file(884, 883, "File", text, {885, 886});
  return d;
}

// Changes one bit of the finished image. For block 880 and offset 0x1B1 the byte is 880 * 512 +
// 433 = 450993.
void Flip(std::string& bytes, uint32_t block, size_t offset) { bytes[size_t{block} * 512 + offset] ^= 0x40; }

// The slot of "File" in the table of 883, wherever its hash puts it.
size_t SlotOfFile(const HandDisk& d) {
  // The hash table is 72 four-byte slots, from offset 24 to 311.
  for (size_t slot = 24; slot < 24 + 72 * 4; slot += 4)
    if (d.get(883, slot) == 884) return slot;
  return 24;
}

// Offsets follow the Amiga block layout. In a file header the data pointers run backwards from 24
// + 71 * 4, so 24 + 70 * 4 is the second one, in place of 886; 0x144 is the size, 0x1F0 the hash
// chain and 0x1F8 the extension. In a data block, offset 4 names the owning header and 8 the
// sequence number. A size of 5000 would need 11 blocks where two are named.
const Fault kFaults[] = {
    {"no DOS in the boot block", nullptr, [](std::string& b) { b[0] = 'B'; }, Step::Open, kNotDos},
    {"an image of no floppy's size", nullptr, [](std::string& b) { b.resize(100000); }, Step::Open, kNotDos},
    {"a root block of another type", [](HandDisk& d) { d.set(880, 0, 8); }, nullptr, Step::Open, kNotDos},
    {"a root block with a wrong sum", nullptr, [](std::string& b) { Flip(b, 880, 0x1B1); }, Step::Open, kReadWrite},
    {"a file header with a wrong sum", nullptr, [](std::string& b) { Flip(b, 884, 0x1B1); }, Step::List, kReadWrite},
    {"a hash chain off the disk", [](HandDisk& d) { d.set(884, 0x1F0, 5000); }, nullptr, Step::List, kReadWrite},
    {"a hash chain in a circle", [](HandDisk& d) { d.set(884, 0x1F0, 884); }, nullptr, Step::List, kReadWrite},
    {"a table entry pointing at a data block",
     [](HandDisk& d) { d.set(883, SlotOfFile(d), 885); }, nullptr, Step::List, kReadWrite},
    {"a data block pointer off the disk", [](HandDisk& d) { d.set(884, 24 + 70 * 4, 99999); }, nullptr, Step::Read,
     kReadWrite},
    {"a data block pointer into the boot block", [](HandDisk& d) { d.set(884, 24 + 70 * 4, 1); }, nullptr,
     Step::Read, kReadWrite},
    {"a data block with a wrong sum", nullptr, [](std::string& b) { Flip(b, 886, 100); }, Step::Read, kReadWrite},
    {"data blocks out of sequence", [](HandDisk& d) { d.set(886, 8, 7); }, nullptr, Step::Read, kReadWrite},
    {"a data block of another file", [](HandDisk& d) { d.set(885, 4, 883); }, nullptr, Step::Read, kReadWrite},
    {"a size beyond the blocks named", [](HandDisk& d) { d.set(884, 0x144, 5000); }, nullptr, Step::Read,
     kReadWrite},
    {"a size beyond the whole disk", [](HandDisk& d) { d.set(884, 0x144, 0xFFFFFFF0); }, nullptr, Step::Read,
     kReadWrite},
    {"more pointers than a header holds", [](HandDisk& d) { d.set(884, 8, 200); }, nullptr, Step::Read, kReadWrite},
    {"an extension block that is the header itself",
     [](HandDisk& d) {
       // A header holds 72 pointers, enough for 72 * 488 = 35136 bytes, so a size of 100000 needs
       // an extension block, and that pointer leads back to 884.
       d.set(884, 0x144, 100000);
       d.set(884, 0x1F8, 884);
     },
     nullptr, Step::Read, kReadWrite},
    {"a name longer than a name can be", [](HandDisk& d) { d.set(884, 0x1B0, 0xFF000000); }, nullptr, Step::List,
     kReadWrite},
    {"a bitmap with a wrong sum", nullptr, [](std::string& b) { Flip(b, 881, 8); }, Step::Free, kReadWrite},
    {"a bitmap pointer off the disk", [](HandDisk& d) { d.set(880, 0x13C, 4000); }, nullptr, Step::Write,
     kReadWrite},
};

TEST(DamagedImages, EachFaultIsReportedAsTheAmigaWouldAndNothingElseBreaks) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.what);
    imagetest::TempFolder tmp;
    std::string image = tmp / "bad.adf";
    HandDisk d = GoodDisk();
    if (f.shape) f.shape(d);
    std::string bytes = d.bytes();
    if (f.afterwards) f.afterwards(bytes);
    imagetest::WriteHostFile(image, bytes);

    std::string error = imagetest::OpenError(image);
    if (f.step == Step::Open) {
      EXPECT_EQ(error, f.error);
      continue;
    }
    // A fault meant for a later step must not already show at opening.
    ASSERT_EQ(error, "");
    auto v = imagetest::OpenImage(image);
    std::vector<amiga::ObjectInfo> entries;
    std::string content;
    uint64_t free = 0;
    switch (f.step) {
      case Step::List: error = v->list({"Dir"}, entries); break;
      case Step::Read: error = imagetest::Get(*v, {"Dir", "File"}, content); break;
      case Step::Free: error = v->freeBytes(free); break;
      case Step::Write: error = imagetest::Put(*v, {"new"}, "bytes", 0); break;
      case Step::Open: break;
    }
    EXPECT_EQ(error, f.error);
    // A change that fails leaves the image as it was.
    EXPECT_EQ(testsupport::readHostFile(image), bytes);
  }
}

// Gives the fault rows their meaning: if the undamaged disk could not be opened, read, counted or
// written, an expected error might come from the base disk and not from the fault.
TEST(DamagedImages, TheGoodDiskTheFaultsStartFromReadsRight) {
  imagetest::TempFolder tmp;
  std::string image = tmp / "good.adf";
  imagetest::WriteHostFile(image, GoodDisk().bytes());
  auto v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  std::string content;
  ASSERT_EQ(imagetest::Get(*v, {"Dir", "File"}, content), "");
  EXPECT_EQ(content, std::string(700, 'x'));
  uint64_t free = 0;
  EXPECT_EQ(v->freeBytes(free), "");
  EXPECT_EQ(imagetest::Put(*v, {"new"}, "bytes", 0), "");
}

}  // namespace
