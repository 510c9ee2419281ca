// What we write into a floppy image, as the Debian tool unadf reads it:
// every file listed with its name, size and date, and extracted byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "amiga/image_fixture.h"
#include "outside/amiga/adf/image_volume.h"
#include "support/host_files.h"

namespace {


struct Flavour {
  bool ffs;
  bool hd;
};

std::string Pattern(size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

class UnadfReadsWhatWeWrote : public ::testing::TestWithParam<Flavour> {};

TEST_P(UnadfReadsWhatWeWrote, EveryFileByteForByteWithItsNameAndDate) {
  imagetest::TempFolder tmp;
  std::string image = tmp / "disk.adf";
  ASSERT_EQ(amiga::adf::createImageFile(image, GetParam().ffs, GetParam().hd, "Transfer"), "");
  std::shared_ptr<amiga::Volume> v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  size_t block = GetParam().ffs ? 512 : 488;
  struct File {
    amiga::NamePath path;
    std::string hostPath;  // as unadf extracts it (Latin-1 names)
    std::string bytes;
  } files[] = {
      {{"readme.txt"}, "readme.txt", "Read me first.\n"},
      {{"Empty"}, "Empty", ""},
      {{"exact.bin"}, "exact.bin", Pattern(block, 1)},
      {{"one-more.bin"}, "one-more.bin", Pattern(block + 1, 2)},
      // More data blocks than a header names: extension blocks follow.
      {{"big.bin"}, "big.bin", Pattern(100000, 3)},
      {{"Caf\x82"}, "Caf\xe9", "latin-1 name\n"},
      {{"Work", "notes.txt"}, "Work/notes.txt", "Notes.\n"},
      {{"Work", "Deep", "z.h"}, "Work/Deep/z.h", "zzz"},
  };
  ASSERT_EQ(v->makeDirectory({"Work"}), "");
  ASSERT_EQ(v->makeDirectory({"Work", "Deep"}), "");
  std::time_t when = testsupport::localTime(2023, 4, 5, 6, 7, 8);
  for (const File& f : files) ASSERT_EQ(imagetest::Put(*v, f.path, f.bytes, when), "") << f.hostPath;

  // Every header, extension and data block, the bitmap and the boot block
  // sum right.
  std::string disk = testsupport::readHostFile(image);
  auto longAt = [&](size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(disk.data()) + at;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  };
  auto sum = [&](size_t from, size_t length) {
    uint32_t total = 0;
    for (size_t at = from; at < from + length; at += 4) total += longAt(at);
    return total;
  };
  size_t blocks = disk.size() / 512, summed = 0;
  for (size_t n = 2; n < blocks; ++n) {
    uint32_t type = longAt(n * 512);
    if (type == 2 || type == 16 || (type == 8 && !GetParam().ffs)) {
      EXPECT_EQ(sum(n * 512, 512), 0u) << "block " << n;
      ++summed;
    }
  }
  EXPECT_GE(summed, 10u);
  EXPECT_EQ(sum(size_t{blocks / 2 + 1} * 512, 512), 0u) << "the bitmap";
  uint64_t boot = 0;
  for (size_t at = 0; at < 1024; at += 4) boot += longAt(at);
  while (boot >> 32) boot = (boot & 0xFFFFFFFF) + (boot >> 32);
  EXPECT_EQ(boot, 0xFFFFFFFFu) << "the boot block";

  std::string listing;
  ASSERT_EQ(imagetest::Unadf({"-lr", image}, listing), 0) << listing;
  for (const File& f : files) {
    char line[160];
    std::snprintf(line, sizeof line, "%7zu  2023/04/05   6:07:08  %s\n", f.bytes.size(), f.hostPath.c_str());
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  }
  std::string out = tmp / "out";
  std::filesystem::create_directory(out);
  std::string log;
  ASSERT_EQ(imagetest::Unadf({image, "-d", out}, log), 0) << log;
  for (const File& f : files) EXPECT_EQ(testsupport::readHostFile(out + "/" + f.hostPath), f.bytes) << f.hostPath;
  // Block by block the files hold nothing the peer finds wrong. (It warns
  // of any empty file of the original file system, which has no data block
  // to read, so those are left out here.)
  std::vector<std::string> words{image};
  for (const File& f : files)
    if (!f.bytes.empty()) words.push_back(f.hostPath);
  words.insert(words.end(), {"-d", tmp / "again"});
  std::filesystem::create_directory(tmp / "again");
  ASSERT_EQ(imagetest::Unadf(words, log), 0) << log;
  EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Flavours, UnadfReadsWhatWeWrote,
                         ::testing::Values(Flavour{false, false}, Flavour{true, false}, Flavour{false, true},
                                           Flavour{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.ffs ? "Ffs" : "Ofs") + (info.param.hd ? "HighDensity" : "DoubleDensity");
                         });

}  // namespace

namespace {

// A disk in the international mode hashes accented names by their capital
// letter: the peer finds by name what we wrote under such names.
TEST(UnadfReadsWhatWeWroteInternational, AccentedNamesAreFoundByTheirInternationalHash) {
  imagetest::TempFolder tmp;
  std::string image = tmp / "intl.adf";
  ASSERT_EQ(amiga::adf::createImageFile(image, true, false, "Intl"), "");
  std::string bytes = testsupport::readHostFile(image);
  bytes[3] = 3;  // fast file system, international
  imagetest::WriteHostFile(image, bytes);
  std::shared_ptr<amiga::Volume> v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  // Code page 437 0x82 and 0x84 are e acute and a diaeresis (Latin-1 0xE9, 0xE4).
  const std::string names[] = {"caf\x82", "\x84rger", "na\x8bve"};
  for (const std::string& n : names) ASSERT_EQ(imagetest::Put(*v, {n}, "bytes of " + n, 0), "");
  for (const std::string& latin : {std::string("caf\xe9"), std::string("\xe4rger"), std::string("na\xefve")}) {
    std::string out;
    ASSERT_EQ(imagetest::Unadf({"-p", image, latin}, out), 0) << out;
    EXPECT_NE(out.find("bytes of "), std::string::npos) << latin << "\n" << out;
  }
}

}  // namespace
