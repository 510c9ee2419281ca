// The copy under Copy, Move and Backup: a device that would never end is
// refused, NUL copies as an empty file, and big files arrive whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/dos/handles.h"
#include "shell/commands/file_transfer.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;

TEST(CopySources, DevicesThatNeverEndAreRefusedAndNulIsEmpty) {
  testsupport::TestMachine m;
  int before = dos::handlesInUse();
  for (const char* device : {"C:\\CLOCK$", "CON", "AUX", "COM2", "PRN", "LPT1"}) {
    EXPECT_EQ(varnok::CopyFileTo(device, "C:\\COPY.TXT"), dos::kAccessDenied) << device;
    EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/COPY.TXT")) << device;
  }
  ASSERT_EQ(varnok::CopyFileTo("NUL", "C:\\EMPTY.TXT"), 0);
  ASSERT_TRUE(std::filesystem::exists(m.drive('C') + "/EMPTY.TXT"));
  EXPECT_EQ(std::filesystem::file_size(m.drive('C') + "/EMPTY.TXT"), 0u);
  EXPECT_EQ(dos::handlesInUse(), before);
}

TEST(CopySources, AFileLargerThanOneBlockArrivesWhole) {
  testsupport::TestMachine m;
  std::string content;
  for (int i = 0; content.size() < (3u << 20) + 12345; ++i) content += std::to_string(i) + ",";
  m.writeFile('C', "BIG.DAT", content);
  ASSERT_EQ(varnok::CopyFileTo("C:\\BIG.DAT", "C:\\COPY.DAT"), 0);
  EXPECT_EQ(m.readFile('C', "COPY.DAT"), content);
}

}  // namespace
