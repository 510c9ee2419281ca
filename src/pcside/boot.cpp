#include "pcside/boot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "pcside/dos/dos.h"
#include "pcside/dos/image/image_lock.h"
#include "pcside/host_file.h"
#include "pcside/machine.h"
#include "pcside/machine_ini.h"

namespace pcside {

std::string bootMachine(const std::string& folder, const std::string& machineFile, MachineSettings* out) {
  std::string iniPath = folder + "/machine.ini";
  std::string text;
  if (!readHostFile(iniPath, text)) return iniPath + ": cannot be read (" + std::strerror(errno) + ")";
  char real[PATH_MAX];
  std::string base = realpath(folder.c_str(), real) ? std::string(real) : folder;
  MachineSettings settings;
  std::string err = parseMachineIni(text, base, iniPath, settings);
  if (!err.empty()) return err;
  for (const DriveSetting& d : settings.drives)
    if (!dos::rootAllowed(d.path))
      return iniPath + ": drive " + std::string(1, d.letter) + ": may not be the system folder " + d.path;
  if (!createMachine(machineFile)) return machineFile + ": cannot create the machine (" + std::strerror(errno) + ")";
  applySettings(settings, machine());
  err = dos::image::lockImageDrives(machine());
  if (!err.empty()) {
    detachMachine();
    unlink(machineFile.c_str());
    return err;
  }
  std::strncpy(machine().machineFolder, base.c_str(), sizeof machine().machineFolder - 1);
  if (out) *out = settings;
  return "";
}

int enterDosDirectory(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    int drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
    int err = dos::selectDrive(drive);
    if (err != 0) return err;
    if (dos::currentDrive() != drive) return dos::kInvalidDrive;
  }
  return dos::changeDirectory(path);
}

std::string defaultMachineFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return base + "/pcside/machine";
}

namespace {

bool writableFolder(const char* path) {
  struct stat st {};
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && access(path, W_OK) == 0;
}

// Where machine files are made: in memory where there is a place for one
// (on a disk file system every first touch of a page costs a block allocation).
std::string machineFileFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  return writableFolder(run) ? run : writableFolder("/dev/shm") ? "/dev/shm" : "/tmp";
}

constexpr char kMachineFilePrefix[] = "pcside-machine-";

// The open file is a machine file of this user: a regular file that starts
// with the machine's stamp. `layout` is its layout version.
bool machineFileOfOurs(int fd, struct stat& st, uint32_t& layout) {
  uint32_t head[2] = {};  // the stamp and the layout
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) || head[0] != kMachineMagic)
    return false;
  layout = head[1];
  return true;
}

// No process is on the machine: each holds its file shared while it is.
// Held from here on, so that none comes on before the file is removed.
bool nobodyOn(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace

std::string newMachineFilePath() {
  std::string dir = machineFileFolder();
  std::string pattern = dir + "/" + kMachineFilePrefix + "XXXXXX";
  std::string buf = pattern;
  int fd = mkstemp(buf.data());
  if (fd < 0) return dir + "/" + kMachineFilePrefix + std::to_string(getpid());
  close(fd);
  return buf;
}

bool removeLeftMachineFile(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.rfind(kMachineFilePrefix, 0) != 0) return false;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  uint32_t layout = 0;
  bool removed = machineFileOfOurs(fd, st, layout) && nobodyOn(fd) && unlink(path.c_str()) == 0;
  close(fd);
  return removed;
}

void removeLeftMachineFiles() {
  // A minute: a machine file is held from its power-on, a moment after it is made.
  constexpr time_t kLeftFor = 60;
  int folder = open(machineFileFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  DIR* d = fdopendir(folder);
  if (!d) {
    close(folder);
    return;
  }
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, kMachineFilePrefix, sizeof kMachineFilePrefix - 1) != 0) continue;
    int fd = openat(folder, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    uint32_t layout = 0;
    // Another layout's programs hold no lock: theirs may still be running.
    bool left = machineFileOfOurs(fd, st, layout) && layout == kMachineLayoutVersion &&
                now - st.st_mtime >= kLeftFor && nobodyOn(fd);
    // Still the file we hold under that name.
    struct stat named {};
    if (left && fstatat(folder, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino)
      unlinkat(folder, e->d_name, 0);
    close(fd);
  }
  closedir(d);
}

std::string executableFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace pcside
