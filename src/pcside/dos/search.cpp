// Find first / find next. A search walks its folder's kept listing in host
// order; when that listing is read again or given up meanwhile, the search
// goes on after the last host name it returned.
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "pcside/dos/attributes.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/dos_time.h"
#include "pcside/dos/hostfs/folder_descriptor.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/names.h"
#include "pcside/dos/search_record.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

using namespace search_record;

// Recent searches; a record names its search by an id. A search holds no
// listing of its own, only where it stands in the kept one.
struct Search {
  uint32_t id = 0;
  uint64_t powerOnId = 0;
  Folder folder;
  bool label = false;  // the volume label is position 0
  bool dots = false;   // "." and ".." are positions 1 and 2
  bool entries = false;  // the folder's entries follow (not so for the label alone)
  std::weak_ptr<hostfs::Listing> listing;
  uint64_t edits = 0;
  size_t next = 0;          // the place in the listing, valid while listing and edits are
  bool started = false;
  std::string lastHost;     // the host name last looked at
};
constinit SearchSlots<Search> g_searches;

constexpr uint32_t kFirstEntry = 3;


void fillFromStat(SearchRecord& record, const std::string& name, uint8_t attribute, const struct stat& st) {
  record.attribute = attribute;
  packHostTime(st.st_mtime, record.time, record.date);
  record.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  record.name = name;
}

std::string labelText(const DriveSlot& slot) {
  return names::upper(std::string_view(slot.label, strnlen(slot.label, sizeof slot.label)));
}

uint8_t attributesOf(const hostfs::Listing& listing, hostfs::ListedEntry& entry, const struct stat& st) {
  const auto seconds = static_cast<uint32_t>(st.st_ctim.tv_sec);
  const auto nanoseconds = static_cast<uint32_t>(st.st_ctim.tv_nsec);
  if (entry.attributesKnown && entry.attributesSeconds == seconds && entry.attributesNanoseconds == nanoseconds)
    return entry.attributes;
  bool follows = false;
  // Kept from call to call: most entries of a big folder come here.
  static std::string hostName, hostPath;
  hostName.assign(listing.hostView(entry));
  hostPath.assign(listing.hostDir).append("/").append(hostName);
  ListedPlace place{listing.hostDir, listing.stamp.key, st};
  uint8_t attribute = entryAttributes(hostPath, hostName, st, entry.outsideLink, &follows, &place);
  entry.attributesKnown = follows;
  entry.attributesSeconds = seconds;
  entry.attributesNanoseconds = nanoseconds;
  entry.attributes = attribute;
  return attribute;
}

// The next entry of the listing to look at, picking the search up again in
// a listing read anew.
size_t nextEntry(Search& search, std::shared_ptr<hostfs::Listing>& listing) {
  listing = search.listing.lock();
  if (listing && listing->edits == search.edits) return search.next;
  if (!listing) {
    listing = hostfs::listingOf(search.folder.host(), search.folder.drive.rootReal, hostfs::Purpose::Search);
    if (!listing) return 0;
    search.listing = listing;
  }
  search.edits = listing->edits;
  return search.started ? listing->placeAfter(search.lastHost) : 0;
}

int advanceEntries(SearchRecord& record, Search& search, const names::Fcb& pattern, uint8_t mask) {
  std::shared_ptr<hostfs::Listing> listing;
  size_t place = nextEntry(search, listing);
  if (listing) {
    for (; place < listing->size(); ++place) {
      hostfs::ListedEntry& entry = listing->at(place);
      if (!names::matches(pattern, entry.fcb)) continue;
      struct stat st {};
      if (hostfs::statEntry(listing->hostDir, listing->stamp.key, listing->hostName(entry), st) != 0)
        continue;  // gone since the folder was read
      uint8_t attribute = attributesOf(*listing, entry, st);
      if (!maskAllows(attribute, mask)) continue;
      fillFromStat(record, hostfs::Listing::dosName(entry), attribute, st);
      search.started = true;
      search.lastHost = listing->hostView(entry);
      search.next = place + 1;
      return kOk;
    }
  }
  search = Search{};  // done: the slot holds nothing more
  hostfs::closeFolderDescriptor();
  return kNoMoreFiles;
}

int advance(SearchRecord& record, Search& search) {
  names::Fcb pattern = search_record::pattern(record);
  uint8_t mask = record.reserved[kMaskByte];
  for (uint32_t pos = get32(record.reserved + kPositionAt); pos < kFirstEntry; ++pos) {
    put32(record.reserved + kPositionAt, pos + 1);
    struct stat st {};
    if (pos == 0) {
      if (!search.label) continue;
      names::Fcb labelFcb;
      labelFcb.fill(' ');
      std::string label = labelText(*search.folder.drive.slot);
      std::memcpy(labelFcb.data(), label.data(), std::min<size_t>(label.size(), labelFcb.size()));
      if (!names::matches(pattern, labelFcb) || stat(search.folder.host().c_str(), &st) != 0) continue;
      fillFromStat(record, names::fcbText(labelFcb), kVolumeLabel, st);
      return kOk;
    }
    if (!search.dots || !maskAllows(kDirectory, mask)) continue;
    std::string name = pos == 1 ? "." : "..";
    if (!names::matches(pattern, names::nameFcb(name))) continue;
    Folder of = search.folder;
    if (pos == 2) enterComponent(of, "..");
    if (stat(of.host().c_str(), &st) != 0) continue;
    fillFromStat(record, name, kDirectory, st);
    return kOk;
  }
  if (!search.entries) {
    search = Search{};
    return kNoMoreFiles;
  }
  return advanceEntries(record, search, pattern, mask);
}

}  // namespace

int findFirst(std::string_view path, uint8_t attributeMask, SearchRecord& record) {
  if (image::imageDriveOf(path) >= 0) return image::findFirst(path, attributeMask, record);
  std::memset(record.reserved, 0, sizeof record.reserved);
  Target target;
  if (int err = splitPath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Device) {
    // Devices are found by their name in every folder, as DOS finds them.
    struct stat st {};
    stat(target.folder.host().c_str(), &st);
    st.st_mtime = time(nullptr);
    st.st_size = 0;
    fillFromStat(record, last.dos, kDeviceAttribute, st);
    return kOk;
  }
  auto pattern = names::patternFcb(target.last);
  if (!pattern) return kFileNotFound;  // a name no entry can have

  uint32_t id = 0;
  Search& search = g_searches.start(id);
  search.powerOnId = hostfs::powerOn();
  bool labelOnly = attributeMask == kVolumeLabel;
  search.label = (attributeMask & kVolumeLabel) && target.folder.isRoot() &&
                 target.folder.drive.slot->label[0] != 0;
  search.dots = !labelOnly && !target.folder.isRoot();
  search.folder = std::move(target.folder);
  search.entries = !labelOnly;
  if (search.entries) {
    auto listing = hostfs::listingOf(search.folder.host(), search.folder.drive.rootReal, hostfs::Purpose::Search);
    if (listing) {
      search.listing = listing;
      search.edits = listing->edits;
      search.next = 0;
    }
  }

  begin(record, search.folder.drive.index, *pattern, attributeMask, id);
  return advance(record, search);
}

int findNext(SearchRecord& record) {
  if (image::ownsSearch(record)) return image::findNext(record);
  if (record.reserved[kDriveByte] == 0) return kNoMoreFiles;
  Search* search = g_searches.find(record);
  if (!search || search->powerOnId != hostfs::powerOn()) return kNoMoreFiles;
  return advance(record, *search);
}

}  // namespace pcside::dos
