// One host folder as DOS sees it: which entries it shows and the DOS name
// of each, read once and kept while the folder is unchanged.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/dos/hostfs/slot_index.h"
#include "pcside/dos/names.h"

namespace pcside::dos::hostfs {

// One entry, with nothing of its own on the heap: its host name lies in
// the listing's name store.
struct ListedEntry {
  uint32_t hostAt = 0;  // in the name store, NUL-terminated
  // The change time the attribute byte was read at (seconds modulo 2^32):
  // the byte holds while the entry's change time is the same.
  uint32_t attributesSeconds = 0;
  uint32_t attributesNanoseconds : 30 = 0;
  // A link to a host program outside the drive: it can be run and its link
  // removed or renamed, but DOS reaches nothing of its target otherwise.
  bool outsideLink : 1 = false;
  bool attributesKnown : 1 = false;
  names::Fcb fcb{};  // the DOS name
  uint8_t attributes = 0;
};
static_assert(sizeof(ListedEntry) == 24, "a listing entry stays small: there may be tens of thousands");

// What a folder looked like when it was read: it is unchanged while these are.
struct FolderStamp {
  FolderKey key;
  struct timespec mtime {};
  struct timespec ctime {};
  bool operator==(const FolderStamp& o) const;
};
bool stampFolder(const std::string& hostDir, FolderStamp& stamp);
FolderStamp stampOf(const struct stat& folder);
// Whether the folder stamped so has been unchanged for longer than its file
// system's time granularity: a later change shows in its stamp.
bool settledNow(const FolderStamp& stamp, const std::string& hostDir);

class Listing {
 public:
  std::string hostDir;
  std::string rootReal;
  FolderStamp stamp;
  // False while a change could still hide within the file system's time
  // granularity: the next search reads the folder again.
  bool settled = false;
  uint64_t edits = 0;  // bumped by add and remove: kept places may have moved
  // Our programs' changes to the folder (as the machine counts them) that
  // this listing has seen.
  uint32_t changes = 0;

  // The entries in host-name order: place 0 to size() - 1.
  size_t size() const { return inReadOrder_ ? entries_.size() : order_.size(); }
  ListedEntry& at(size_t place) { return entries_[entryAt(place)]; }
  const ListedEntry& at(size_t place) const { return entries_[entryAt(place)]; }
  // Good until the next add.
  const char* hostName(const ListedEntry& e) const { return names_.data() + e.hostAt; }
  std::string_view hostView(const ListedEntry& e) const { return hostName(e); }
  static std::string dosName(const ListedEntry& e) { return names::fcbText(e.fcb); }
  // The first place whose host name sorts after hostName.
  size_t placeAfter(std::string_view hostName) const;
  // The entry whose DOS name has this FCB form; null when none has.
  const ListedEntry* withDosName(const names::Fcb& fcb) const;

  void add(const std::string& hostName, const std::string& dosName, bool outsideLink);
  void remove(const std::string& hostName);

  // The listing as bytes and back, for the machine to keep for the next
  // program (see shared_listings.h). Attributes are not kept: the next
  // program reads them again. False when the listing takes more than `most`
  // bytes, or the bytes are no whole listing.
  bool encode(std::string& out, size_t most) const;
  bool decode(std::string_view bytes);

 private:
  friend bool readListing(const std::string&, const std::string&, Listing&);
  uint32_t newEntry(std::string_view hostName, const names::Fcb& fcb, bool outsideLink);
  size_t placeOf(std::string_view hostName) const;  // lower bound in host order
  uint64_t hashOf(uint32_t entry) const;
  uint32_t entryAt(size_t place) const { return inReadOrder_ ? static_cast<uint32_t>(place) : order_[place]; }
  void keepOwnOrder();
  void compactNames();

  std::vector<ListedEntry> entries_;  // slots; freed ones are reused
  std::vector<uint32_t> freeEntries_;
  // Entries as read are in host-name order; the first change of ours
  // gives the listing an order of its own.
  bool inReadOrder_ = true;
  std::vector<uint32_t> order_;  // entries in host-name order, once changed
  std::string names_;                 // host names, each NUL-terminated
  size_t deadNameBytes_ = 0;          // of removed entries, until compacted
  SlotIndex byDos_;
};

// Reads a folder; rootReal is the real path of the drive's root (a link is
// shown only when its target stays below it or is a host program). False
// when the folder cannot be read.
bool readListing(const std::string& hostDir, const std::string& rootReal, Listing& listing);

// Whether a host path lies at or below a root (both real paths).
bool insideRoot(const std::string& realPath, const std::string& rootReal);

}  // namespace pcside::dos::hostfs
