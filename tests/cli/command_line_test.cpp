// The launcher's command line: option forms, help, version, misuse, exit
// codes and which stream each text goes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using clitest::launcher;
using clitest::runIsolated;

// Each test runs the launcher through runIsolated and judges it from outside, by its exit code,
// its two captured texts and the files it leaves. Help and misuse are tables of Case rows passed
// to check, which wants the text on the stream a row names and nothing on the other. Tests that
// need a screen dump, a tail file or a made folder call runIsolated themselves. The fixture first
// makes a machine with two small programs linked into its drive C.
enum class Stream { Out, Err };

// The tables fill these fields by position, so changing their order means changing the rows too.
struct Case {
  // The words after the launcher's own name; an empty list is the bare command.
  std::vector<std::string> args;
  int exitCode;
  Stream stream;     // where the text goes; the other stream stays empty
  std::string text;  // a piece of that text
};

class CommandLine : public ::testing::Test {
 protected:
  // The machine has to be made first, because the links go into its c folder. If init fails, the
  // fatal assertion ends SetUp and gtest skips the test body.
  void SetUp() override {
    machine_ = temp_.path + "/m";
    ASSERT_EQ(runIsolated(launcher(), {"init", machine_}).exitCode, 0);
    fs::create_symlink(testsupport::binFolder() + "/tailrecord", machine_ + "/c/TAIL.EXE");
    fs::create_symlink(testsupport::binFolder() + "/scriptprobe", machine_ + "/c/PROBE.EXE");
  }
  // Runs a case in the temporary folder and checks code and streams.
  void check(const Case& c) {
    auto o = runIsolated(launcher(), c.args, temp_.path);
    std::string shown;
    // Brackets keep word limits visible in a failure: run and -m show as " [run] [-m]".
    for (const std::string& a : c.args) shown += " [" + a + "]";
    EXPECT_EQ(o.exitCode, c.exitCode) << shown << "\nout: " << o.out << "\nerr: " << o.err;
    const std::string& where = c.stream == Stream::Out ? o.out : o.err;
    const std::string& other = c.stream == Stream::Out ? o.err : o.out;
    // These are EXPECTs, so one bad row does not hide the results of the rows after it.
    EXPECT_NE(where.find(c.text), std::string::npos) << shown << " wrote: " << where;
    EXPECT_EQ(other, "") << shown;
  }
  clitest::TempFolder temp_;
  // Lies inside temp_ and is set only in SetUp, so a table that uses it must be built in a test
  // body.
  std::string machine_;
};

TEST_F(CommandLine, HelpAndVersionGoToStdoutAndSucceed) {
  const Case cases[] = {
      {{"--help"}, 0, Stream::Out, "usage: pcside COMMAND"},
      {{"-h"}, 0, Stream::Out, "usage: pcside COMMAND"},
      {{"help"}, 0, Stream::Out, "amiga-list"},
      {{"help", "run"}, 0, Stream::Out, "usage: pcside run [-m DIR]"},
      {{"run", "--help"}, 0, Stream::Out, "--keys-file FILE"},
      {{"run", "-m", machine_, "-h"}, 0, Stream::Out, "usage: pcside run"},
      {{"init", "--help"}, 0, Stream::Out, "usage: pcside init DIR"},
      {{"screen", "--help"}, 0, Stream::Out, "usage: pcside screen [-m DIR]"},
      {{"help", "amiga-list"}, 0, Stream::Out, "VOLUME:DIR"},
      {{"--version"}, 0, Stream::Out, std::string("pcside ") + PCSIDE_VERSION + "\n"},
  };
  for (const Case& c : cases) check(c);
  // Asking init for help makes no folder of that name.
  EXPECT_FALSE(fs::exists(temp_.path + "/--help"));
}

TEST_F(CommandLine, MisuseGivesAShortUsageOnStderrAndExitTwo) {
  // Some rows fix finer rules. A word that begins with a dash is not taken as a value, so -m
  // followed by --keys lacks one. An earlier good --cd=x does not excuse a later bare --cd. Texts
  // with a line break inside also require the usage to follow directly after the message.
  const Case cases[] = {
      {{}, 2, Stream::Err, "usage: pcside COMMAND"},
      {{"frobnicate"}, 2, Stream::Err, "unknown command 'frobnicate'"},
      {{"--frob"}, 2, Stream::Err, "unknown option '--frob'"},
      {{"help", "nosuch"}, 2, Stream::Err, "unknown command 'nosuch'"},
      {{"run", "--frob"}, 2, Stream::Err, "pcside run: unknown option '--frob'\nusage: pcside run"},
      {{"run", "-x"}, 2, Stream::Err, "unknown option '-x'"},
      {{"run", "-m"}, 2, Stream::Err, "option -m needs a value"},
      {{"run", "--dump"}, 2, Stream::Err, "option --dump needs a value"},
      {{"run", "--keys="}, 2, Stream::Err, "option --keys needs a value"},
      {{"run", "-m", "--keys", "q"}, 2, Stream::Err, "option -m needs a value"},
      {{"run", "--keys", "q", "--keys-file", "f"}, 2, Stream::Err, "not both"},
      {{"run", "--keys-file", "/nonexistent/keys"}, 2, Stream::Err, "/nonexistent/keys"},
      {{"init"}, 2, Stream::Err, "pcside init: too few arguments\nusage: pcside init DIR"},
      {{"init", "a", "b"}, 2, Stream::Err, "unexpected argument 'b'"},
      {{"init", "--bogus"}, 2, Stream::Err, "unknown option '--bogus'"},
      {{"init", "-m", "x"}, 2, Stream::Err, "unknown option '-m'"},
      {{"screen", "extra"}, 2, Stream::Err, "unexpected argument 'extra'"},
      {{"amiga-list"}, 2, Stream::Err, "usage: pcside amiga-list"},
      {{"screen", "--machine"}, 2, Stream::Err, "needs a value"},
      {{"run", "--cd=x", "--cd"}, 2, Stream::Err, "option --cd needs a value"},
      {{"help", "run", "init"}, 2, Stream::Err, "one command name"},
      {{"run", "--help=yes"}, 2, Stream::Err, "option --help takes no value"},
      {{"init", "--keys=q", "m"}, 2, Stream::Err, "unknown option '--keys'"},
  };
  // The row with init a b must be refused before any folder is made, which is why a is among the
  // names looked for afterwards.
  for (const Case& c : cases) check(c);
  // Nothing that looked like an option became a folder.
  for (const char* name : {"--bogus", "-m", "--keys", "a"}) EXPECT_FALSE(fs::exists(temp_.path + "/" + name)) << name;
}

