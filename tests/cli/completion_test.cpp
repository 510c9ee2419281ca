// The bash completion file, loaded into a real bash with bash-completion,
// completes this launcher's commands, options and folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Bash is asked for completions without a Tab press: a script sets the COMP variables by hand,
// calls the completion function and prints COMPREPLY as one sorted line. The test compares that
// line exactly for a table of typed beginnings, and stops at once if the framework at this path is
// absent.
const char* const kFramework = "/usr/share/bash-completion/bash_completion";

// What bash offers for a command line whose last word is being typed.
std::string completions(const std::string& line, const std::string& folder) {
  // Reading into an array drops a trailing blank, so an empty word is added for it: "pcside "
  // becomes two words and COMP_CWORD is 1. Sorting in the C locale puts --help before -h.
  std::string script = std::string(". ") + kFramework + "\n. '" + PCSIDE_SOURCE_DIR +
                       "/data/bash-completion/pcside'\n"
                       "COMP_LINE=\"$1\"; COMP_POINT=${#COMP_LINE}\n"
                       "read -ra COMP_WORDS <<< \"$COMP_LINE\"\n"
                       "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                       "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                       "_pcside\n"
                       "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | tr '\\n' ' '\n";
  // The word bash becomes $0 and the line $1, so the typed text needs no quoting.
  auto o = clitest::runIsolated("/bin/bash", {"-c", script, "bash", line}, folder);
  return o.exitCode == 0 ? o.out : "exit " + std::to_string(o.exitCode) + ": " + o.err;
}

TEST(Completion, OffersTheLaunchersCommandsOptionsAndFolders) {
  ASSERT_TRUE(fs::exists(kFramework)) << "bash-completion is not installed";
  clitest::TempFolder temp;
  fs::create_directory(temp.path + "/machines");
  std::ofstream(temp.path + "/keys.txt") << "q";
  const std::string pcside = clitest::launcher();
  struct Case {
    std::string typed;
    // Every offered word is followed by a space, the last one too, because tr turns each line end
    // into one.
    std::string offered;
  } cases[] = {
      {pcside + " ", "--help --version amiga-image amiga-list help image init print run screen "},
      {pcside + " r", "run "},
      {pcside + " help s", "screen "},
      {pcside + " run --k", "--keys --keys-file "},
      {pcside + " run -", "--cd --dump --help --keys --keys-file --machine -h -m "},
      {pcside + " screen --", "--help --machine "},
      {pcside + " print --p", "--page --pdf --png "},
      {pcside + " run -m ma", "machines "},
      {pcside + " run --machine ", "machines "},
      {pcside + " run --keys-file k", "keys.txt "},
      {pcside + " init m", "machines "},
  };
  for (const Case& c : cases) EXPECT_EQ(completions(c.typed, temp.path), c.offered) << c.typed;
}

}  // namespace
