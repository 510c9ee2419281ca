// An extended attribute of a folder's entries, read while a program waits
// for its start (its machine is not ready yet). The first search of that
// folder then need not read each entry's attribute itself: a value read
// ahead stands in for an entry as long as its stat says it is the same file
// with the same change time (setting an attribute changes that).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos::hostfs {

// Reads the attribute `name` of the entries of hostDir, a few at a time
// while goOn() holds. What was read ahead before is dropped.
void lookAhead(const std::string& hostDir, const char* name, const std::function<bool()>& goOn);

// The attribute as read ahead for the entry of the folder (key: device and
// inode) whose stat is st: true with `n` as getxattr(2) would give it (the
// value's size, or -1 and errno), false when nothing read ahead stands in.
// Each entry is taken once; all taken, the memory goes.
bool lookedAhead(const std::string& hostDir, const FolderKey& key, const char* hostName, const char* name,
                 const struct stat& st, void* value, size_t size, ssize_t& n);

// Drops what was read ahead.
void forgetLookAhead();

}  // namespace pcside::dos::hostfs
