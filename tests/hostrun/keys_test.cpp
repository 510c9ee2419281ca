// Keys of a key script reach a host program as an xterm sends them.
#include <gtest/gtest.h>

#include <string>

#include "hostrun/demo_fixture.h"

namespace {

using hostruntest::DemoMachine;

// The program prints "ready" on row 1 and then one row of hex bytes for each key it reads, so the
// row tells which key a mismatch belongs to. The closing q ends the program and is itself shown,
// as 71.
TEST(HostKeys, ScriptKeysArriveAsXtermSequences) {
  DemoMachine m;
  m.linkHostProgram("KEYS.EXE", "hostkeys");
  struct Key {
    const char* script;
    const char* bytes;
  } keys[] = {
      {"a", "61"},           {"<Up>", "1B 5B 41"},       {"<Left>", "1B 5B 44"},
      {"<Home>", "1B 5B 48"}, {"<PgDn>", "1B 5B 36 7E"},  {"<Del>", "1B 5B 33 7E"},
      {"<F1>", "1B 4F 50"},  {"<F5>", "1B 5B 31 35 7E"}, {"<F10>", "1B 5B 32 31 7E"},
      {"<Enter>", "0D"},     {"<Bksp>", "7F"},            {"<Tab>", "09"},
      {"<ShiftTab>", "1B 5B 5A"}, {"<Esc>", "1B"},        {"<Ctrl-C>", "03"},
      {"<Ctrl-M>", "0D"},    {"<Alt-X>", "1B 78"},        {"<CtrlHome>", "1B 5B 31 3B 35 48"},
      {"<CtrlEnd>", "1B 5B 31 3B 35 46"},
  };
  std::string script;
  for (const Key& k : keys) script += k.script;
  auto r = m.run("C:\\KEYS.EXE", script + "q", {}, "C:\\");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.screen.valid);
  EXPECT_EQ(r.screen.text(1, 1, 5), "ready");
  // The 19 keys fill rows 2 to 20, which leaves row 21 for the q.
  int row = 2;
  for (const Key& k : keys) {
    std::string bytes = k.bytes;
    // One character more than the expected bytes is compared, so a longer sequence fails: for
    // <Esc> the screen must show "1B " and not the start of "1B 5B".
    EXPECT_EQ(r.screen.text(1, row, static_cast<int>(bytes.size()) + 1), bytes + " ") << k.script;
    ++row;
  }
  EXPECT_EQ(r.screen.text(1, row, 3), "71 ");
}

TEST(HostKeys, ALineTypedInTheNormalModeIsEchoedAndRead) {
  DemoMachine m;
  m.linkHostProgram("KEYS.EXE", "hostkeys");
  auto r = m.run("C:\\KEYS.EXE", "hello<Enter>", {}, "C:\\", "line");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.screen.text(1, 1, 6), "hello ");  // the terminal's own echo
  EXPECT_EQ(r.screen.text(1, 2, 8), "[hello] ");
}

TEST(HostKeys, AProgramStillWaitingWhenTheScriptEndsIsEndedWith124) {
  DemoMachine m;
  m.linkHostProgram("KEYS.EXE", "hostkeys");
  // Without a q in the script the program keeps reading after b; both keys must still have reached
  // the screen by then.
  auto r = m.run("C:\\KEYS.EXE", "ab", {}, "C:\\");
  EXPECT_EQ(r.exitCode, 124) << r.output;
  EXPECT_EQ(r.screen.text(1, 2, 3), "61 ");
  EXPECT_EQ(r.screen.text(1, 3, 3), "62 ");
}

}  // namespace
