// DOS attributes on host files: permissions, the user.DOSATTRIB extended
// attribute in its several forms, and the machine's table where the host
// has no extended attributes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <thread>
#include <map>
#include <utility>
#include <vector>

#include "dos_test_support.h"
#include "pcside/dos/attribute_fallback.h"
#include "pcside/dos/attributes.h"
#include "pcside/dos/hostfs/relative_xattr.h"
#include "pcside/dos/hostfs/folder_listing.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

uint8_t attributesOf(const std::string& path) {
  uint8_t a = 0xFF;
  EXPECT_EQ(dos::getAttributes(path, a), 0) << path;
  return a;
}

mode_t hostMode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(Attributes, SetBitsReadBackAndLandWhereOtherToolsLookForThem) {
  testsupport::TestMachine m;
  std::string file = m.drive('C') + "/FILE.TXT";
  dostest::writeHost(file);
  chmod(file.c_str(), 0644);
  EXPECT_EQ(attributesOf("C:\\FILE.TXT"), 0x20);  // no stored bits: archive, as DOS leaves a written file
  ASSERT_EQ(dos::setAttributes("C:\\FILE.TXT", 0x27), 0);
  EXPECT_EQ(attributesOf("C:\\FILE.TXT"), 0x27);
  EXPECT_EQ(dostest::hostXattr(file), "0x27");  // lower-case text, no NUL; read-only also in the permission
  EXPECT_EQ(hostMode(file), 0444u);
  ASSERT_EQ(dos::setAttributes("C:\\FILE.TXT", 0), 0);
  EXPECT_EQ(attributesOf("C:\\FILE.TXT"), 0);
  EXPECT_EQ(dostest::hostXattr(file), "0x0");
  EXPECT_EQ(hostMode(file), 0644u);
  // Writing a file makes it changed since its last backup again.
  dos::Handle h = -1;
  ASSERT_EQ(dos::openFile("C:\\FILE.TXT", dos::kOpenWrite, h), 0);
  size_t done = 0;
  dos::writeFile(h, "x", 1, done);
  dos::closeFile(h);
  EXPECT_EQ(attributesOf("C:\\FILE.TXT"), 0x20);
}

// Samba's level-4 blob with an empty text: NUL, pad, version 4, pad, level
// 4, valid flags, attribute 0x06 (hidden, system), then times.
std::string sambaLevel4Blob() {
  std::string blob("\0\0\x04\0\x04\0\0\0\x11\0\0\0\x06\0\0\0", 16);
  return blob + std::string(16, '\0');
}

// Files on C: whose user.DOSATTRIB holds the forms other tools write, each
// with the attribute byte it reads as.
std::vector<std::pair<std::string, uint8_t>> writeStoredForms(const std::string& c) {
  std::string level4 = sambaLevel4Blob();
  // Samba's level-3 blob, led by the text form.
  std::string level3("0x22\0\0\x03\0\x03\0\0\0\x01\0\0\0\x22\0\0\0", 20);
  struct Case {
    const char* name;
    std::string value;
    uint8_t attributes;
  } cases[] = {
      {"TEXT.TXT", "0x2", 0x02},   {"TEXTNUL.TXT", std::string("0x4\0", 4), 0x04}, {"UPPER.TXT", "0X21", 0x21},
      {"LEVEL4.TXT", level4, 0x06}, {"LEVEL3.TXT", level3, 0x22},                 {"JUNK.TXT", "garbage", 0x20},
      {"NONE.TXT", "", 0x20},
  };
  std::vector<std::pair<std::string, uint8_t>> out;
  for (const Case& k : cases) {
    dostest::writeHost(c + "/" + k.name);
    chmod((c + "/" + k.name).c_str(), 0644);
    if (!k.value.empty()) dostest::setHostXattr(c + "/" + k.name, k.value);
    out.push_back({k.name, k.attributes});
  }
  return out;
}

TEST(Attributes, StoredFormsOfOtherToolsAreRead) {
  testsupport::TestMachine m;
  for (const auto& [name, attributes] : writeStoredForms(m.drive('C')))
    EXPECT_EQ(attributesOf("C:\\" + name), attributes) << name;
  // Decoded as a whole, Samba's level-4 blob gives its full attribute word.
  std::string level4 = sambaLevel4Blob();
  auto value = dos::decodeDosAttrib(reinterpret_cast<const uint8_t*>(level4.data()), level4.size());
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 6u);
}

