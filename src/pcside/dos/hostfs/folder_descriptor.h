// One open descriptor on the folder searched last, so that a search looks
// at each entry relative to it instead of walking the entry's whole path.
#pragma once

#include <sys/stat.h>

#include <string>

#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos::hostfs {

// Stats an entry of the folder at hostDir whose device and inode are key
// (as its listing was read). Relative to the kept descriptor while that is
// the same folder; by path when the folder cannot be opened. 0 or -1.
int statEntry(const std::string& hostDir, const FolderKey& key, const char* hostName, struct stat& st);

// Closes the kept descriptor (a search is done, a program ends).
void closeFolderDescriptor();

}  // namespace pcside::dos::hostfs
