#include "pcside/dos/drive_table.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "pcside/dos/dos.h"

namespace pcside::dos {
namespace {

// Folders of the host system itself: never a drive, nor anything below them.
constexpr std::string_view kSystemTrees[] = {"/proc", "/sys",   "/dev",   "/etc",    "/usr", "/bin",
                                             "/sbin", "/lib",   "/lib32", "/lib64", "/libx32", "/boot",
                                             "/run"};
// Top folders that hold everybody's data: refused as a whole, fine below.
constexpr std::string_view kSystemTops[] = {"/", "/var", "/home", "/tmp"};

bool below(const std::string& path, std::string_view tree) {
  return path == tree || (path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 &&
                          path[tree.size()] == '/');
}

// A real path (no links, no dots) that may be a drive's root.
bool realRootAllowed(const std::string& path) {
  for (std::string_view top : kSystemTops)
    if (path == top) return false;
  for (std::string_view tree : kSystemTrees)
    if (below(path, tree)) return false;
  return true;
}

// The drive's root resolved: kept in the machine from the first time its
// folder exists, so programs after it do not resolve it again.
const char* resolvedRoot(DriveSlot& slot) {
  if (slot.rootReal[0]) return slot.rootReal;
  char real[PATH_MAX];
  if (!slot.hostPath[0] || !realpath(slot.hostPath, real) || std::strlen(real) >= sizeof slot.rootReal ||
      !realRootAllowed(real))
    return nullptr;
  std::strcpy(slot.rootReal, real);
  return slot.rootReal;
}

}  // namespace

bool rootAllowed(const std::string& hostFolder) {
  if (hostFolder.empty()) return false;
  char real[PATH_MAX];
  std::string path;
  if (realpath(hostFolder.c_str(), real)) {
    path = real;
  } else {
    std::error_code ec;
    path = std::filesystem::absolute(hostFolder, ec).lexically_normal().string();
    if (path.size() > 1 && path.back() == '/') path.pop_back();
  }
  return realRootAllowed(path);
}

int openDrive(int index, Drive& drive, struct stat* root) {
  if (index < 0 || index >= kDriveCount) return kInvalidDrive;
  DriveSlot& slot = machine().drives[index];
  if (slot.kind == DriveKind::None) return kInvalidDrive;
  drive.index = index;
  drive.slot = &slot;
  const char* real = resolvedRoot(slot);
  struct stat st {};
  if (!real || stat(real, &st) != 0) return kDriveNotReady;
  // An image drive is ready while its image file is there; the image services read it.
  if (slot.kind == DriveKind::Image ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) return kDriveNotReady;
  drive.rootReal = real;
  if (root) *root = st;
  return kOk;
}

int openDriveNumber(int number, Drive& drive) {
  return openDrive(number == 0 ? machine().currentDrive : number - 1, drive);
}

int takeDrivePrefix(std::string_view& path, int& index) {
  if (path.size() >= 2 && path[1] == ':') {
    char c = path[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') return kInvalidDrive;
    index = c - 'A';
    path.remove_prefix(2);
    return kOk;
  }
  index = machine().currentDrive;
  return kOk;
}

int currentDrive() { return machine().currentDrive; }

bool driveExists(int drive) {
  return drive >= 0 && drive < kDriveCount && machine().drives[drive].kind != DriveKind::None;
}

int selectDrive(int drive) {
  if (!driveExists(drive)) return kInvalidDrive;
  machine().currentDrive = static_cast<uint8_t>(drive);
  return kOk;
}

int lastDrive() {
  // As with the default LASTDRIVE=E, raised when a later letter is in use.
  int last = 5;
  for (int i = 0; i < kDriveCount; ++i)
    if (driveExists(i)) last = std::max(last, i + 1);
  return last;
}

}  // namespace pcside::dos
