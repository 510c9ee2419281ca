#include "pcside/dos/hostfs/folder_descriptor.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#ifndef SYS_getxattrat
#define SYS_getxattrat 464  // the same number on every architecture
#endif

namespace pcside::dos::hostfs {

bool g_simulateNoRelativeXattr = false;

namespace {

// The kernel's argument block of getxattrat.
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};

bool g_kernelHasNoRelativeXattr = false;

struct KeptFolder {
  int fd = -1;
  FolderKey key;
  std::string hostDir;
};

KeptFolder& kept() {
  static KeptFolder folder;
  return folder;
}

// The descriptor on hostDir, opened when it is not the one kept; -1 when
// the folder there is not (or no longer) the listed one.
int descriptorOn(const std::string& hostDir, const FolderKey& key) {
  KeptFolder& k = kept();
  if (k.fd >= 0 && k.key == key && k.hostDir == hostDir) return k.fd;
  closeFolderDescriptor();
  int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || FolderKey{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)} != key) {
    close(fd);
    return -1;
  }
  k = KeptFolder{fd, key, hostDir};
  return fd;
}

}  // namespace

int statEntry(const std::string& hostDir, const FolderKey& key, const char* hostName, struct stat& st) {
  int fd = descriptorOn(hostDir, key);
  if (fd >= 0) return fstatat(fd, hostName, &st, 0);
  return stat((hostDir + "/" + hostName).c_str(), &st);
}

ssize_t entryXattr(const std::string& hostDir, const FolderKey& key, const char* hostName, const char* name,
                   void* value, size_t size) {
  int fd = g_kernelHasNoRelativeXattr || g_simulateNoRelativeXattr ? -1 : descriptorOn(hostDir, key);
  if (fd >= 0) {
    XattrArgs args{reinterpret_cast<uintptr_t>(value), static_cast<uint32_t>(size), 0};
    long n = syscall(SYS_getxattrat, fd, hostName, 0, name, &args, sizeof args);
    // An older kernel has no such call; a sandbox may refuse calls it does
    // not know with EPERM: either way the path says what the file has.
    if (n >= 0 || (errno != ENOSYS && errno != EPERM)) return n;
    if (errno == ENOSYS) g_kernelHasNoRelativeXattr = true;
  }
  return getxattr((hostDir + "/" + hostName).c_str(), name, value, size);
}

void closeFolderDescriptor() {
  KeptFolder& k = kept();
  if (k.fd >= 0) close(k.fd);
  k = KeptFolder{};
}

}  // namespace pcside::dos::hostfs
