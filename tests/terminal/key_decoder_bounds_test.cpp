// The key decoder at its limits: any number of parameters, any run of
// digits, and every key sequence cut at every byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/terminal/key_decoder.h"

namespace pcside::terminal {
namespace {

using Keys = std::vector<uint16_t>;

// The keys, then the q that follows each case to show nothing leaked.
Keys withQ(Keys k) {
  k.push_back(0x1071);
  return k;
}

TEST(KeyDecoderBounds, ManyParametersAreReadWithoutGoingPastTheFirstFew) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const std::string many(40, ';');
  const Case cases[] = {
      // SS3 takes its modifier from the last parameter, however many come before it.
      {"\x1bO1;;;;;;;;;;;;;;;;1M", {0x1C0D}},
      {"\x1bO1;;;;;;;;;;;;;;;;5P", {0x5E00}},
      // CSI reads the first ones and ignores what follows.
      {"\x1b[1;5;;;;;;;;;;;;;;;;;;;;H", {0x7700}},
      {"\x1b[1;5;1;1;1;1;1;1;1;1;1;1;1;1;1H", {0x7700}},
      {"\x1b[27;5;9;1;1;1;1;1;1;1;1;1;1;1;1;1~", {0x9400}},
      {"\x1b[" + many + "H", {0x4700}},
      {"\x1bO" + many + "A", {0x4800}},
      {"\x1b[" + many + "1;5H", {0x4700}},
      {"\x1b[9;" + many + "u", {0x0F09}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeKeys(c.bytes + "q"), withQ(c.keys)) << c.bytes.size();
}

TEST(KeyDecoderBounds, LongDigitRunsStayNumbersAndUnknownKeysAreDropped) {
  const std::string zeros(60, '0');
  const std::string nines(60, '9');
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"\x1b[1;" + zeros + "5H", {0x7700}},    // leading zeros
      {"\x1b[" + zeros + "3~", {0x5300}},
      {"\x1b[" + nines + "~", {}},             // no such key, however large
      {"\x1b[1;" + nines + "H", {}},           // no such modifier
      {"\x1bO" + nines + "P", {}},
      {"\x1b[" + nines + ";" + nines + ";" + nines + "u", {}},
      {"\x1b[27;" + nines + ";" + nines + "~", {}},
      {"\x1b[" + nines + "u", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeKeys(c.bytes + "q"), withQ(c.keys)) << c.bytes;
}

// Each sequence, fed one byte at a time (quicker than the Esc timeout), and
// fed in two parts cut at every place, gives its one key and nothing else.
TEST(KeyDecoderBounds, ASequenceCutAtEveryByteGivesItsKey) {
  struct Case {
    const char* bytes;
    uint16_t key;
  };
  const Case cases[] = {
      {"\x1b[A", 0x4800},       {"\x1b[1;5H", 0x7700},   {"\x1b[15~", 0x3F00},   {"\x1bOP", 0x3B00},
      {"\x1b[[A", 0x3B00},      {"\x1b\x1b[A", 0x9800},  {"\x1b[27;5;9~", 0x9400}, {"\x1b[9;5u", 0x9400},
      {"\x1b[Z", 0x0F00},       {"\x1b[2$", 0x5200},     {"\xe2\x94\x80", 0x00C4}, {"\x1bOM", 0x1C0D},
      {"\x1b" "d", 0x2000},     {"\x1b[1;2P", 0x5400},   {"\x1b[21;5~", 0x6700},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    KeyDecoder oneByOne;
    for (size_t i = 0; i < bytes.size(); ++i) {
      EXPECT_FALSE(oneByOne.hasKey()) << bytes << " at " << i;
      oneByOne.feed(bytes.substr(i, 1), static_cast<int64_t>(i));
    }
    EXPECT_EQ(oneByOne.next(), std::optional<uint16_t>(c.key)) << bytes;
    EXPECT_FALSE(oneByOne.hasKey());
    EXPECT_EQ(oneByOne.pendingBytes(), 0u);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder d;
      d.feed(bytes.substr(0, cut), 0);
      d.feed(bytes.substr(cut), 5);
      d.expire(10000);
      EXPECT_EQ(d.next(), std::optional<uint16_t>(c.key)) << bytes << " cut at " << cut;
      EXPECT_FALSE(d.hasKey()) << bytes << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace pcside::terminal
