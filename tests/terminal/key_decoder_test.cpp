// The key decoder from byte strings: what each terminal family sends, the
// lone Esc, Alt, split reads and sequences nobody asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/terminal/bios_keys.h"
#include "pcside/terminal/key_decoder.h"
#include "pcside/terminal/traits.h"

namespace pcside::terminal {
namespace {

// Byte strings go into the key decoder and the 16-bit codes that come out are compared. The high
// byte is the PC scan code and the low byte the character: a is 0x1E61, Up, which has no
// character, is 0x4800. Family tables go through expectFamily; the other tests call decodeKeys on
// whole input or drive a KeyDecoder with feed, expire and next. These take the time in
// milliseconds as plain numbers, so nothing here sleeps.
struct Case {
  const char* bytes;
  uint16_t key;
};

std::string printable(const std::string& s) {
  std::string out;
  // Unsigned matters where char is signed: 0xE2 would be negative there, count as below 0x20 and
  // index the digits with a negative number.
  for (unsigned char c : s) {
    if (c == 0x1B) out += "ESC";
    else if (c < 0x20 || c >= 0x7F) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

// Decodes each case by itself, then all of them as one string. An entry has to be complete on its
// own: a lone Esc would join the entry after it, so Esc and then a would give Alt+A, 0x1E00.
void expectFamily(Family family, const std::vector<Case>& cases) {
  DecoderOptions options;
  options.family = family;
  std::string all;
  std::vector<uint16_t> expected;
  for (const Case& c : cases) {
    std::vector<uint16_t> keys = decodeKeys(c.bytes, options);
    EXPECT_EQ(keys, std::vector<uint16_t>{c.key}) << printable(c.bytes);
    all += c.bytes;
    expected.push_back(c.key);
  }
  // Back to back in one read, as a fast typist or a paste gives them.
  EXPECT_EQ(decodeKeys(all, options), expected);
}

// Keys every family sends alike.
const std::vector<Case> kCommon = {
    {"\r", 0x1C0D},      {"\t", 0x0F09},      {"\x7f", 0x0E08},     {"\b", 0x0E08},
    {"\x1b[Z", 0x0F00},  {"\x1b[A", 0x4800},  {"\x1b[B", 0x5000},   {"\x1b[C", 0x4D00},
    {"\x1b[D", 0x4B00},  {"\x1b[2~", 0x5200}, {"\x1b[3~", 0x5300},   {"\x1b[5~", 0x4900},
    {"\x1b[6~", 0x5100}, {"\x1b[17~", 0x4000}, {"\x1b[18~", 0x4100}, {"\x1b[19~", 0x4200},
    {"\x1b[20~", 0x4300}, {"\x1b[21~", 0x4400}, {"\x1b" "d", 0x2000}, {"\x1b" "D", 0x2000},
    {"\x1b" "a", 0x1E00}, {"\x1b" "h", 0x2300}, {"\x1b" "x", 0x2D00}, {"\x01", 0x1E01},
    {"\x03", 0x2E03},    {"\x11", 0x1011},    {"\x1a", 0x2C1A},     {"a", 0x1E61},
    {"A", 0x1E41},       {"z", 0x2C7A},       {"1", 0x0231},        {"0", 0x0B30},
    {" ", 0x3920},       {"\x1b" "1", 0x7800}, {"\x1b" "0", 0x8100}, {"\x1b\x7f", 0x0E00},
    {"\x1b\r", 0x1C00},
};

// The second parameter holds the modifiers plus one: in ESC [ 1;5 H, 5 - 1 = 4 is Ctrl, which
// makes Home 0x7700. In the form ending in u the first parameter is the character: 104 is h, and
// with Ctrl it gives 0x2308.
TEST(KeyDecoderFamilies, Xterm) {
  expectFamily(Family::Xterm, kCommon);
  expectFamily(Family::Xterm, {
      {"\x1bOP", 0x3B00},      {"\x1bOQ", 0x3C00},      {"\x1bOR", 0x3D00},     {"\x1bOS", 0x3E00},
      {"\x1b[15~", 0x3F00},    {"\x1bOA", 0x4800},      {"\x1bOD", 0x4B00},     {"\x1b[H", 0x4700},
      {"\x1b[F", 0x4F00},      {"\x1bOH", 0x4700},      {"\x1bOF", 0x4F00},     {"\x1b[1;5H", 0x7700},
      {"\x1b[1;5F", 0x7500},   {"\x1b[1;2P", 0x5400},   {"\x1b[1;5P", 0x5E00},  {"\x1b[1;3P", 0x6800},
      {"\x1b[15;2~", 0x5800},  {"\x1b[21;5~", 0x6700},  {"\x1b[21;3~", 0x7100}, {"\x1b[1;5D", 0x7300},
      {"\x1b[1;5C", 0x7400},   {"\x1b[5;5~", 0x8400},   {"\x1b[6;5~", 0x7600},  {"\x1b[1;2A", 0x4800},
      {"\x1b[1;3A", 0x9800},   {"\x1b[1;9H", 0x9700},   {"\x1b[23~", 0x8500},   {"\x1b[24~", 0x8600},
      {"\x1b[27;5;9~", 0x9400}, {"\x1b[9;5u", 0x9400},  {"\x1b[104;5u", 0x2308}, {"\x1b[13;2u", 0x1C0D},
      {"\x1bOM", 0x1C0D},      {"\x1bOk", 0x0D2B},
  });
}

TEST(KeyDecoderFamilies, TmuxAndScreen) {
  expectFamily(Family::Tmux, kCommon);
  expectFamily(Family::Tmux, {
      {"\x1bOP", 0x3B00},     {"\x1bOS", 0x3E00},     {"\x1b[15~", 0x3F00},   {"\x1b[1~", 0x4700},
      {"\x1b[4~", 0x4F00},    {"\x1b[1;5H", 0x7700},  {"\x1b[1;5F", 0x7500},  {"\x1b[1;2P", 0x5400},
      {"\x1b[3;5~", 0x9300},  {"\x1b[23~", 0x8500},   {"\x1b[24~", 0x8600},   {"\x1b[1;5A", 0x8D00},
  });
}

// The final byte carries the modifier here: ESC [ 7 ~ is Home, ESC [ 7 ^ is Ctrl+Home. ESC [ 23 ~
// is Shift+F1, 0x5400, while the xterm and tmux tables read the same bytes as F11, 0x8500, so the
// result depends on the family set in the options.
TEST(KeyDecoderFamilies, Rxvt) {
  expectFamily(Family::Rxvt, kCommon);
  expectFamily(Family::Rxvt, {
      {"\x1b[11~", 0x3B00}, {"\x1b[12~", 0x3C00},  {"\x1b[13~", 0x3D00},  {"\x1b[14~", 0x3E00},
      {"\x1b[15~", 0x3F00}, {"\x1b[7~", 0x4700},   {"\x1b[8~", 0x4F00},   {"\x1b[7^", 0x7700},
      {"\x1b[8^", 0x7500},  {"\x1b[23~", 0x5400},  {"\x1b[24~", 0x5500},  {"\x1b[25~", 0x5600},
      {"\x1b[34~", 0x5D00}, {"\x1b[11^", 0x5E00},  {"\x1b[21^", 0x6700},  {"\x1b[a", 0x4800},
      {"\x1bOd", 0x7300},   {"\x1bOc", 0x7400},    {"\x1b[2$", 0x5200},   {"\x1b\x1b[A", 0x9800},
      {"\x1b\x1b[11~", 0x6800}, {"\x1b[5^", 0x8400}, {"\x1b[6^", 0x7600},
  });
}

// F1 to F5 are ESC [ [ A to E. The second bracket is itself a valid CSI final byte, so ending
// there would leave the letter to be typed.
TEST(KeyDecoderFamilies, LinuxConsole) {
  expectFamily(Family::Linux, kCommon);
  expectFamily(Family::Linux, {
      {"\x1b[[A", 0x3B00}, {"\x1b[[B", 0x3C00}, {"\x1b[[C", 0x3D00}, {"\x1b[[D", 0x3E00},
      {"\x1b[[E", 0x3F00}, {"\x1b[1~", 0x4700}, {"\x1b[4~", 0x4F00}, {"\x1b[23~", 0x5400},
      {"\x1b[25~", 0x5600}, {"\x1b[34~", 0x5D00},
  });
}

TEST(KeyDecoderTerminfo, UnusualTerminalGetsItsKeysFromTerminfo) {
  // A vt52 sends ESC A for Up and ESC P for F1, which would otherwise read as Alt+A and Alt+P.
  TerminalTraits t = traitsFor("vt52", true, -1);
  ASSERT_EQ(t.family, Family::Other);
  // The literal is in two parts because a hex escape takes in every hex digit after it, and A is
  // one.
  EXPECT_EQ(decodeKeys("\x1b" "A", t.keys), (std::vector<uint16_t>{0x4800}));
  EXPECT_EQ(decodeKeys("\x1bP\x1bQ", t.keys), (std::vector<uint16_t>{0x3B00, 0x3C00}));
  // What terminfo does not claim still works through the general parser.
  EXPECT_EQ(decodeKeys("\x1b[3~x", t.keys), (std::vector<uint16_t>{0x5300, 0x2D78}));
  // The built-in families do not depend on terminfo.
  EXPECT_TRUE(traitsFor("xterm-256color", true, -1).keys.extra.empty());
}

TEST(KeyDecoderTerminfo, ExtraSequencesWinAndWaitForTheirLastByte) {
  DecoderOptions o;
  o.extra = {{"\x1b[Q1", 0x4400}};
  KeyDecoder d(o);
  d.feed("\x1b[Q", 0);
  // Q is a valid final byte, so the general parser could end here and the 1 would be typed as
  // 0x0231. The longer extra entry keeps the three bytes waiting.
  EXPECT_FALSE(d.hasKey());
  d.feed("1", 1);
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x4400));
}

TEST(KeyDecoderEsc, LoneEscIsAKeyOnlyAfterTheTimeout) {
  KeyDecoder d;  // 50 ms
  d.feed("\x1b", 1000);
  EXPECT_FALSE(d.hasKey());
  // The deadline is the arrival time plus the timeout, 1000 + 50, and it is inclusive: nothing
  // comes out at 1049, the key does at 1050.
  EXPECT_EQ(d.deadline(), std::optional<int64_t>(1050));
  d.expire(1049);
  EXPECT_FALSE(d.hasKey());
  d.expire(1050);
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x011B));
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoderEsc, TimeoutCanBeChanged) {
  DecoderOptions o;
  o.escTimeoutMs = 80;
  KeyDecoder d(o);
  d.feed("\x1b", 0);
  // 79 ms is past the default of 50, so an ignored option would show up here as a lone Esc.
  d.expire(79);
  EXPECT_FALSE(d.hasKey());
  d.feed("x", 79);  // still inside the window: Alt+X
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x2D00));
}

