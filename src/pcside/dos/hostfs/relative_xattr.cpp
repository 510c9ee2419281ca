#include "pcside/dos/hostfs/relative_xattr.h"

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

}  // namespace

ssize_t readXattrAt(int folderFd, const std::string& hostDir, const char* hostName, const char* name, void* value,
                    size_t size) {
  if (folderFd >= 0 && !g_kernelHasNoRelativeXattr && !g_simulateNoRelativeXattr) {
    XattrArgs args{reinterpret_cast<uintptr_t>(value), static_cast<uint32_t>(size), 0};
    long n = syscall(SYS_getxattrat, folderFd, hostName, 0, name, &args, sizeof args);
    // An older kernel has no such call; a sandbox may refuse calls it does
    // not know with EPERM: either way the path says what the file has.
    if (n >= 0 || (errno != ENOSYS && errno != EPERM)) return n;
    if (errno == ENOSYS) g_kernelHasNoRelativeXattr = true;
  }
  return getxattr((hostDir + "/" + hostName).c_str(), name, value, size);
}

}  // namespace pcside::dos::hostfs
