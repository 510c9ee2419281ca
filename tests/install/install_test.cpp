// `cmake --install` into a DESTDIR gives a tree that runs on its own: the
// launcher in bin, the programs in libexec/pcside, man pages, completion and
// the README; machine folders made by it or by the build run from it with
// the build folder out of sight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "install/installed_tree.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using installtest::shellQuoted;

const char* const kInstalledFiles[] = {
    "usr/bin/pcside",
    "usr/libexec/pcside/VARNOKSW",
    "usr/libexec/pcside/QUIRZA",
    "usr/libexec/pcside/MORVA14",
    "usr/libexec/pcside/SKELVOR",
    "usr/libexec/pcside/AREAD",
    "usr/libexec/pcside/AWRITE",
    "usr/libexec/pcside/JLINK",
    "usr/libexec/pcside/ATIME",
    "usr/libexec/pcside/AMOUSE",
    "usr/libexec/pcside/COMMAND",
    "usr/libexec/pcside/printed-pages.bin",
    "usr/share/man/man1/pcside.1.gz",
    "usr/share/man/man1/pcside-programs.1.gz",
    "usr/share/bash-completion/completions/pcside",
    "usr/share/doc/pcside/README.md",
};

// Starts the shell of machine folder m and its help program with the
// installed launcher, the build out of sight, and checks the screens shown.
void expectInstalledTreeRuns(const std::string& pcside, const std::string& m) {
  std::string out;
  std::string script = shellQuoted(pcside) + " run -m " + shellQuoted(m) + " --keys " +
                       shellQuoted("<dump:" + m + "/main.txt><F1><dump:" + m + "/help.txt>q<F1><Enter><Esc>y");
  if (!installtest::canHideBuild()) std::cout << "(the build folder stays visible: no mount namespace here)\n";
  ASSERT_EQ(installtest::shellWithoutBuild(script, &out), 0) << m << ": " << out;
  auto main = testsupport::readDump(m + "/main.txt");
  auto help = testsupport::readDump(m + "/help.txt");
  ASSERT_TRUE(main.valid && help.valid) << out;
  EXPECT_NE(main.lines[24].find("VARNOK V1.4"), std::string::npos) << main.lines[24];
  EXPECT_NE(help.lines[1].find("Help Utility V1.0"), std::string::npos) << help.lines[1];
}

// What pdftotext reads in a PDF ("" when it is no PDF).
std::string pdfText(const std::string& pdf) {
  std::string text;
  return installtest::shell("pdftotext " + shellQuoted(pdf) + " -", &text) == 0 ? text : "";
}

// With the build out of sight, the installed tree's page renderer makes the
// PDF of a print job of the shell (P on VARNOKSW.CFG, the machine printing
// into a folder of PDFs) and the PDF of `pcside print`.
void expectInstalledTreePrints(const std::string& pcside, const std::string& m) {
  std::string ini = testsupport::readHostFile(m + "/machine.ini");
  const std::string file = "\nfile = printer.out\n";
  ASSERT_NE(ini.find(file), std::string::npos) << ini;
  ini.replace(ini.find(file), file.size(), "\npdf = prints\n");
  std::ofstream(m + "/machine.ini", std::ios::trunc) << ini;
  std::ofstream(m + "/stream.prn", std::ios::binary) << "saved page\r\n\f";
  std::string out;
  const std::string script = shellQuoted(pcside) + " run -m " + shellQuoted(m) + " --keys " +
                             shellQuoted("<Right><Right><Right><Right><Right>Pnnn<Enter><Esc>y") + " && cd " +
                             shellQuoted(m) + " && " + shellQuoted(pcside) + " print --lines 60 --pdf saved.pdf stream.prn";
  ASSERT_EQ(installtest::shellWithoutBuild(script, &out), 0) << out;
  EXPECT_EQ(out, "stream.prn: 1 page(s); saved.pdf written\n");
  EXPECT_NE(pdfText(m + "/saved.pdf").find("saved page"), std::string::npos);
  std::vector<std::string> pdfs;
  for (const auto& e : fs::directory_iterator(m + "/prints")) pdfs.push_back(e.path().string());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_NE(pdfText(pdfs[0]).find("This is the configuration file for VARNOK V1.4"), std::string::npos)
      << pdfText(pdfs[0]);
  EXPECT_FALSE(fs::exists(m + "/printer.log")) << testsupport::readHostFile(m + "/printer.log");
}

TEST(Install, DestdirTreeHoldsEverythingAndRunsWithoutTheBuild) {
  char pattern[] = "/tmp/pcside-install-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string work = pattern, root = work + "/root";
  std::string out;
  ASSERT_EQ(installtest::shell("DESTDIR=" + shellQuoted(root) + " " + shellQuoted(PCSIDE_CMAKE) + " --install " +
                                   shellQuoted(PCSIDE_BUILD_DIR) + " --prefix /usr",
                               &out),
            0)
      << out;
  for (const char* f : kInstalledFiles) EXPECT_TRUE(fs::exists(root + "/" + f)) << f;
  // Nothing of the tests is installed.
  for (const char* f : {"usr/bin/scriptprobe", "usr/libexec/pcside/scriptprobe", "usr/bin/test_cli"})
    EXPECT_FALSE(fs::exists(root + "/" + f)) << f;
  // A machine folder made by the installed launcher, and one made by the build.
  std::string pcside = root + "/usr/bin/pcside";
  ASSERT_EQ(installtest::shellWithoutBuild(shellQuoted(pcside) + " init " + shellQuoted(work + "/own"), &out), 0)
      << out;
  ASSERT_EQ(installtest::shell(shellQuoted(testsupport::binFolder() + "/pcside") + " init " +
                                   shellQuoted(work + "/from-build"),
                               &out),
            0)
      << out;
  expectInstalledTreeRuns(pcside, work + "/own");
  expectInstalledTreeRuns(pcside, work + "/from-build");
  expectInstalledTreePrints(pcside, work + "/own");
  // A program of the tree started directly: the installed launcher makes the
  // default machine folder, as pcside init does, and the program runs on it
  // (until it reads a key, which nobody can type here).
  const std::string data = work + "/data";
  EXPECT_EQ(installtest::shellWithoutBuild("XDG_DATA_HOME=" + shellQuoted(data) + " " +
                                               shellQuoted(root + "/usr/libexec/pcside/VARNOKSW"),
                                           &out),
            124)
      << out;
  EXPECT_EQ(out, "");
  EXPECT_TRUE(fs::exists(data + "/pcside/machine/amiga/df1.adf"));
  EXPECT_EQ(testsupport::readHostFile(data + "/pcside/machine/machine.ini"), testsupport::readHostFile(work + "/from-build/machine.ini"));
  fs::remove_all(work);
}

}  // namespace
