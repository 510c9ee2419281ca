// A program of ours started directly, not by pcside run: on first use it has
// the launcher make the default machine folder, the same as pcside init
// makes, and runs on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using clitest::launcher;
using clitest::runIsolated;

std::set<std::string> filesBelow(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) files.insert(fs::relative(e.path(), folder).string());
  return files;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DirectStart, TheFirstStartMakesTheDefaultMachineAsInitDoesAndRunsOnIt) {
  clitest::TempFolder temp;
  const std::string made = temp.path + "/data/pcside/machine";
  // No terminal and no key script: the program runs until it reads a key.
  auto o = runIsolated(testsupport::binFolder() + "/keyecho", {}, temp.path,
                       {"XDG_DATA_HOME=" + temp.path + "/data", "PCSIDE_MACHINE=", "PCSIDE_TAIL="});
  EXPECT_EQ(o.exitCode, 124) << o.err;
  EXPECT_EQ(o.out, "");  // init's report is not the program's to show
  EXPECT_EQ(o.err, "");
  ASSERT_TRUE(fs::exists(made + "/machine.ini")) << o.err;

  const std::string init = temp.path + "/init";
  ASSERT_EQ(runIsolated(launcher(), {"init", init}).exitCode, 0);
  std::set<std::string> initFiles = filesBelow(init), madeFiles = filesBelow(made);
  for (const std::string& f : initFiles) EXPECT_TRUE(madeFiles.count(f)) << f << " is missing";
  for (const char* f : {"machine.ini", "c/VARNOK/VARNOKSW.CFG", "c/VARNOK/VARNOKSW.EXE", "c/AUTOEXEC.BAT"})
    EXPECT_EQ(readAll(made + "/" + f), readAll(init + "/" + f)) << f;
}

TEST(DirectStart, WithoutTheLauncherBesideTheProgramsNothingIsMade) {
  clitest::TempFolder temp;
  fs::create_directories(temp.path + "/programs");
  auto o = runIsolated(testsupport::binFolder() + "/keyecho", {}, temp.path,
                       {"XDG_DATA_HOME=" + temp.path + "/data", "PCSIDE_MACHINE=", "PCSIDE_TAIL=",
                        "PCSIDE_PROGRAMS=" + temp.path + "/programs"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("the default machine folder " + temp.path + "/data/pcside/machine cannot be made"),
            std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(temp.path + "/data/pcside/machine"));
}

}  // namespace
