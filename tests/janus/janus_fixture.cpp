/*
 * Builds the machine the Janus tests run on and gives them short ways to its two outputs, the host
 * folders behind the Amiga volumes and the PC screen. Amiga paths go through amigaHost, which only
 * joins strings, so tests can plant or inspect files without the code under test. A screen check
 * starts with PrepareScreen, then RunUtility, then ScreenLine, because utilities write on from the
 * cursor.
 */
#include "janus/janus_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/video.h"
#include "support/host_files.h"

namespace janustest {
namespace fs = std::filesystem;

JanusMachine::JanusMachine()
    : testsupport::TestMachine({{'A', "floppy"}, {'C', "fixed"}},
                               "[amiga]\nRAM = ram\nDH0 = dh0\nDF0 = df0\n") {
  // The configuration only names these folders; they have to be made here before a volume can be
  // used.
  for (const char* volume : {"ram", "dh0", "df0"}) fs::create_directories(folder() + "/" + volume);
}

std::string JanusMachine::amigaHost(const std::string& volumeFolder, const std::string& relativePath) const {
  return folder() + "/" + volumeFolder + (relativePath.empty() ? "" : "/" + relativePath);
}

void JanusMachine::writeAmiga(const std::string& volumeFolder, const std::string& relativePath,
                              const std::string& content) const {
  fs::path p = amigaHost(volumeFolder, relativePath);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string JanusMachine::readAmiga(const std::string& volumeFolder, const std::string& relativePath) const {
  return testsupport::readHostFile(amigaHost(volumeFolder, relativePath));
}

bool JanusMachine::amigaExists(const std::string& volumeFolder, const std::string& relativePath) const {
  return HostExists(amigaHost(volumeFolder, relativePath));
}

void PrepareScreen(uint8_t attribute) {
  pcside::video::fill(0, 0, pcside::kColumns - 1, pcside::kRows - 1, {' ', attribute});
  pcside::video::setCursor(0, 0);
  // Also drops a colour that an earlier utility may have left in the console, which filling the
  // screen does not touch.
  pcside::machine().dosConsoleAttribute = -1;
}

std::string ScreenLine(int row) {
  std::string s = testsupport::screenRow(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string DumpLine(const testsupport::Dump& dump, int row) {
  // Rows count from 1. A row outside the dump gives the same empty string as a blank row.
  if (row < 1 || row > static_cast<int>(dump.lines.size())) return "";
  std::string s = dump.lines[row - 1];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int RunUtility(void (*body)(const std::string&), const std::string& tail) {
  return pcside::runAttached(tail, [body](const std::string& t) { body(t); });
}

bool HostExists(const std::string& hostPath) {
  struct stat st {};
  // Does not follow links, so a link whose target is gone still counts as existing.
  return lstat(hostPath.c_str(), &st) == 0;
}

void SetModificationTime(const std::string& hostPath, std::time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  times[1] = times[0];
  utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace janustest
