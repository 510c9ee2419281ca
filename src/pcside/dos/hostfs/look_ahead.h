// A folder's names and an extended attribute of its entries, read while a
// program waits for its start (its machine is not ready yet). The first
// search of that folder then need not read the folder, nor each entry's
// attribute: the names stand for a read of the folder while its stamp is
// the same, and a value read ahead for an entry as long as its stat says it
// is the same file with the same change time (setting an attribute changes
// that).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "pcside/dos/hostfs/folder_listing.h"
#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos::hostfs {

// Reads the names of hostDir and the attribute `name` of its entries, a few
// at a time while goOn() holds. What was read ahead before is dropped.
void lookAhead(const std::string& hostDir, const char* name, const std::function<bool()>& goOn);

// The attribute as read ahead for the entry of the folder (key: device and
// inode) whose stat is st: true with `n` as getxattr(2) would give it (the
// value's size, or -1 and errno), false when nothing read ahead stands in.
// Each entry is taken once; all taken, the memory goes.
bool lookedAhead(const std::string& hostDir, const FolderKey& key, const char* hostName, const char* name,
                 const struct stat& st, void* value, size_t size, ssize_t& n);

// Hands the names read ahead of hostDir to `take` (each name with its
// directory entry type, in the order read) when they stand for a read of
// the folder now: all were read, the folder was settled when they were (a
// change after shows in its stamp), and its stamp is `now`. Taken once;
// false when the folder is to be read.
bool takeNamesReadAhead(const std::string& hostDir, const FolderStamp& now,
                        const std::function<void(std::string_view name, unsigned char type)>& take);

// Drops what was read ahead.
void forgetLookAhead();

}  // namespace pcside::dos::hostfs
