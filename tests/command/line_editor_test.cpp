// Typing a command line: the DOS editing keys over the last line as template.
#include <gtest/gtest.h>

#include <string>

#include "command/command_fixture.h"
#include "outside/command/line_editor.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"

namespace {

using commandtest::ScreenLine;

// Feeds scripted keystrokes to the command line reader and checks the line it returns, the screen
// rows it leaves and the template string. Type queues the keys and resets the screen before it
// runs the reader as an attached program. The template goes in by reference, so a test sees what
// an entered line does to it.
struct Typed {
  std::optional<std::string> line;
  int exitCode = 0;
};

Typed Type(testsupport::TestMachine& m, const std::string& keys, std::string& lineTemplate) {
  m.keys(keys);
  commandtest::PrepareScreen(0x07);
  Typed t;
  t.exitCode = pcside::runAttached("", [&](const std::string&) { t.line = command::readCommandLine(lineTemplate); });
  return t;
}

TEST(LineEditor, EditingKeysOverTheTemplate) {
  commandtest::CommandMachine m;
  // For "<Right><Right>x<F3>" the template gives "di", x takes the place of "r", and F3 copies
  // from the fourth character on: "dix c:\games". Two Del keys skip "di" instead, so F3 brings
  // only "r c:\games".
  struct Case {
    const char* keys;
    const char* line;
    const char* screen;
  } cases[] = {
      {"abc<Bksp>d<Enter>", "abd", "abd"},
      {"abc<Left><Left>x<Enter>", "ax", "ax"},
      {"<F3><Enter>", "dir c:\\games", "dir c:\\games"},
      {"<F1><F1><F1> a:<Enter>", "dir a:", "dir a:"},
      {"<Right><Right>x<F3><Enter>", "dix c:\\games", "dix c:\\games"},
      {"<Del><Del><F3><Enter>", "r c:\\games", "r c:\\games"},
      {"<F3><Bksp><Bksp><Bksp><Bksp><Bksp><F3><Enter>", "dir c:\\games", "dir c:\\games"},
      {"<Bksp>x<Enter>", "x", "x"},
      {"<Up><F10>ok<Enter>", "ok", "ok"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, because the previous case's entered line has replaced it.
    std::string lineTemplate = "dir c:\\games";
    Typed t = Type(m, c.keys, lineTemplate);
    ASSERT_TRUE(t.line.has_value()) << c.keys;
    EXPECT_EQ(*t.line, c.line) << c.keys;
    EXPECT_EQ(ScreenLine(1), c.screen) << c.keys;
    EXPECT_EQ(lineTemplate, c.line) << "an entered line becomes the template: " << c.keys;
  }
}

TEST(LineEditor, EscStartsOverOnTheNextLineAndCtrlCAbandonsTheLine) {
  commandtest::CommandMachine m;
  std::string lineTemplate = "ver";
  // Esc does not use up the template: F3 still brings the whole "ver" on the new row.
  Typed t = Type(m, "xyz<Esc><F3>!<Enter>", lineTemplate);
  EXPECT_EQ(t.line, "ver!");
  EXPECT_EQ(ScreenLine(1), "xyz\\");
  EXPECT_EQ(ScreenLine(2), "ver!");

  t = Type(m, "dir<Ctrl-C>", lineTemplate);
  EXPECT_FALSE(t.line.has_value());
  EXPECT_EQ(ScreenLine(1), "dir^C");
  EXPECT_EQ(lineTemplate, "ver!") << "an abandoned line leaves the template";
}

TEST(LineEditor, ALineHoldsAtMost127CharactersAndMoreRingTheBell) {
  commandtest::CommandMachine m;
  std::string lineTemplate;
  uint32_t bells = pcside::machine().bellCount;
  Typed t = Type(m, std::string(130, 'a') + "<Enter>", lineTemplate);
  ASSERT_TRUE(t.line.has_value());
  EXPECT_EQ(t.line->size(), 127u);
  // 130 keys less the 127 that fit leave 3 refused, one bell each.
  EXPECT_EQ(pcside::machine().bellCount - bells, 3u);
}

TEST(LineEditor, KeysRunningOutEndTheProgram) {
  commandtest::CommandMachine m;
  std::string lineTemplate;
  EXPECT_EQ(Type(m, "dir", lineTemplate).exitCode, 124);
}

}  // namespace