TEST(KeyDecoderEsc, EscThenLetterIsAltWithinTheTimeoutAndTwoKeysAfterIt) {
  KeyDecoder d;
  d.feed("\x1b", 0);
  d.feed("d", 5);
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x2000));
  EXPECT_FALSE(d.hasKey());

  // This Esc falls due at 100 + 50 = 150 and nothing calls expire, so the feed at 160 has to
  // settle it before pairing the new byte with it.
  d.feed("\x1b", 100);
  d.feed("d", 160);  // the Esc had stood alone for 60 ms
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x011B));
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x2064));
}

TEST(KeyDecoderEsc, TwoEscapesAreTwoKeysAndEscBracketAloneIsAltBracket) {
  EXPECT_EQ(decodeKeys("\x1b\x1b"), (std::vector<uint16_t>{0x011B, 0x011B}));
  // The letter pairs with the nearer Esc and the first stands alone. With [A in place of d both
  // belong to one key, Alt+Up, so two escapes stay undecided until more bytes come or time runs
  // out.
  EXPECT_EQ(decodeKeys("\x1b\x1b" "d"), (std::vector<uint16_t>{0x011B, 0x2000}));
  EXPECT_EQ(decodeKeys("\x1b["), (std::vector<uint16_t>{0x1A00}));
  EXPECT_EQ(decodeKeys("\x1bO"), (std::vector<uint16_t>{0x1800}));
}