// A search reads each entry's stored form relative to the folder it lists
// where the kernel can, by path elsewhere, or takes what was read ahead of
// it: alike, a link followed.
TEST(Attributes, ASearchReadsWhatALookUpReads) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  std::map<std::string, uint8_t> expected;
  for (const auto& [name, attributes] : writeStoredForms(c)) expected[name] = attributes;
  fs::create_symlink(c + "/LEVEL4.TXT", c + "/LINK.TXT");
  expected["LINK.TXT"] = 0x06;
  // Read ahead, the folder's names stand for a read of it once a change
  // would show in its stamp.
  for (dos::hostfs::FolderStamp stamp; !dos::hostfs::stampFolder(c, stamp) || !dos::hostfs::settledNow(stamp, c);)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (bool byPath : {false, true})
    for (bool ahead : {false, true}) {
      SCOPED_TRACE(std::string(byPath ? "by path" : "relative to the folder") + (ahead ? ", read ahead" : ""));
      dos::hostfs::g_simulateNoRelativeXattr = byPath;
      dos::hostfs::forgetListings();  // nothing read before is kept
      if (ahead) dos::lookAheadAttributes(c, [] { return true; });
      std::map<std::string, uint8_t> found;
      dos::SearchRecord r{};
      for (int err = dos::findFirst("C:\\*.*", 0x37, r); err == 0; err = dos::findNext(r)) found[r.name] = r.attribute;
      dos::hostfs::g_simulateNoRelativeXattr = false;
      EXPECT_EQ(found, expected);
      for (const auto& [name, attributes] : expected) EXPECT_EQ(attributesOf("C:\\" + name), attributes) << name;
    }
}

TEST(Attributes, FoldersDotFilesAndPermissions) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  fs::create_directory(c + "/DIR");
  fs::create_directory(c + "/.config");
  dostest::writeHost(c + "/.hidden");
  dostest::writeHost(c + "/LOCKED.TXT");
  chmod((c + "/LOCKED.TXT").c_str(), 0555);
  chmod((c + "/DIR").c_str(), 0555);  // a folder's permission is no read-only bit
  EXPECT_EQ(attributesOf("C:\\DIR"), 0x10);
  EXPECT_EQ(attributesOf("C:\\CONFIG~1"), 0x12);
  EXPECT_EQ(attributesOf("C:\\HIDDEN~1"), 0x22);
  EXPECT_EQ(attributesOf("C:\\LOCKED.TXT"), 0x21);
  ASSERT_EQ(dos::setAttributes("C:\\DIR", 0x12), 0);  // the folder bit may be passed back
  EXPECT_EQ(attributesOf("C:\\DIR"), 0x12);
  EXPECT_EQ(dos::setAttributes("C:\\LOCKED.TXT", 0x08), 5);
  EXPECT_EQ(dos::setAttributes("C:\\LOCKED.TXT", 0x10), 5);
  EXPECT_EQ(dos::setAttributes("C:\\NOSUCH.TXT", 0), 2);
}

// The host file system without user extended attributes: the bits live in
// the machine for as long as it runs, and follow renames and deletes.
class NoExtendedAttributes : public ::testing::Test {
 protected:
  void SetUp() override { dos::g_simulateNoExtendedAttributes = true; }
  void TearDown() override { dos::g_simulateNoExtendedAttributes = false; }
};

// As a program started later on the same machine: nothing of this one's
// own listings or index of the kept bits.
void startAsAnotherProgram() {
  dos::hostfs::forgetListings();
  dos::forgetFallbackIndex();
}

TEST_F(NoExtendedAttributes, BitsAreKeptInTheMachine) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  dostest::writeHost(c + "/A.TXT");
  ASSERT_EQ(dos::setAttributes("C:\\A.TXT", 0x06), 0);
  EXPECT_EQ(attributesOf("C:\\A.TXT"), 0x06);
  EXPECT_EQ(dostest::hostXattr(c + "/A.TXT"), "");  // nothing went to the host
  startAsAnotherProgram();
  EXPECT_EQ(attributesOf("C:\\A.TXT"), 0x06);
  ASSERT_EQ(dos::renameFile("C:\\A.TXT", "C:\\B.TXT"), 0);
  startAsAnotherProgram();
  EXPECT_EQ(attributesOf("C:\\B.TXT"), 0x06);
  ASSERT_EQ(dos::deleteFile("C:\\B.TXT"), 0);
  dostest::writeHost(c + "/B.TXT");
  EXPECT_EQ(attributesOf("C:\\B.TXT"), 0x20);  // a new file of the old name starts afresh
  dostest::writeHost(c + "/A.TXT");
  EXPECT_EQ(attributesOf("C:\\A.TXT"), 0x20);  // and so does one where the renamed file was
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\NEW.TXT", 0x02, h), 0);
  dos::closeFile(h);
  EXPECT_EQ(attributesOf("C:\\NEW.TXT"), 0x22);
  // Read-only where the host has no extended attributes: DOS may not write it.
  ASSERT_EQ(dos::setAttributes("C:\\NEW.TXT", 0x21), 0);
  startAsAnotherProgram();
  ASSERT_EQ(dos::openFile("C:\\NEW.TXT", 1, h), 5);
  ASSERT_EQ(dos::setAttributes("C:\\NEW.TXT", 0x20), 0);
  ASSERT_EQ(dos::openFile("C:\\NEW.TXT", 1, h), 0);
  dos::closeFile(h);
}

