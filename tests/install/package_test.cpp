// The Debian package: its files, Depends taken from the libraries the
// programs link, and a tree unpacked from it that runs on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "install/installed_tree.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using installtest::shellQuoted;
using installtest::shell;

TEST(Package, DebHoldsTheInstallationAndDependsOnWhatIsLinked) {
  if (shell("command -v dpkg-deb && command -v dpkg-shlibdeps") != 0)
    GTEST_SKIP() << "dpkg-deb and dpkg-shlibdeps (dpkg-dev) are needed to build the package";
  char pattern[] = "/tmp/pcside-package-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string work = pattern, out;
  ASSERT_EQ(shell("cd " + shellQuoted(PCSIDE_BUILD_DIR) + " && " + shellQuoted(PCSIDE_CPACK) + " -G DEB -B " +
                      shellQuoted(work + "/out") + " -D CPACK_OUTPUT_FILE_PREFIX=" + shellQuoted(work + "/out"),
                  &out),
            0)
      << out;
  std::string deb;
  for (const auto& e : fs::directory_iterator(work + "/out"))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << out;
  EXPECT_NE(deb.find(std::string("pcside_") + PCSIDE_VERSION + "_"), std::string::npos) << deb;

  std::string contents;
  ASSERT_EQ(shell("dpkg-deb --contents " + shellQuoted(deb), &contents), 0) << contents;
  for (const char* f : {"./usr/bin/pcside", "./usr/libexec/pcside/VARNOKSW", "./usr/libexec/pcside/SKELVOR",
                        "./usr/libexec/pcside/COMMAND", "./usr/libexec/pcside/printed-pages.bin", "./usr/share/man/man1/pcside.1.gz",
                        "./usr/share/man/man1/pcside-programs.1.gz",
                        "./usr/share/bash-completion/completions/pcside", "./usr/share/doc/pcside/README.md"})
    EXPECT_NE(contents.find(std::string(" ") + f + "\n"), std::string::npos) << f << "\n" << contents;
  EXPECT_EQ(contents.find("scriptprobe"), std::string::npos);

  // Depends: what the linked libraries come from, never written by hand.
  std::string depends, linked;
  ASSERT_EQ(shell("dpkg-deb -f " + shellQuoted(deb) + " Depends", &depends), 0);
  ASSERT_EQ(shell("ldd " + shellQuoted(testsupport::binFolder() + "/pcside"), &linked), 0);
  for (const char* package : {"libc6", "libstdc++6", "libcairo2", "fonts-dejavu-core"})
    EXPECT_NE(depends.find(package), std::string::npos) << depends;
  if (linked.find("libncursesw.so.6") != std::string::npos) {
    EXPECT_NE(depends.find("libncursesw6"), std::string::npos) << depends;
  }
  if (linked.find("libtinfo.so.6") != std::string::npos) {
    EXPECT_NE(depends.find("libtinfo6"), std::string::npos) << depends;
  }

  // Unpacked anywhere, the tree runs: nothing in it names where it was built.
  std::string root = work + "/root", m = work + "/m";
  ASSERT_EQ(shell("dpkg-deb -x " + shellQuoted(deb) + " " + shellQuoted(root)), 0);
  std::string pcside = root + "/usr/bin/pcside";
  ASSERT_EQ(installtest::shellWithoutBuild(shellQuoted(pcside) + " init " + shellQuoted(m) + " && " + shellQuoted(pcside) +
                                               " run -m " + shellQuoted(m) + " --keys '<Esc>y' --dump " +
                                               shellQuoted(work + "/end.txt"),
                                           &out),
            0)
      << out;
  EXPECT_TRUE(testsupport::readDump(work + "/end.txt").valid);
  fs::remove_all(work);
}

// A program's start loads no library at all (linked statically), or the C
// library alone where the build keeps it shared (not even libm): the C++
// runtime and the terminal libraries are linked in, and cairo, fontconfig
// and FreeType are the page renderer's, which only printing starts.
TEST(Package, AProgramsStartLoadsNoLibraryButTheCLibraryAtMost) {
  std::string linked;
  ASSERT_EQ(shell("ldd " + shellQuoted(testsupport::binFolder() + "/printed-pages.bin"), &linked), 0) << linked;
  for (const char* library : {"libcairo.so", "libfontconfig.so", "libfreetype.so"})
    EXPECT_NE(linked.find(library), std::string::npos) << linked;
  for (const char* program : {"pcside", "VARNOKSW", "QUIRZA", "MORVA14", "SKELVOR", "COMMAND", "AREAD", "AWRITE"}) {
    shell("ldd " + shellQuoted(testsupport::binFolder() + "/" + program), &linked);
    if (PCSIDE_STATIC_PROGRAMS) {
      EXPECT_NE(linked.find("statically linked"), std::string::npos) << program << " loads " << linked;
      continue;
    }
    std::istringstream lines(linked);
    for (std::string line; std::getline(lines, line);) {
      const bool cLibrary = line.find("linux-vdso.so") != std::string::npos || line.find("libc.so.6") != std::string::npos ||
                            line.find("ld-linux") != std::string::npos;
      EXPECT_TRUE(cLibrary) << program << " loads " << line;
    }
  }
}

}  // namespace
