// Copying between two handles: from wherever each handle stands, never more
// than asked, and with a read and a write's answers on devices and on a
// drive of a configured size that fills up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_test_support.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;

// Text of running numbers, cut to the exact size: pattern(5) is "0;1;2". As the numbers keep
// growing, a block copied from the wrong offset shows up as a difference, which a single repeated
// letter would hide.
std::string pattern(size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += std::to_string(i) + ";";
  s.resize(size);
  return s;
}

// A move of 0 from origin 1, the current position, reports where the handle stands without
// shifting it.
uint64_t positionOf(dos::Handle h) {
  uint64_t at = 0;
  dos::seekFile(h, 0, 1, at);
  return at;
}

TEST(HandleCopy, CopiesFromEachHandlesPositionAndNoMoreThanAsked) {
  struct Case {
    size_t sourceSkip, destinationKeep, count, bufferSize;
  };
  const std::string source = pattern(300000);
  // The cases cover a whole file, a start inside both files, a count that ends the copy early, a
  // buffer smaller than that count, and a source already at its end.
  for (Case c : std::vector<Case>{{0, 0, 1 << 20, 4096},
                                  {12345, 2, 1 << 20, 4096},
                                  {7, 3, 1000, 4096},
                                  {7, 3, 1000, 100},
                                  {300000, 5, 1 << 20, 4096}}) {
    SCOPED_TRACE(testing::Message() << c.sourceSkip << "/" << c.destinationKeep << "/" << c.count);
    testsupport::TestMachine m;
    m.writeFile('C', "SOURCE.DAT", source);
    m.writeFile('C', "DEST.DAT", "0123456789");
    dos::Handle from = -1, to = -1;
    uint64_t at = 0;
    ASSERT_EQ(dos::openFile("C:\\SOURCE.DAT", dos::kOpenRead, from), 0);
    ASSERT_EQ(dos::openFile("C:\\DEST.DAT", dos::kOpenReadWrite, to), 0);
    dos::seekFile(from, static_cast<int64_t>(c.sourceSkip), 0, at);
    dos::seekFile(to, static_cast<int64_t>(c.destinationKeep), 0, at);
    std::vector<char> buffer(c.bufferSize);
    size_t got = 0, written = 0;
    ASSERT_EQ(dos::copyBetween(from, to, c.count, buffer.data(), buffer.size(), got, written), 0);
    // What the source still holds caps the copy even when far more is asked: with a skip of 12345,
    // 287655 bytes remain of 300000.
    size_t rest = source.size() - c.sourceSkip;
    size_t expected = std::min(rest, c.count);
    EXPECT_LE(got, expected);
    // One call may stop short of the full amount, so the result is held between two bounds: for a
    // count of 1000 and a buffer of 100, anything from 100 to 1000 passes.
    EXPECT_GE(got, std::min(expected, c.bufferSize));  // the plain way moves a buffer a call
    EXPECT_EQ(written, got);
    EXPECT_EQ(positionOf(from), c.sourceSkip + got);
    EXPECT_EQ(positionOf(to), c.destinationKeep + got);
    dos::closeFile(from);
    dos::closeFile(to);
    std::string before = std::string("0123456789").substr(0, c.destinationKeep);
    std::string copied = source.substr(c.sourceSkip, got);
    // Old bytes past the copied range must survive. The guard is needed because substr throws when
    // its start lies beyond the ten characters. In the last case nothing is copied, so 5 + 0
    // leaves "56789" in place.
    std::string after = c.destinationKeep + got < 10 ? std::string("0123456789").substr(c.destinationKeep + got) : "";
    EXPECT_EQ(m.readFile('C', "DEST.DAT"), before + copied + after);
  }
}

TEST(HandleCopy, DevicesReadAndWriteAsTheyDo) {
  testsupport::TestMachine m;
  m.writeFile('C', "SOURCE.DAT", pattern(5000));
  char buffer[1024];
  // Both counts start at 1 so that the zero expected from NUL must come from the call itself.
  size_t got = 1, written = 1;
  dos::Handle nul = -1, file = -1;
  ASSERT_EQ(dos::openFile("NUL", dos::kOpenReadWrite, nul), 0);
  ASSERT_EQ(dos::createFile("C:\\OUT.DAT", 0, file), 0);
  ASSERT_EQ(dos::copyBetween(nul, file, 1 << 20, buffer, sizeof buffer, got, written), 0);
  EXPECT_EQ(got, 0u);  // NUL is at its end at once
  dos::closeFile(file);
  ASSERT_EQ(dos::openFile("C:\\SOURCE.DAT", dos::kOpenRead, file), 0);
  ASSERT_EQ(dos::copyBetween(file, nul, 1 << 20, buffer, sizeof buffer, got, written), 0);
  // With NUL as the destination one call moves exactly one buffer, 1024 of the 5000 bytes,
  // although more was asked for and available.
  EXPECT_EQ(got, sizeof buffer);
  EXPECT_EQ(written, got);
  dos::Handle readOnly = -1;
  ASSERT_EQ(dos::openFile("C:\\OUT.DAT", dos::kOpenRead, readOnly), 0);
  // Each side's handle is checked as a read or write would check it: a destination opened for
  // reading gives access denied, and a source number that was not opened here gives invalid
  // handle.
  EXPECT_EQ(dos::copyBetween(file, readOnly, 1 << 20, buffer, sizeof buffer, got, written), dos::kAccessDenied);
  EXPECT_EQ(dos::copyBetween(readOnly + 5, file, 1 << 20, buffer, sizeof buffer, got, written), dos::kInvalidHandle);
  dos::closeFile(readOnly);
  dos::closeFile(file);
  dos::closeFile(nul);
  EXPECT_EQ(m.readFile('C', "OUT.DAT"), "");
}

TEST(HandleCopy, ASizedDriveFillsUpAsAWriteWouldFillIt) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C')});
  m.writeFile('A', "OLD.TXT", std::string(100, 'x'));
  const std::string source = pattern(400 * 1024);
  m.writeFile('C', "SOURCE.DAT", source);
  dos::Handle from = -1, to = -1;
  ASSERT_EQ(dos::openFile("C:\\SOURCE.DAT", dos::kOpenRead, from), 0);
  ASSERT_EQ(dos::createFile("A:\\BIG.DAT", 0, to), 0);
  std::vector<char> buffer(128 << 10);
  size_t read = 0, stored = 0, got = 0, written = 0;
  // Each call may move just part of the file, so it is repeated until the source ends or a write
  // comes up short. The two totals are kept apart because they differ once the drive is full.
  do {
    ASSERT_EQ(dos::copyBetween(from, to, 64 << 20, buffer.data(), buffer.size(), got, written), 0);
    read += got;
    stored += written;
  } while (got > 0 && written == got);
  EXPECT_LT(written, got);  // the short count that says the disk is full
  // OLD.TXT's 100 bytes use up one 1024-byte cluster, which leaves 367616 bytes for the copy.
  EXPECT_EQ(stored, 368640u - 1024);
  // The source handle moves on by what was read, not by what was stored, so after the short write
  // it stands further along than the destination. A caller that wants to go on must seek back by
  // the difference.
  EXPECT_EQ(positionOf(from), read);
  dos::closeFile(to);
  dos::closeFile(from);
  EXPECT_EQ(m.readFile('A', "BIG.DAT"), source.substr(0, stored));
  dos::DiskSpace s{};
  ASSERT_EQ(dos::diskSpace(1, s), 0);
  EXPECT_EQ(s.freeBytes, 0u);
}

}  // namespace
