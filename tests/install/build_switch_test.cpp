// BUILD_TESTING=OFF configures the programs alone: GoogleTest and Google
// Benchmark are never looked for, no test is built, and nothing the
// programs link comes from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/installed_tree.h"

namespace {

namespace fs = std::filesystem;
using installtest::shell;
using installtest::shellQuoted;

// Configures the source tree afresh in a temporary folder with the tests off, then questions Ninja
// instead of building: its list of targets shows what would be built, its list of commands how two
// programs would be linked. Nothing is compiled, so the test needs only the configure step to
// succeed first.
TEST(BuildSwitch, ProgramsConfigureAndLinkWithoutTheTestLibraries) {
  if (std::string(PCSIDE_GENERATOR) != "Ninja") GTEST_SKIP() << "reads a Ninja build's targets";
  char pattern[] = "/tmp/pcside-programs-only-XXXXXX";
  // mkdtemp writes the real name over the X's, so the pattern is an array and is copied only
  // afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern, out;
  // Finding either library would now be an error.
  ASSERT_EQ(shell(shellQuoted(PCSIDE_CMAKE) + " -S " + shellQuoted(PCSIDE_SOURCE_DIR) + " -B " + shellQuoted(dir) +
                      " -G Ninja -DCMAKE_MAKE_PROGRAM=" + shellQuoted(PCSIDE_MAKE_PROGRAM) +
                      " -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
                      " -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
                  &out),
            0)
      << out;
  std::string targets;
  ASSERT_EQ(shell(shellQuoted(PCSIDE_MAKE_PROGRAM) + " -C " + shellQuoted(dir) + " -t targets all", &targets), 0);
  // The colon ends a target's name in Ninja's list, so a longer name cannot match.
  for (const char* program : {"bin/pcside:", "bin/VARNOKSW:", "bin/QUIRZA:", "bin/MORVA14:", "bin/SKELVOR:",
                              "bin/AREAD:", "bin/COMMAND:"})
    EXPECT_NE(targets.find(program), std::string::npos) << program;
  for (const char* test : {"bin/test_", "bin/scriptprobe:", "bin/benchmarks:", "fuzz_seeds_"})
    EXPECT_EQ(targets.find(test), std::string::npos) << test;
  std::string links;
  shell(shellQuoted(PCSIDE_MAKE_PROGRAM) + " -C " + shellQuoted(dir) + " -t commands bin/pcside bin/VARNOKSW", &links);
  // Makes sure the link commands were really listed; the searches below would pass on empty
  // output.
  EXPECT_NE(links.find("-o bin/VARNOKSW"), std::string::npos) << links;
  for (const char* library : {"gtest", "gmock", "benchmark"}) EXPECT_EQ(links.find(library), std::string::npos) << library;
  fs::remove_all(dir);
}

}  // namespace
