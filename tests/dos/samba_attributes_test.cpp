// Read-only and the other attributes in Samba's binary user.DOSATTRIB blob
// (captured from Samba 4.17 with store dos attributes = yes), and the text
// form where a file has none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dos_test_support.h"
#include "pcside/dos/hostfs/dosattrib.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;

// The attribute word sits at offset 12 of these blobs (a version-5 record).
constexpr size_t kAttributeAt = 12;

// Reads the whole fixture in binary mode. A file that can't be opened comes back as an empty
// string, not as an error, and the 24-byte size check in the first test reports that.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(PCSIDE_SOURCE_DIR) + "/tests/dos/fixtures/samba/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds the expected blob by replacing four bytes, lowest byte first: 0x22 gives 22 00 00 00 at
// offsets 12 to 15. The blob is taken by value, so the caller's copy stays as captured, and it
// must hold at least 16 bytes.
std::string withAttribute(std::string blob, uint32_t attribute) {
  for (int i = 0; i < 4; ++i) blob[kAttributeAt + i] = static_cast<char>(attribute >> (8 * i));
  return blob;
}

// Starts from 0xFF, which no test here expects, so a call that fails without setting the value
// can't pass by chance.
uint8_t attributesOf(const std::string& path) {
  uint8_t a = 0xFF;
  EXPECT_EQ(dos::getAttributes(path, a), 0) << path;
  return a;
}

struct Blob {
  const char* file;
  uint32_t samba;   // what Samba set
};
// The last blob combines the other four: 0x01 + 0x02 + 0x04 + 0x20 = 0x27.
constexpr Blob kBlobs[] = {{"sr.bin", 0x01}, {"sh.bin", 0x02}, {"ss.bin", 0x04}, {"sa.bin", 0x20}, {"srhsa.bin", 0x27}};

TEST(SambaBlob, EachCapturedBlobReadsAsSambaSetIt) {
  testsupport::TestMachine m;
  for (const Blob& b : kBlobs) {
    std::string blob = fixture(b.file);
    ASSERT_EQ(blob.size(), 24u) << b.file;
    auto value = dos::hostfs::decodeDosAttrib(reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
    // 0xFFFF stands in for a refused decode and differs from each expected value, so a refusal
    // shows up as a mismatch.
    EXPECT_EQ(value.value_or(0xFFFF), b.samba) << b.file;
    // A file Samba made read-only is read-only to DOS, whatever its permissions.
    std::string host = m.drive('C') + "/FILE.TXT";
    dostest::writeHost(host);
    dostest::setHostXattr(host, blob);
    EXPECT_EQ(attributesOf("C:\\FILE.TXT"), b.samba) << b.file;
    std::remove(host.c_str());
  }
}

// Read-only lives in two places, the blob and the owner's write permission, and a change has to
// keep them in step. Setting 0x21 on sa.bin must leave the word at 0x21 and clear S_IWUSR; setting
// 0x20 on srhsa.bin must leave 0x20 and keep S_IWUSR.
TEST(SambaBlob, SettingAttributesChangesOnlyTheAttributeWordOfTheBlob) {
  struct Case {
    const char* file;
    uint8_t set;
    uint32_t word;  // the blob's attribute word afterwards
    bool writable;  // the owner's write permission afterwards
  } cases[] = {
      {"sr.bin", 0x00, 0x00, true},     // read-only cleared in both places
      {"sa.bin", 0x21, 0x21, false},    // and set in both
      {"srhsa.bin", 0x20, 0x20, true},  {"sh.bin", 0x03, 0x03, false},
      {"ss.bin", 0x06, 0x06, true},
  };
  testsupport::TestMachine m;
  for (const Case& c : cases) {
    std::string host = m.drive('C') + "/FILE.TXT";
    dostest::writeHost(host);
    std::string blob = fixture(c.file);
    dostest::setHostXattr(host, blob);
    ASSERT_EQ(dos::setAttributes("C:\\FILE.TXT", c.set), 0) << c.file;
    // Compares the complete blob, so a change to any byte outside the attribute word fails too.
    EXPECT_EQ(dostest::hostXattr(host), withAttribute(blob, c.word)) << c.file;
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ((st.st_mode & S_IWUSR) != 0, c.writable) << c.file;
    EXPECT_EQ(attributesOf("C:\\FILE.TXT"), c.set) << c.file;
    chmod(host.c_str(), 0644);
    std::remove(host.c_str());
  }
}

TEST(SambaBlob, AFileSambaMadeReadOnlyIsNotWritten) {
  testsupport::TestMachine m;
  std::string host = m.drive('C') + "/LOCKED.TXT";
  dostest::writeHost(host, "kept");
  std::string blob = fixture("sr.bin");
  dostest::setHostXattr(host, blob);
  dos::Handle h = -1;
  // 5 is DOS's access denied. Creating over an existing file would empty it, which is why the
  // contents are compared afterwards as well as the error codes.
  EXPECT_EQ(dos::openFile("C:\\LOCKED.TXT", dos::kOpenWrite, h), 5);
  EXPECT_EQ(dos::createFile("C:\\LOCKED.TXT", 0, h), 5);
  EXPECT_EQ(dos::deleteFile("C:\\LOCKED.TXT"), 5);
  EXPECT_EQ(testsupport::readHostFile(host), "kept");
  EXPECT_EQ(dostest::hostXattr(host), blob);
}

TEST(SambaBlob, AWrittenFileGetsItsArchiveBitInsideTheBlob) {
  testsupport::TestMachine m;
  std::string host = m.drive('C') + "/FILE.TXT";
  dostest::writeHost(host);
  std::string blob = fixture("sh.bin");
  dostest::setHostXattr(host, blob);
  dos::Handle h = -1;
  ASSERT_EQ(dos::openFile("C:\\FILE.TXT", dos::kOpenWrite, h), 0);
  size_t done = 0;
  dos::writeFile(h, "new", 3, done);
  dos::closeFile(h);
  // Hidden stays and archive is added: 0x02 | 0x20 = 0x22. The blob is read after the handle is
  // closed, so the test holds whether the write or the close sets the bit.
  EXPECT_EQ(dostest::hostXattr(host), withAttribute(blob, 0x22));
}

// The text is hexadecimal without padding, so 0x01 is stored as "0x1". Clearing all attributes
// still stores "0x0".
TEST(TextAttributes, FilesWithoutABlobGetTheTextFormWithReadOnlyInIt) {
  struct Case {
    uint8_t set;
    const char* text;
  } cases[] = {{0x21, "0x21"}, {0x01, "0x1"}, {0x26, "0x26"}, {0x00, "0x0"}};
  testsupport::TestMachine m;
  for (const Case& c : cases) {
    std::string host = m.drive('C') + "/PLAIN.TXT";
    dostest::writeHost(host);
    ASSERT_EQ(dos::setAttributes("C:\\PLAIN.TXT", c.set), 0);
    EXPECT_EQ(dostest::hostXattr(host), c.text);
    EXPECT_EQ(attributesOf("C:\\PLAIN.TXT"), c.set);
    chmod(host.c_str(), 0644);
    std::remove(host.c_str());
  }
  // Read-only in the text alone, as another program may leave it, counts too.
  std::string host = m.drive('C') + "/OTHER.TXT";
  dostest::writeHost(host);
  dostest::setHostXattr(host, "0x21");
  EXPECT_EQ(attributesOf("C:\\OTHER.TXT"), 0x21);
}

}  // namespace
