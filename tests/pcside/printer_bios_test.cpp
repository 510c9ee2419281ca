// LPT1 and the BIOS data come from the machine's settings.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>
#include <cstdio>

#include "pcside/bios.h"
#include "pcside/printer/lpt1.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

// These tests build a TestMachine from settings text and then call the functions of
// pcside::printer and pcside::bios. Those calls take no machine argument, so the machine has to be
// built before them and still be alive while they run. The printer tests write bytes, end the job
// and then compare the host file that received them.
const std::vector<testsupport::DriveSpec> kOnlyC{{'C'}};

TEST(Printer, AFilePrinterAppendsRawBytes) {
  testsupport::TestMachine m(kOnlyC, "[printer]\nfile = lpt1.out\n");
  std::ofstream(m.folder() + "/lpt1.out") << "earlier\n";
  // E is a hex digit, so the literal is split to keep it out of the \x1b escape. The written \x00
  // belongs to the job: sizeof job - 1 gives 10 bytes and drops just the implicit terminator,
  // where strlen would stop at 9.
  const char job[] = "line\r\n\x0c\x1b" "E\x00";
  ASSERT_TRUE(pcside::printer::write(job, sizeof job - 1));
  pcside::printer::endJob();
  EXPECT_EQ(testsupport::readHostFile(m.folder() + "/lpt1.out"), std::string("earlier\n") + std::string(job, sizeof job - 1));
}

TEST(Printer, ACommandPrinterGetsTheBytesOnItsInput) {
  char dir[] = "/tmp/pcside-lpt-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string out = std::string(dir) + "/piped.out";
  testsupport::TestMachine piped(kOnlyC, "[printer]\ncommand = tee '" + out + "'\n");
  ASSERT_TRUE(pcside::printer::write("page\f", 5));
  pcside::printer::endJob();  // the command sees the end of its input
  EXPECT_EQ(testsupport::readHostFile(out), "page\f");
  // rmdir removes nothing but an empty folder, so the file goes first.
  std::remove(out.c_str());
  rmdir(dir);
}

TEST(Printer, NoPrinterRefusesTheBytes) {
  testsupport::TestMachine m(kOnlyC);
  EXPECT_FALSE(pcside::printer::write("x", 1));
}

TEST(Bios, ValuesComeFromTheSettingsWithPcDefaults) {
  {
    testsupport::TestMachine m(kOnlyC);
    EXPECT_EQ(pcside::bios::modelByte(), 0xFE);
    EXPECT_EQ(pcside::bios::memorySizeK(), 640);
    EXPECT_EQ(pcside::bios::videoMode(), 3);
    uint16_t eq = pcside::bios::equipmentWord();
    EXPECT_EQ(eq & 1, 1);               // floppy drives present
    EXPECT_EQ((eq >> 6) & 3, 1);        // two of them
    EXPECT_EQ((eq >> 4) & 3, 2);        // 80 x 25 colour
    EXPECT_EQ((eq >> 14) & 3, 1);       // one printer
  }
  // The inner block has already destroyed the first machine, so the two never exist together.
  testsupport::TestMachine mono(kOnlyC, "[display]\nadapter = mono\n[bios]\nmodel = FB\nmemory = 512\nprinters = 0\n");
  EXPECT_EQ(pcside::bios::videoMode(), 7);
  EXPECT_EQ(pcside::bios::modelByte(), 0xFB);
  EXPECT_EQ(pcside::bios::memorySizeK(), 512);
  EXPECT_EQ((pcside::bios::equipmentWord() >> 4) & 3, 3);
  EXPECT_EQ((pcside::bios::equipmentWord() >> 14) & 3, 0);
}

}  // namespace
