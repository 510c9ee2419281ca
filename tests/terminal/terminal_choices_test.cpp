// What the presenter chooses from its surroundings: the lone-Esc timeout
// (locally, over ssh, set by the machine or the environment), the keys
// terminfo adds to a known terminal, and terminals it cannot draw on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/terminal/esc_timeout.h"
#include "pcside/terminal/key_decoder.h"
#include "pcside/terminal/traits.h"

namespace pcside::terminal {
namespace {

TEST(EscTimeout, LocalAndRemoteDefaultsAndTheirOverrides) {
  struct Case {
    int machineSetting;
    const char* variable;
    bool remote;
    int expected;
  };
  const Case cases[] = {
      {0, nullptr, false, 50},  {0, nullptr, true, 150},  {0, "80", false, 80},   {0, "80", true, 80},
      {30, "80", true, 30},     {200, nullptr, false, 200}, {0, "", true, 150},   {0, "fast", false, 50},
      {0, "0", false, 50},      {0, "-5", true, 150},     {0, "20000", false, 50}, {0, "12ms", false, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseEscTimeout(c.machineSetting, c.variable, c.remote), c.expected)
        << c.machineSetting << " " << (c.variable ? c.variable : "(unset)") << " " << c.remote;
}

TEST(EscTimeout, ArrowKeysOverASlowLinkStayOneKeyAtTheRemoteTimeout) {
  // The Esc of Down, then its "[B" 100 ms later.
  DecoderOptions options;
  options.escTimeoutMs = chooseEscTimeout(0, nullptr, true);
  KeyDecoder d(options);
  d.feed("\x1b", 0);
  d.expire(100);
  EXPECT_FALSE(d.hasKey());
  d.feed("[B", 100);
  EXPECT_EQ(d.next(), std::optional<uint16_t>(0x5000));
  EXPECT_FALSE(d.hasKey());
  // Locally the same pause 50 ms apart is still Down.
  DecoderOptions local;
  local.escTimeoutMs = chooseEscTimeout(0, nullptr, false);
  KeyDecoder l(local);
  l.feed("\x1b", 0);
  l.expire(49);
  l.feed("[B", 49);
  EXPECT_EQ(l.next(), std::optional<uint16_t>(0x5000));
}

TEST(TerminalTraits, TheLinuxConsoleTakesShiftTabFromTerminfoAndKeepsItsOwnFunctionKeys) {
  TerminalTraits t = traitsFor("linux", true, -1);
  ASSERT_TRUE(t.drawsScreen);
  struct Case {
    const char* bytes;
    uint16_t key;
  };
  const Case cases[] = {
      {"\x1b\t", 0x0F00},    // kcbt: Shift+Tab, not Alt+Tab
      {"\x1b[23~", 0x5400},  // Shift+F1 as the console sends it
      {"\x1b[[A", 0x3B00},   {"\x1b[1~", 0x4700}, {"\x1b[4~", 0x4F00}, {"\x1b" "d", 0x2000},
      {"\x1b[A", 0x4800},    {"\x1b[Z", 0x0F00},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decodeKeys(c.bytes, t.keys), std::vector<uint16_t>{c.key}) << c.bytes + 1;
}

TEST(TerminalTraits, TerminfoAddsOnlyWhatTheBuiltInTableReadsOtherwise) {
  DecoderOptions builtIn;
  builtIn.family = Family::Xterm;
  const std::vector<KeySequence> terminfo = {
      {"\x1b[Z", 0x0F00},      // the same: stays built in
      {"\x1b\t", 0x0F00},      // Alt+Tab built in: terminfo means Shift+Tab
      {"\x1b[23~", 0x8500},    // one key either way: the built-in reading stays
      {"\x1b[99~", 0x4700},    // nothing built in
      {"\x1bOx\x1bOy", 0x4F00},  // two keys built in
  };
  std::vector<KeySequence> extra = keysBeyondBuiltIn(terminfo, builtIn);
  std::vector<std::string> added;
  for (const KeySequence& k : extra) added.push_back(k.bytes);
  EXPECT_EQ(added, (std::vector<std::string>{"\x1b\t", "\x1b[99~", "\x1bOx\x1bOy"}));
}

TEST(TerminalTraits, ATerminalThatCannotPlaceItsCursorIsNotDrawnOn) {
  EXPECT_FALSE(traitsFor("dumb", true, -1).drawsScreen);
  for (const char* term : {"xterm", "xterm-256color", "screen", "tmux-256color", "linux", "rxvt", "vt100", "no-such-terminal"})
    EXPECT_TRUE(traitsFor(term, true, -1).drawsScreen) << term;
}

}  // namespace
}  // namespace pcside::terminal
