// DOS path resolution on any typed path: whatever it names, its folder and
// the file it finds lie inside the drive's root (links that lead out are
// not followed), and a directory change stays inside too.
#include <limits.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/machine.h"

namespace fs = std::filesystem;

namespace {

// C: holds folders, a long name, a link inside and links out; A: is an
// empty floppy.
void prepare(const std::string& folder) {
  fs::create_directories(folder + "/c/SUB/DEEP");
  fs::create_directories(folder + "/c/Long Folder Name");
  fs::create_directories(folder + "/a");
  fs::create_directories(folder + "/outside");
  std::ofstream(folder + "/c/FILE.TXT") << "x";
  std::ofstream(folder + "/c/SUB/DEEP/NOTE.TXT") << "x";
  std::ofstream(folder + "/outside/SECRET.TXT") << "x";
  fs::create_directory_symlink("SUB", folder + "/c/INSIDE");
  fs::create_directory_symlink(folder + "/outside", folder + "/c/OUT");
  fs::create_directory_symlink("../..", folder + "/c/SUB/UP");
  fs::create_symlink(folder + "/outside/SECRET.TXT", folder + "/c/SECRET.TXT");
}

bool inside(const std::string& path, const std::string& root) {
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return true;  // nothing there to reach
  std::string r = real;
  return r == root || r.rfind(root + "/", 0) == 0;
}

void checkFolder(const pcside::dos::Folder& folder) {
  FUZZ_CHECK(inside(folder.host(), folder.drive.rootReal));
  FUZZ_CHECK(folder.dosNames.size() == folder.hostNames.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::machineFolder("[drive A]\npath = a\nkind = floppy\n[drive C]\npath = c\nkind = fixed\n", prepare);
  if (size > 200) return 0;
  std::string_view path(reinterpret_cast<const char*>(data), size);
  pcside::MachineState& m = pcside::machine();
  for (pcside::DriveSlot& d : m.drives) d.currentDir[0] = 0;
  m.currentDrive = 2;

  pcside::dos::Folder folder;
  if (pcside::dos::resolveFolder(path, folder) == pcside::dos::kOk) checkFolder(folder);
  pcside::dos::Target target;
  if (pcside::dos::splitPath(path, target) == pcside::dos::kOk) {
    checkFolder(target.folder);
    pcside::dos::LastName last = pcside::dos::classifyLast(target.last);
    if (last.kind == pcside::dos::NameKind::Name) {
      if (auto entry = pcside::dos::findIn(target.folder, last.dos)) {
        if (!entry->outsideLink) FUZZ_CHECK(inside(target.folder.hostOf(entry->hostName), target.folder.drive.rootReal));
      }
    }
  }
  if (pcside::dos::changeDirectory(path) == pcside::dos::kOk) {
    FUZZ_CHECK(pcside::dos::resolveFolder("", folder) == pcside::dos::kOk);
    checkFolder(folder);
    for (const pcside::DriveSlot& d : m.drives) FUZZ_CHECK(std::memchr(d.currentDir, 0, sizeof d.currentDir));
  }
  return 0;
}
