// After init, the launcher says how to start the machine in words that can be
// typed as they stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using clitest::launcher;
using clitest::runIsolated;

// The command after "Start it with: " in init's message.
std::string hintOf(const std::string& out) {
  const std::string lead = "Start it with: ";
  size_t at = out.find(lead);
  if (at == std::string::npos) return "";
  std::string hint = out.substr(at + lead.size());
  return hint.substr(0, hint.find('\n'));
}

TEST(InitHint, NamesTheCommandAsItCanBeTyped) {
  clitest::TempFolder temp;
  fs::create_directory(temp.path + "/onpath");
  fs::create_symlink(launcher(), temp.path + "/onpath/pcside");
  fs::create_directory(temp.path + "/other");
  fs::create_symlink("/bin/true", temp.path + "/other/pcside");
  struct Case {
    std::string folder;
    std::string path;  // PATH for init
    std::string launcherWord;
  } cases[] = {
      {"m1", temp.path + "/onpath:/usr/bin:/bin", "pcside"},
      {"m2", "/usr/bin:/bin", launcher()},
      // Another program called pcside comes first on PATH: not ours.
      {"m3", temp.path + "/other:" + temp.path + "/onpath:/bin", launcher()},
      {"with blank's", temp.path + "/onpath:/bin", "pcside"},
  };
  for (const Case& c : cases) {
    auto o = runIsolated(launcher(), {"init", c.folder}, temp.path, {"PATH=" + c.path});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::string hint = hintOf(o.out);
    EXPECT_EQ(hint.substr(0, c.launcherWord.size() + 1), c.launcherWord + " ") << o.out;
    // Typed into a shell as it stands (with a key script added), it runs the machine.
    auto typed = runIsolated("/bin/sh", {"-c", hint + " --keys '<Esc>y'"}, temp.path, {"PATH=" + c.path});
    EXPECT_EQ(typed.exitCode, 0) << hint << ": " << typed.err;
  }
}

}  // namespace
