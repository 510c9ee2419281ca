// One open descriptor on the folder searched last, so that a search looks
// at each entry relative to it instead of walking the entry's whole path.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos::hostfs {

// Stats an entry of the folder at hostDir whose device and inode are key
// (as its listing was read). Relative to the kept descriptor while that is
// the same folder; by path when the folder cannot be opened. 0 or -1.
int statEntry(const std::string& hostDir, const FolderKey& key, const char* hostName, struct stat& st);

// Reads the extended attribute `name` of such an entry, stat'd as st just
// now, as getxattr(2) does (a link is followed): from what was read ahead
// for it (look_ahead.h) while that holds, else relative to the kept
// descriptor where the kernel can (Linux 6.13 and later), by path
// elsewhere. The value's size or -1.
ssize_t entryXattr(const std::string& hostDir, const FolderKey& key, const char* hostName, const struct stat& st,
                   const char* name, void* value, size_t size);

// Closes the kept descriptor (a search is done, a program ends).
void closeFolderDescriptor();

}  // namespace pcside::dos::hostfs
