// Reading an entry's extended attribute relative to an open folder.
#pragma once

#include <sys/types.h>

#include <string>

namespace pcside::dos::hostfs {

// The extended attribute `name` of hostName in the folder hostDir, as
// getxattr(2) reads it (a link is followed): relative to folderFd where the
// kernel can (Linux 6.13 and later) and folderFd is open, by path
// elsewhere. The value's size or -1.
ssize_t readXattrAt(int folderFd, const std::string& hostDir, const char* hostName, const char* name, void* value,
                    size_t size);

// Set by tests to read by path as on a kernel without the relative call.
extern bool g_simulateNoRelativeXattr;

}  // namespace pcside::dos::hostfs
