#include "outside/amiga/host_paths.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace amiga {

std::optional<std::string> realPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

bool inside(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

bool namesExactIn(const std::string& folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9123683E:  // btrfs: no case folding
    case 0x794C7630:  // overlay: refuses case-folding layers
      return true;
    case 0xEF53:      // ext2/3/4 and tmpfs fold case in folders marked so
    case 0x01021994:
      break;
    default:          // vfat, exfat, ntfs, xfs in its ci form, zfs, network file systems...
      return false;
  }
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  close(fd);
  return known && !(flags & FS_CASEFOLD_FL);
}

}  // namespace amiga