TEST_F(CommandLine, EveryFormOfAnOptionReachesTheRun) {
  std::string dump = temp_.path + "/d.txt";
  // The same run is spelled with separate, joined and equals-sign values and in different orders;
  // the last form puts -- right before the program.
  const std::vector<std::vector<std::string>> forms = {
      {"-m", machine_, "--keys", "q", "--dump", dump},
      {"-m" + machine_, "--keys=q", "--dump=" + dump},
      {"--machine", machine_, "--keys", "q", "--dump", dump},
      {"--machine=" + machine_, "--dump=" + dump, "--keys=q"},
      {"--keys=q", "-m", machine_, "--dump", dump, "--"},
  };
  for (const auto& form : forms) {
    // Without this, a dump left by the previous form could pass for the result of this one.
    fs::remove(dump);
    std::vector<std::string> args{"run"};
    args.insert(args.end(), form.begin(), form.end());
    args.push_back("C:\\PROBE.EXE");
    auto o = runIsolated(launcher(), args, temp_.path);
    EXPECT_EQ(o.exitCode, 0) << args[1] << " " << o.err;
    auto screen = testsupport::readDump(dump);
    ASSERT_TRUE(screen.valid) << args[1];
    // The key word holds the scan code above the character: q is scan code 10 and character 71 in
    // hex, hence 1071.
    EXPECT_EQ(screen.text(1, 2, 8), "KEY 1071") << args[1];
  }
}

TEST_F(CommandLine, WordsAfterTheProgramAreItsTailEvenWhenTheyLookLikeOptions) {
  auto o = runIsolated(launcher(), {"run", "-m", machine_, "--keys", "q", "--cd", "C:\\", "C:\\TAIL.EXE", "--help",
                                    "-m", "x", "--"},
                       temp_.path);
  EXPECT_EQ(o.exitCode, 1) << o.err;  // the program's own exit code
  std::ifstream in(machine_ + "/c/TAIL.TXT");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each word comes with one space before it, and the closing -- is kept, since it stands after
  // the program's name.
  EXPECT_EQ(tail, " --help -m x --");
}

TEST_F(CommandLine, DoubleDashEndsTheOptions) {
  auto made = runIsolated(launcher(), {"init", "--", "--odd"}, temp_.path);
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_TRUE(fs::exists(temp_.path + "/--odd/machine.ini"));
  // The program after -- may itself begin with a dash.
  auto run = runIsolated(launcher(), {"run", "-m", machine_, "--keys", "q", "--", "-X.EXE"}, temp_.path);
  // Code 127 with a file-not-found text shows the word was taken as a program; read as an option
  // it would have given 2.
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_NE(run.err.find("-X.EXE: file not found"), std::string::npos) << run.err;
}

TEST_F(CommandLine, RunWithoutATerminalOrAKeyScriptSaysSo) {
  auto o = runIsolated(launcher(), {"run", "-m", machine_}, temp_.path);
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("no terminal"), std::string::npos) << o.err;
  // The message has to name the option that can stand in for a terminal, not just the lack of one.
  EXPECT_NE(o.err.find("--keys"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
}

TEST_F(CommandLine, ADumpThatCannotBeWrittenIsAnError) {
  fs::create_directory(temp_.path + "/ro");
  fs::permissions(temp_.path + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
  // Three ways to fail: the parent folder is missing, the path is itself a folder, and /proc takes
  // no new files. The last two do not depend on permission bits, so they hold for root as well.
  for (const std::string& dump : {temp_.path + "/missing/d.txt", temp_.path + "/ro", std::string("/proc/d.txt")}) {
    auto o = runIsolated(launcher(), {"run", "-m", machine_, "--keys", "q", "--dump", dump, "C:\\PROBE.EXE"},
                         temp_.path);
    // The probe ends with 0 on q, so the 1 comes from the failed dump.
    EXPECT_EQ(o.exitCode, 1) << dump;
    EXPECT_NE(o.err.find("cannot write the screen dump " + dump), std::string::npos) << o.err;
  }
  // A dump that can be written leaves the program's own exit code.
  auto ok = runIsolated(launcher(), {"run", "-m", machine_, "--keys", "x", "--dump", "d.txt", "C:\\PROBE.EXE"},
                        temp_.path);
  // The key x makes the probe end with 3, which cannot be confused with the launcher's own 0, 1 or
  // 2.
  EXPECT_EQ(ok.exitCode, 3) << ok.err;
  EXPECT_TRUE(testsupport::readDump(temp_.path + "/d.txt").valid);
}

}  // namespace
