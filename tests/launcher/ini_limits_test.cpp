// machine.ini's limits taken at their exact bounds: the bound itself reaches
// the machine whole, one step past it is refused with the key's message.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "pcside/machine.h"
#include "pcside/machine_ini.h"

namespace {

struct Powered {
  // Empty when the ini was accepted. Otherwise the state holds the power-on defaults alone, since
  // no settings were applied.
  std::string error;
  std::unique_ptr<pcside::MachineState> state = std::make_unique<pcside::MachineState>();
};

// The machine a program would see after booting with this machine.ini.
Powered PowerOn(const std::string& ini) {
  Powered p;
  pcside::MachineSettings s;
  // "/m" is the folder that relative paths are joined to, so path = p becomes /m/p. "m.ini" is the
  // name that heads the error messages. Neither has to exist on the host.
  p.error = pcside::parseMachineIni(ini, "/m", "m.ini", s);
  // The defaults go in first and the settings over them. In the other order the defaults could
  // undo what the ini asked for.
  pcside::setPowerOnDefaults(*p.state);
  if (p.error.empty()) pcside::applySettings(s, *p.state);
  return p;
}

// Makes a name of exactly this length from A to Z, starting over after Z: 30 gives the alphabet
// and then ABCD. With letters alone, a refusal can be due to the length and not to a character.
std::string VolumeName(int count) {
  std::string name;
  for (int i = 0; i < count; ++i) name += static_cast<char>('A' + i % 26);
  return name;
}

TEST(MachineIniLimits, TheUpperBoundsReachTheMachineWhole) {
  // Each value here is the largest its key takes. The section letters come in both cases, P and a,
  // and model is read as hex, so FF is 255.
  std::string ini = "[drive P]\npath = p\nlabel = ABCDEFGHIJK\nsize = 1\n"
                    "[drive a]\npath = a\nkind = floppy\n"
                    "[bios]\nmemory = 640\nfloppies = 4\nprinters = 3\nmodel = FF\n"
                    "[dos]\npath = " + std::string(255, 'D') + "\ncomspec = " + std::string(127, 'E') + "\n"
                    "[terminal]\nesc-timeout = 2000\n[amiga]\n";
  // Fills the whole volume table. The first volume has the longest name allowed and the others are
  // V1 to V15, which is why the last slot is checked for V15.
  for (int i = 0; i < pcside::kAmigaVolumeCount; ++i)
    ini += (i == 0 ? VolumeName(30) : "V" + std::to_string(i)) + " = v" + std::to_string(i) + "\n";
  Powered p = PowerOn(ini);
  ASSERT_EQ(p.error, "");
  const pcside::MachineState& m = *p.state;
  // Drives are indexed from A: as 0, so P: is 15.
  EXPECT_EQ(m.drives[15].kind, pcside::DriveKind::Fixed) << "P: is the sixteenth drive";
  EXPECT_EQ(std::string(m.drives[15].hostPath), "/m/p");
  EXPECT_EQ(std::string(m.drives[15].label), "ABCDEFGHIJK");
  EXPECT_EQ(m.drives[15].sizeBytes, 1u);
  EXPECT_EQ(m.drives[0].kind, pcside::DriveKind::Floppy);
  EXPECT_EQ(m.memoryKilobytes, 640);
  EXPECT_EQ(m.modelByte, 0xFF);
  // Equipment word: floppies present (bit 0), count - 1 in bits 6-7, printers in 14-15.
  EXPECT_EQ(m.equipmentWord & 1, 1);
  // Four floppies are stored as 4 - 1 = 3, which fills both bits. The printer count is stored as
  // it is, so 3 fills its two bits as well.
  EXPECT_EQ((m.equipmentWord >> 6) & 3, 3);
  EXPECT_EQ((m.equipmentWord >> 14) & 3, 3);
  EXPECT_EQ(std::string(m.envPath), std::string(255, 'D'));
  EXPECT_EQ(std::string(m.comspec), std::string(127, 'E'));
  EXPECT_EQ(m.escTimeoutMs, 2000);
  EXPECT_EQ(std::string(m.amiga[0].name), VolumeName(30));
  EXPECT_EQ(std::string(m.amiga[pcside::kAmigaVolumeCount - 1].name), "V15");
}

TEST(MachineIniLimits, TheLowerBoundsReachTheMachine) {
  // The last line has no line end: it counts all the same.
  Powered p = PowerOn("[drive A]\npath = a\nkind = floppy\nlabel = X\nreadonly = no\n"
                      "[bios]\nmemory = 64\nfloppies = 0\nprinters = 0\nmodel = 0\n"
                      "[amiga]\nR = r\n[terminal]\nesc-timeout = 1");
  ASSERT_EQ(p.error, "");
  const pcside::MachineState& m = *p.state;
  EXPECT_EQ(m.drives[0].kind, pcside::DriveKind::Floppy);
  EXPECT_EQ(std::string(m.drives[0].label), "X");
  EXPECT_FALSE(m.drives[0].readOnly);
  EXPECT_EQ(m.memoryKilobytes, 64);
  EXPECT_EQ(m.modelByte, 0);
  // The count in [bios] decides this bit: it stays clear although [drive A] is set up as a floppy.
  EXPECT_EQ(m.equipmentWord & 1, 0) << "no floppy drives";
  EXPECT_EQ((m.equipmentWord >> 14) & 3, 0);
  EXPECT_EQ(m.escTimeoutMs, 1);
  EXPECT_EQ(std::string(m.amiga[0].name), "R");
}

TEST(MachineIniLimits, OneStepPastEveryBoundIsRefused) {
  std::string tooMany = "[amiga]\n";
  for (int i = 0; i <= pcside::kAmigaVolumeCount; ++i) tooMany += "V" + std::to_string(i) + " = v\n";
  // @ and Q are the characters just before A and just after P. The model 100 is hex for 256, one
  // more than a byte holds. The three huge sizes each come to exactly 2^64 bytes, one more than 64
  // bits can count: 17179869184G is 2^34 times 2^30, and 18014398509481984K is 2^54 times 2^10.
  struct Case {
    std::string ini;
    const char* error;
  } cases[] = {
      {"[drive Q]\npath = q\n", "m.ini:1: a drive section needs a letter A to P"},
      {"[drive @]\npath = q\n", "m.ini:1: a drive section needs a letter A to P"},
      {"[drive ]\npath = q\n", "m.ini:1: a drive section needs a letter A to P"},
      {"[drive CD]\npath = q\n", "m.ini:1: a drive section needs a letter A to P"},
      {"[drive C]\npath = c\nlabel = ABCDEFGHIJKL\n", "m.ini:3: a volume label has at most 11 characters"},
      {"[drive C]\npath = c\nreadonly = maybe\n", "m.ini:3: readonly must be yes or no"},
      {"[drive C]\npath = c\nsize = 0\n", "m.ini:3: size must be a number of bytes"},
      {"[drive C]\npath = c\nsize = 0K\n", "m.ini:3: size must be a number of bytes"},
      {"[drive C]\npath = c\nsize = -1\n", "m.ini:3: size must be a number of bytes"},
      {"[drive C]\npath = c\nsize = 18446744073709551616\n", "m.ini:3: size must be a number of bytes"},
      // A size whose bytes a 64-bit count cannot hold would wrap to a tiny drive.
      {"[drive C]\npath = c\nsize = 17179869184G\n", "m.ini:3: size must be a number of bytes"},
      {"[drive C]\npath = c\nsize = 18014398509481984K\n", "m.ini:3: size must be a number of bytes"},
      {"[bios]\nmemory = 63\n", "m.ini:2: memory must be 64 to 640 (K)"},
      {"[bios]\nmemory = 641\n", "m.ini:2: memory must be 64 to 640 (K)"},
      {"[bios]\nfloppies = 5\n", "m.ini:2: floppies must be 0 to 4"},
      {"[bios]\nprinters = 4\n", "m.ini:2: printers must be 0 to 3"},
      {"[bios]\nmodel = 100\n", "m.ini:2: model must be a hex byte"},
      {"[dos]\npath = " + std::string(256, 'D') + "\n", "m.ini:2: path is longer than 255 characters"},
      {"[dos]\ncomspec = " + std::string(128, 'E') + "\n", "m.ini:2: comspec is longer than 127 characters"},
      {"[terminal]\nesc-timeout = 0\n", "m.ini:2: esc-timeout must be 1 to 2000 (ms)"},
      {"[terminal]\nesc-timeout = 2001\n", "m.ini:2: esc-timeout must be 1 to 2000 (ms)"},
      {"[amiga]\n" + VolumeName(31) + " = x\n", "m.ini:2: an Amiga volume name is letters and digits"},
      {tooMany, "m.ini:18: too many Amiga volumes"},
  };
  for (const Case& c : cases) {
    Powered p = PowerOn(c.ini);
    // Only the start of the message is compared, so a message may go on after the expected text.
    // An ini accepted by mistake gives an empty error, which does not match.
    EXPECT_EQ(p.error.substr(0, std::strlen(c.error)), c.error) << c.ini << " gave " << p.error;
  }
}

TEST(MachineIniLimits, SizesCountInBinaryUnits) {
  // K, M and G stand for 2^10, 2^20 and 2^30 bytes, in either case as 1k shows, so 360K is 368640.
  // The ull constants make the shifts 64 bits wide, because 2G does not fit a signed int and 16G
  // does not fit 32 bits.
  struct Case {
    const char* size;
    uint64_t bytes;
  } cases[] = {
      {"1", 1}, {"360K", 360u * 1024}, {"1k", 1024}, {"20M", 20u * 1024 * 1024}, {"2G", 2ull << 30},
      {"16G", 16ull << 30},
  };
  for (const Case& c : cases) {
    Powered p = PowerOn(std::string("[drive C]\npath = c\nsize = ") + c.size + "\n");
    ASSERT_EQ(p.error, "") << c.size;
    // Index 2 is drive C:, the one the ini sets up.
    EXPECT_EQ(p.state->drives[2].sizeBytes, c.bytes) << c.size;
  }
}

}  // namespace