TEST(KeyDecoderSplit, SequencesSplitAcrossReads) {
  struct Split {
    const char* first;
    const char* second;
    uint16_t key;
  };
  const Split splits[] = {
      {"\x1b", "[A", 0x4800},     {"\x1b[", "A", 0x4800},      {"\x1b[1", "5~", 0x3F00},
      {"\x1b[1;", "5H", 0x7700},  {"\x1bO", "P", 0x3B00},      {"\x1b[[", "A", 0x3B00},
      {"\xe2\x94", "\x80", 0x00C4}, {"\x1b\x1b", "[A", 0x9800},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    d.feed(s.first, 0);
    EXPECT_FALSE(d.hasKey()) << printable(s.first);
    d.feed(s.second, 10);
    EXPECT_EQ(d.next(), std::optional<uint16_t>(s.key)) << printable(s.first) << " + " << printable(s.second);
    EXPECT_FALSE(d.hasKey());
  }
}

TEST(KeyDecoderSplit, AStalledSequenceIsDroppedWithoutLeaking) {
  KeyDecoder d;
  d.feed("\x1b[1;5", 0);
  d.expire(100);  // longer than the Esc timeout: a slow line, keep waiting
  EXPECT_FALSE(d.hasKey());
  // Time counts from the feed at 0, so the sequence is given up exactly now. Unlike a lone Esc, it
  // yields no key.
  d.expire(kStalledSequenceMs);
  EXPECT_FALSE(d.hasKey());
  EXPECT_FALSE(d.deadline().has_value());
  // If the old bytes were still held, q would be taken as their final byte instead of being typed.
  d.feed("q", kStalledSequenceMs + 1);
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x1071));
}

