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

Keys takeAll(KeyDecoder& d) {
  Keys keys;
  while (std::optional<uint16_t> k = d.next()) keys.push_back(*k);
  return keys;
}

// Fed one byte at a time, quicker than the Esc timeout.
Keys fedOneByOne(const std::string& bytes) {
  KeyDecoder d;
  for (size_t i = 0; i < bytes.size(); ++i) d.feed(bytes.substr(i, 1), static_cast<int64_t>(i));
  Keys keys = takeAll(d);
  EXPECT_EQ(d.pendingBytes(), 0u) << bytes;
  return keys;
}

// Fed in two reads, the second one cut at `cut`.
Keys fedCutAt(const std::string& bytes, size_t cut) {
  KeyDecoder d;
  d.feed(bytes.substr(0, cut), 0);
  d.feed(bytes.substr(cut), 5);
  d.expire(10000);
  return takeAll(d);
}

// Each sequence, fed one byte at a time and fed in two parts cut at every
// place, gives its one key and nothing else.
TEST(KeyDecoderBounds, ASequenceCutAtEveryByteGivesItsKey) {
  struct Case {
    std::string bytes;
    uint16_t key;
  };
  const std::string many(40, ';');
  const Case cases[] = {
      {"\x1b[A", 0x4800},       {"\x1b[1;5H", 0x7700},   {"\x1b[15~", 0x3F00},   {"\x1bOP", 0x3B00},
      {"\x1b[[A", 0x3B00},      {"\x1b\x1b[A", 0x9800},  {"\x1b[27;5;9~", 0x9400}, {"\x1b[9;5u", 0x9400},
      {"\x1b[Z", 0x0F00},       {"\x1b[2$", 0x5200},     {"\xe2\x94\x80", 0x00C4}, {"\x1bOM", 0x1C0D},
      {"\x1b" "d", 0x2000},     {"\x1b[1;2P", 0x5400},   {"\x1b[21;5~", 0x6700},
      // Longer than a read may carry whole.
      {"\x1b[" + many + "1;5H", 0x4700}, {"\x1bO" + many + "A", 0x4800},
      {"\x1b[9;" + std::string(200, ';') + "u", 0x0F09}, {"\x1b[1;" + std::string(200, '0') + "5H", 0x7700},
  };
  for (const Case& c : cases) {
    KeyDecoder oneByOne;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      EXPECT_FALSE(oneByOne.hasKey()) << c.bytes << " at " << i;
      oneByOne.feed(c.bytes.substr(i, 1), static_cast<int64_t>(i));
    }
    EXPECT_EQ(takeAll(oneByOne), Keys{c.key}) << c.bytes;
    EXPECT_EQ(oneByOne.pendingBytes(), 0u);
    for (size_t cut = 1; cut < c.bytes.size(); ++cut)
      EXPECT_EQ(fedCutAt(c.bytes, cut), Keys{c.key}) << c.bytes << " cut at " << cut;
  }
}

// A sequence too long to be a key is none, whole or cut anywhere: the part
// that comes after the cut is skipped too, not typed, and what follows it
// is read as usual.
TEST(KeyDecoderBounds, ASequenceTooLongToBeAKeyLetsNoneOfItThroughWhereverItIsCut) {
  const std::string cases[] = {
      "\x1b[" + std::string(300, ';') + "1;5H",
      "\x1b[" + std::string(300, '1') + "~",
      "\x1bO" + std::string(300, ';') + "P",
      "\x1b[1;" + std::string(300, '0') + "5$",
      "\x1b\x1b[" + std::string(300, '2') + "A",
  };
  for (const std::string& c : cases) {
    const std::string bytes = c + "q";
    EXPECT_EQ(decodeKeys(bytes), withQ({})) << c.size();
    EXPECT_EQ(fedOneByOne(bytes), withQ({})) << c.size();
    for (size_t cut = 1; cut < bytes.size(); ++cut) EXPECT_EQ(fedCutAt(bytes, cut), withQ({})) << c.size() << " cut at " << cut;
  }
  // A tail that comes only after the sequence was given up is typing again.
  KeyDecoder d;
  d.feed("\x1b[" + std::string(300, '1'), 0);
  d.feed("q", kStalledSequenceMs + 1);
  EXPECT_EQ(takeAll(d), withQ({}));
}

}  // namespace
}  // namespace pcside::terminal