// The bits that should be kept for the i-th file of a run.
uint8_t bitsFor(int i) {
  static const uint8_t kBits[] = {0x01, 0x02, 0x04, 0x20, 0x06, 0x21, 0x27, 0x00};
  return kBits[i % 8];
}

std::string dosName(int i) { return "C:\\MANY\\F" + std::to_string(i) + ".TXT"; }

TEST_F(NoExtendedAttributes, ThousandsOfFilesKeepTheirBitsThroughRenamesAndDeletes) {
  testsupport::TestMachine m;
  constexpr int kFiles = 3000;
  fs::create_directory(m.drive('C') + "/MANY");
  for (int i = 0; i < kFiles; ++i) dostest::writeHost(m.drive('C') + "/MANY/F" + std::to_string(i) + ".TXT");
  for (int i = 0; i < kFiles; ++i) ASSERT_EQ(dos::setAttributes(dosName(i), bitsFor(i)), 0) << i;
  // Changing the bits of a file already kept makes the machine no larger.
  uint64_t size = pcside::machine().fileBytes;
  for (int i = 0; i < kFiles; ++i) ASSERT_EQ(dos::setAttributes(dosName(i), bitsFor(i + 1)), 0) << i;
  for (int i = 0; i < kFiles; ++i) ASSERT_EQ(dos::setAttributes(dosName(i), bitsFor(i)), 0) << i;
  EXPECT_EQ(pcside::machine().fileBytes, size);
  EXPECT_LT(size, pcside::kMachineFixedBytes + 512 * 1024);
  for (int i = 0; i < kFiles; i += 3) ASSERT_EQ(dos::renameFile(dosName(i), dosName(i + kFiles)), 0) << i;
  for (int i = 1; i < kFiles; i += 3) {
    ASSERT_EQ(dos::setAttributes(dosName(i), 0), 0) << i;  // read-only ones may not go
    ASSERT_EQ(dos::deleteFile(dosName(i)), 0) << i;
  }
  startAsAnotherProgram();
  for (int i = 0; i < kFiles; ++i) {
    uint8_t a = 0;
    if (i % 3 == 0) {
      ASSERT_EQ(dos::getAttributes(dosName(i + kFiles), a), 0) << i;
      EXPECT_EQ(a, bitsFor(i)) << i;
      EXPECT_EQ(dos::getAttributes(dosName(i), a), 2) << i;
    } else if (i % 3 == 1) {
      EXPECT_EQ(dos::getAttributes(dosName(i), a), 2) << i;
    } else {
      ASSERT_EQ(dos::getAttributes(dosName(i), a), 0) << i;
      EXPECT_EQ(a, bitsFor(i)) << i;
    }
  }
}

// In a child process whose files may not be larger than the machine file
// is now: fills the room the machine has, then a new file is refused.
[[noreturn]] void refusedWhenFull(const std::string& c) {
  struct rlimit limit = {pcside::machine().fileBytes, pcside::machine().fileBytes};
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string failed;
  int kept = 0;
  for (; kept < 100000; ++kept) {
    char name[16];
    std::snprintf(name, sizeof name, "/F%06d", kept);  // as long as NEW.TXT
    std::string path = c + name;
    if (dos::keepFallbackBits(path, 0x04) == false) break;
  }
  if (kept == 0 || kept == 100000) failed += "no room was filled (" + std::to_string(kept) + "); ";
  if (dos::setAttributes("C:\\NEW.TXT", 0x02) != 5) failed += "a new file was not refused; ";
  uint8_t a = 0;
  if (dos::getAttributes("C:\\NEW.TXT", a) != 0 || a != 0x20) failed += "the refused bits show; ";
  // What is kept stays, and may still change.
  if (dos::getAttributes("C:\\KEPT.TXT", a) != 0 || a != 0x02) failed += "kept bits lost; ";
  if (dos::setAttributes("C:\\KEPT.TXT", 0x04) != 0) failed += "kept bits cannot change; ";
  startAsAnotherProgram();
  if (dos::getAttributes("C:\\KEPT.TXT", a) != 0 || a != 0x04) failed += "the change was not kept; ";
  std::fprintf(stderr, "%s", failed.c_str());
  std::_Exit(failed.empty() ? 0 : 1);
}

TEST_F(NoExtendedAttributes, AFullMachineRefusesRatherThanForgets) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  for (const char* name : {"KEPT.TXT", "NEW.TXT"}) dostest::writeHost(c + "/" + name);
  ASSERT_EQ(dos::setAttributes("C:\\KEPT.TXT", 0x02), 0);
  EXPECT_EXIT(refusedWhenFull(c), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
