// Packed DOS dates and times of host files, and the PC clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

#include "dos_test_support.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;

// A packed date holds the years since 1980 above bit 9, the month above bit 5 and the day in the
// low five bits, so 1980-01-01 is 0 + 32 + 1 = 33.
TEST(Dates, PackedTheDosWay) {
  EXPECT_EQ(dos::packDate(1987, 3, 17), 3697);     // (7 << 9) | (3 << 5) | 17
  EXPECT_EQ(dos::packDate(1980, 1, 1), 33);
  // Seven bits of year end at 127, which is 2107: (127 << 9) | (12 << 5) | 31.
  EXPECT_EQ(dos::packDate(2107, 12, 31), 65439);
  EXPECT_EQ(dos::packDate(1979, 12, 31), 33);      // before the first day: the first day
  EXPECT_EQ(dos::packDate(2200, 6, 1), 65439);     // after the last: the last
  EXPECT_EQ(dos::packTime(13, 5, 30), 26799);      // (13 << 11) | (5 << 5) | 15
  EXPECT_EQ(dos::packTime(13, 5, 31), 26799);      // two-second steps
  // The seconds are halved to 29: (23 << 11) | (59 << 5) | 29, the latest time a file can carry.
  EXPECT_EQ(dos::packTime(23, 59, 58), 49021);
}

// Each host time is read back twice, through a search and through an open handle, and both must
// give the same packed pair.
TEST(Dates, FilesCarryTheirHostTimeInLocalTimeClamped) {
  testsupport::TestMachine m;
  struct Case {
    const char* name;
    int year, month, day, hour, minute, second;
    uint16_t date, time;
  } cases[] = {
      {"A.TXT", 1987, 3, 17, 13, 5, 31, 3697, 26799},
      {"OLD.TXT", 1970, 1, 2, 10, 0, 0, 33, 0},         // clamped to 1980-01-01 00:00:00
      {"FUTURE.TXT", 2150, 7, 4, 12, 0, 0, 65439, 49021},  // clamped to 2107-12-31 23:59:58
      {"Y2K.TXT", 2000, 2, 29, 0, 0, 0, (20 << 9) | (2 << 5) | 29, 0},
  };
  for (const Case& c : cases) {
    std::string host = m.drive('C') + "/" + c.name;
    dostest::writeHost(host);
    // Set after the write, because writing stamps the file with the present time.
    dostest::setHostMtime(host, c.year, c.month, c.day, c.hour, c.minute, c.second);
    dos::SearchRecord r{};
    ASSERT_EQ(dos::findFirst(std::string("C:\\") + c.name, 0, r), 0) << c.name;
    EXPECT_EQ(r.date, c.date) << c.name;
    EXPECT_EQ(r.time, c.time) << c.name;
    dos::Handle h = -1;
    ASSERT_EQ(dos::openFile(std::string("C:\\") + c.name, dos::kOpenRead, h), 0);
    uint16_t time = 0, date = 0;
    ASSERT_EQ(dos::getFileTime(h, time, date), 0);
    EXPECT_EQ(date, c.date) << c.name;
    EXPECT_EQ(time, c.time) << c.name;
    dos::closeFile(h);
  }
}

TEST(Dates, SetFileTimeReachesTheHost) {
  testsupport::TestMachine m;
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\STAMP.TXT", 0, h), 0);
  // The time comes before the date. Both are 16-bit numbers, so swapping them would still compile.
  // An even second survives the two-second packing unchanged.
  ASSERT_EQ(dos::setFileTime(h, dos::packTime(8, 30, 20), dos::packDate(1991, 6, 15)), 0);
  dos::closeFile(h);
  struct stat st {};
  ASSERT_EQ(stat((m.drive('C') + "/STAMP.TXT").c_str(), &st), 0);
  struct tm local {};
  // DOS stamps are local time, so the host's time is broken down as local before comparing.
  localtime_r(&st.st_mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 1991);
  EXPECT_EQ(local.tm_mon + 1, 6);
  EXPECT_EQ(local.tm_mday, 15);
  EXPECT_EQ(local.tm_hour, 8);
  EXPECT_EQ(local.tm_min, 30);
  EXPECT_EQ(local.tm_sec, 20);
}

TEST(Clock, IsTheHostClockPlusTheMachinesOffset) {
  testsupport::TestMachine m;
  dos::setNow({1990, 1, 2, 3, 4, 5, 0});
  dos::DateTime t = dos::now();
  EXPECT_EQ(t.year, 1990);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 2);
  EXPECT_EQ(t.hour, 3);
  EXPECT_EQ(t.minute, 4);
  // The clock runs on between setting and reading it, so up to two seconds are allowed.
  EXPECT_GE(t.second, 5);
  EXPECT_LE(t.second, 7);
  // The offset is the machine's, so every program on it sees the same clock.
  EXPECT_LT(pcside::machine().clockOffsetSeconds, 0);
  // Without the offset the host's own clock shows through, which must stand at 2024 or later.
  pcside::machine().clockOffsetSeconds = 0;
  EXPECT_GE(dos::now().year, 2024);
}

}  // namespace
