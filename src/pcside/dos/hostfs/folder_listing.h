// One host folder as DOS sees it: which entries it shows and the DOS name
// of each, read once and kept while the folder is unchanged.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/dos/names.h"

namespace pcside::dos::hostfs {

struct ListedEntry {
  std::string dosName;
  names::Fcb fcb;
  // A link to a host program outside the drive: it can be run and its link
  // removed or renamed, but DOS reaches nothing of its target otherwise.
  bool outsideLink = false;
  // The entry's attribute byte as last read, good while its change time is.
  bool attributesKnown = false;
  struct timespec attributesCtime {};
  uint8_t attributes = 0;
};

// What a folder looked like when it was read: it is unchanged while these are.
struct FolderStamp {
  FolderKey key;
  struct timespec mtime {};
  struct timespec ctime {};
  bool operator==(const FolderStamp& o) const;
};
bool stampFolder(const std::string& hostDir, FolderStamp& stamp);

struct Listing {
  std::string hostDir;
  std::string rootReal;
  FolderStamp stamp;
  // False while a change could still hide within the file system's time
  // granularity: the next search reads the folder again.
  bool settled = false;
  std::map<std::string, ListedEntry> byHost;  // in host-name order
  std::unordered_map<std::string, std::map<std::string, ListedEntry>::iterator> byDos;
  uint64_t edits = 0;  // bumped by add and remove: kept iterators may be gone

  void add(const std::string& hostName, const std::string& dosName, bool outsideLink);
  void remove(const std::string& hostName);
};

// Reads a folder; rootReal is the real path of the drive's root (a link is
// shown only when its target stays below it or is a host program). False
// when the folder cannot be read.
bool readListing(const std::string& hostDir, const std::string& rootReal, Listing& listing);

// Whether a host path lies at or below a root (both real paths).
bool insideRoot(const std::string& realPath, const std::string& rootReal);

}  // namespace pcside::dos::hostfs