TEST(KeyDecoderUnknown, UnknownSequencesAreDroppedWhole) {
  const char* unknown[] = {
      "\x1b[99~",         // no such key
      "\x1b[?1;2c",       // a device-attributes reply
      "\x1b[<0;5;5M",     // a mouse report
      "\x1b[200~",        // bracketed paste marks
      "\x1b[12;34;56z",   // unknown final
      "\x1b[1 q",         // intermediate bytes
      "\x1bOz",           // unknown SS3
      "\x1b[[Z",          // not a Linux console F-key
      "\x1b[I",           // focus in
      "\xe2\x82\xac",     // the euro sign has no code page 437 code
      "\xff",             // not UTF-8
      "\x1b\x05",         // Ctrl+Alt+E
  };
  for (const char* u : unknown) {
    // The a and b show where the sequence was taken to end: one byte too few would type its tail,
    // one too many would swallow the b.
    std::string bytes = std::string("a") + u + "b";
    EXPECT_EQ(decodeKeys(bytes), (std::vector<uint16_t>{0x1E61, 0x3062})) << printable(u);
  }
}

TEST(KeyDecoderUnknown, ABrokenSequenceGivesWayToTheNextOne) {
  // An Esc inside an unfinished sequence starts a new one, so only Up remains. The Enter below
  // also ends the sequence and is still read as a key.
  EXPECT_EQ(decodeKeys("\x1b[1\x1b[A"), (std::vector<uint16_t>{0x4800}));
  EXPECT_EQ(decodeKeys("\x1b[2\r"), (std::vector<uint16_t>{0x1C0D}));
}

TEST(KeyDecoderText, Utf8InputMapsBackToCodePage437) {
  // These characters get scan code 0 and their code page 437 code: C3 A9 is U+00E9, which is 0x82
  // there. The zero keeps the smiley, 0x0001, apart from Ctrl+A, 0x1E01.
  EXPECT_EQ(decodeKeys("\xc3\xa9"), (std::vector<uint16_t>{0x0082}));      // é
  EXPECT_EQ(decodeKeys("\xe2\x94\x80"), (std::vector<uint16_t>{0x00C4}));  // ─
  EXPECT_EQ(decodeKeys("\xe2\x98\xba"), (std::vector<uint16_t>{0x0001}));  // ☺
  EXPECT_EQ(decodeKeys("\xc3\x9f\xc2\xb0"), (std::vector<uint16_t>{0x00E1, 0x00F8}));  // ß °
  // Outside a UTF-8 locale a byte is Latin-1.
  DecoderOptions latin1;
  latin1.utf8 = false;
  EXPECT_EQ(decodeKeys("\xe9\xb0", latin1), (std::vector<uint16_t>{0x0082, 0x00F8}));
}

// The parameter is one more than a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. So 8 stands for 7
// = 1 + 2 + 4, and 9 for Meta alone.
TEST(KeyDecoderText, ModifierParameter) {
  Modifiers none = modifiersFromParameter(1);
  EXPECT_FALSE(none.shift || none.alt || none.ctrl);
  Modifiers all = modifiersFromParameter(8);
  EXPECT_TRUE(all.shift && all.alt && all.ctrl);
  EXPECT_TRUE(modifiersFromParameter(9).alt);  // Meta counts as Alt
  EXPECT_EQ(decodeKeys("\x1b[1;6H"), (std::vector<uint16_t>{0x7700}));  // Ctrl+Shift+Home is Ctrl+Home
  EXPECT_TRUE(decodeKeys("\x1b[1;7H").empty());                          // Ctrl+Alt+Home: nothing on a PC
}

}  // namespace
}  // namespace pcside::terminal
