/*
 * Turns a host folder into a sorted table of the entries DOS may see, and keeps that table usable
 * while entries are added and removed. readListing stamps the folder, collects the visible names,
 * sorts them, has DOS names assigned and fills the entries. Entries point into one shared name
 * store by offset; byDos_ finds them by DOS name, binary search by host name. The first change
 * moves the listing from its read order to order_, after which entry numbers and places may
 * differ.
 */
#include "pcside/dos/hostfs/folder_listing.h"

#include <dirent.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "pcside/dos/hostfs/look_ahead.h"
#include "pcside/dos/hostfs/name_assignment.h"

namespace pcside::dos::hostfs {
namespace {

enum class Visibility { Hidden, Shown, OutsideLink };

bool endsWithProgramExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext = names::upper(name.substr(name.size() - 4));
  return ext == ".COM" || ext == ".EXE";
}

// Plain files and folders are shown; links only as described in the header;
// pipes, sockets and device nodes never (a DOS program would hang on them).
Visibility visibility(const std::string& hostDir, const char* name, unsigned char type,
                      const std::string& rootReal) {
  if (type == DT_REG || type == DT_DIR) return Visibility::Shown;
  std::string path = hostDir + "/" + name;
  if (type == DT_UNKNOWN) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return Visibility::Hidden;
    type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
  }
  if (type == DT_REG || type == DT_DIR) return Visibility::Shown;
  if (type != DT_LNK) return Visibility::Hidden;
  char real[PATH_MAX];
  struct stat target {};
  // realpath fails on a dangling or looping link, which therefore stays hidden.
  if (!realpath(path.c_str(), real) || stat(real, &target) != 0) return Visibility::Hidden;
  if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) return Visibility::Hidden;
  if (insideRoot(real, rootReal)) return Visibility::Shown;
  // One execute bit of any class is enough, and the extension is that of the link's own name: a
  // link EDIT.EXE to an executable file edit qualifies.
  if (S_ISREG(target.st_mode) && (target.st_mode & 0111) && endsWithProgramExtension(name))
    return Visibility::OutsideLink;
  return Visibility::Hidden;
}

bool operator<(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// How long after a change the change time may still read the same: a clock
// tick where the file system keeps nanoseconds, two seconds elsewhere.
int64_t granularityNs(const std::string& hostDir) {
  struct statfs fs {};
  // When the file system cannot be told, the coarse limit applies: it costs extra reads, while too
  // fine a limit could miss a change.
  if (statfs(hostDir.c_str(), &fs) != 0) return 2'000'000'000;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2/3/4
    case 0x01021994:  // tmpfs
    case 0x9123683E:  // btrfs
    case 0x58465342:  // xfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlay
    case 0x2FC12FC1:  // zfs
      return 50'000'000;
    default:
      return 2'000'000'000;
  }
}

}  // namespace

bool settledNow(const FolderStamp& stamp, const std::string& hostDir) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec& newest = stamp.mtime < stamp.ctime ? stamp.ctime : stamp.mtime;
  // On ext4 a change 30 ms old gives 30,000,000, not above 50,000,000, so the folder is not
  // settled; at 60 ms it is. A stamp in the future gives a negative age and is not settled either.
  int64_t age = (static_cast<int64_t>(now.tv_sec) - newest.tv_sec) * 1'000'000'000 + (now.tv_nsec - newest.tv_nsec);
  return age > granularityNs(hostDir);
}

bool FolderStamp::operator==(const FolderStamp& o) const {
  // The change time is compared too, because a program can set the modification time back, but
  // doing so moves the change time.
  return key == o.key && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
         ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

FolderStamp stampOf(const struct stat& folder) {
  FolderStamp stamp;
  stamp.key = FolderKey{static_cast<uint64_t>(folder.st_dev), static_cast<uint64_t>(folder.st_ino)};
  stamp.mtime = folder.st_mtim;
  stamp.ctime = folder.st_ctim;
  return stamp;
}

bool stampFolder(const std::string& hostDir, FolderStamp& stamp) {
  struct stat st {};
  if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp = stampOf(st);
  return true;
}

bool insideRoot(const std::string& realPath, const std::string& rootReal) {
  if (rootReal == "/") return true;
  // The slash test keeps out a sibling that shares the prefix: with root /home/c, /home/c/x is
  // inside and /home/cd is not.
  return realPath == rootReal ||
         (realPath.size() > rootReal.size() && realPath.compare(0, rootReal.size(), rootReal) == 0 &&
          realPath[rootReal.size()] == '/');
}

uint64_t Listing::hashOf(uint32_t entry) const {
  const names::Fcb& fcb = entries_[entry].fcb;
  return hashText(std::string_view(fcb.data(), fcb.size()));
}

// Gives the place of hostName, or where it would be inserted. With A, B and D listed, B gives 1
// here and 2 in placeAfter; C gives 2 in both.
size_t Listing::placeOf(std::string_view hostName) const {
  size_t low = 0, high = size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (hostView(at(mid)) < hostName) low = mid + 1;
    else high = mid;
  }
  return low;
}

size_t Listing::placeAfter(std::string_view hostName) const {
  size_t low = 0, high = size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (hostView(at(mid)) <= hostName) low = mid + 1;
    else high = mid;
  }
  return low;
}

// The numbers 0, 1, 2 and so on map each place to the entry already there, so a place found before
// the call stays right; remove relies on this.
void Listing::keepOwnOrder() {
  if (!inReadOrder_) return;
  order_.resize(entries_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  inReadOrder_ = false;
}

// The hash narrows the search and comparing the FCB settles collisions. The pointer leads into
// entries_, which may move when an entry is added.
const ListedEntry* Listing::withDosName(const names::Fcb& fcb) const {
  uint32_t e = byDos_.find(hashText(std::string_view(fcb.data(), fcb.size())),
                           [&](uint32_t other) { return entries_[other].fcb == fcb; });
  return e == SlotIndex::kNone ? nullptr : &entries_[e];
}

uint32_t Listing::newEntry(std::string_view hostName, const names::Fcb& fcb, bool outsideLink) {
  ListedEntry entry;
  entry.hostAt = static_cast<uint32_t>(names_.size());
  entry.fcb = fcb;
  entry.outsideLink = outsideLink;
  names_.append(hostName);
  names_.push_back('\0');
  uint32_t e;
  if (!freeEntries_.empty()) {
    e = freeEntries_.back();
    freeEntries_.pop_back();
    entries_[e] = entry;
  } else {
    e = static_cast<uint32_t>(entries_.size());
    entries_.push_back(entry);
  }
  // The entry must be stored by now, because hashOf reads its FCB from entries_.
  byDos_.put(
      e, hashOf(e), [&](uint32_t other) { return entries_[other].fcb == fcb; },
      [&](uint32_t other) { return hashOf(other); });
  return e;
}

// Our own removals leave their names behind until they are half the store.
void Listing::compactNames() {
  // 5000 dead bytes in a store of 9000 are compacted (10000 against 9000), in one of 12000 they
  // are not. Only entries that have a place are copied, so remove takes its entry out of order_
  // first.
  if (deadNameBytes_ < 4096 || deadNameBytes_ * 2 < names_.size()) return;
  std::string kept;
  kept.reserve(names_.size() - deadNameBytes_);
  for (size_t place = 0; place < size(); ++place) {
    ListedEntry& entry = at(place);
    uint32_t at = static_cast<uint32_t>(kept.size());
    kept.append(hostView(entry)).push_back('\0');
    entry.hostAt = at;
  }
  names_.swap(kept);
  deadNameBytes_ = 0;
}

void Listing::add(const std::string& hostName, const std::string& dosName, bool outsideLink) {
  // In read order an appended entry would count as the last place, whatever its name.
  keepOwnOrder();
  remove(hostName);
  names::Fcb fcb = names::nameFcb(dosName);
  if (const ListedEntry* old = withDosName(fcb)) remove(std::string(hostView(*old)));
  uint32_t e = newEntry(hostName, fcb, outsideLink);
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(placeOf(hostName)), e);
  ++edits;
}

void Listing::remove(const std::string& hostName) {
  size_t place = placeOf(hostName);
  if (place == size() || hostView(at(place)) != hostName) return;
  keepOwnOrder();
  uint32_t e = order_[place];
  // The hash here and the name length below are read from the entry, so both come before the slot
  // is cleared.
  byDos_.erase(e, hashOf(e), [&](uint32_t other) { return hashOf(other); });
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(place));
  deadNameBytes_ += hostView(entries_[e]).size() + 1;
  entries_[e] = ListedEntry{};
  freeEntries_.push_back(e);
  compactNames();
  ++edits;
}

bool readListing(const std::string& hostDir, const std::string& rootReal, Listing& listing) {
  // The stamp is taken first: a change while the folder is read shows as a
  // changed stamp at the next look.
  FolderStamp stamp;
  if (!stampFolder(hostDir, stamp)) return false;
  // From here on a failure leaves the caller without the old listing, whereas a failed stamp
  // leaves it untouched.
  listing = Listing{};
  std::string& store = listing.names_;
  struct Seen {
    uint32_t at;
    uint16_t length;
    bool outsideLink;
  };
  std::vector<Seen> seen;
  auto take = [&](std::string_view name, unsigned char type) {
    if (name == "." || name == "..") return;
    Visibility v = visibility(hostDir, name.data(), type, rootReal);
    if (v == Visibility::Hidden) return;
    seen.push_back(Seen{static_cast<uint32_t>(store.size()), static_cast<uint16_t>(name.size()),
                        v == Visibility::OutsideLink});
    store.append(name);
    store.push_back('\0');
  };
  // Names a program read ahead of its start stand for a read of the folder
  // while its stamp is the same.
  if (!takeNamesReadAhead(hostDir, stamp, take)) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return false;
    while (dirent* d = readdir(dir)) take(d->d_name, d->d_type);
    closedir(dir);
  }
  // Must come before any view is made, since shrinking may move the text; seen holds offsets for
  // the same reason.
  store.shrink_to_fit();
  auto view = [&](const Seen& s) { return std::string_view(store.data() + s.at, s.length); };
  // This has to be the order placeOf and placeAfter compare by, or their binary searches would
  // miss entries.
  std::sort(seen.begin(), seen.end(), [&](const Seen& a, const Seen& b) { return view(a) < view(b); });

  std::vector<std::string_view> hostNames;
  hostNames.reserve(seen.size());
  for (const Seen& s : seen) hostNames.push_back(view(s));
  std::vector<std::string> dosNames = assignDosNames(
      hostNames, rememberedNames(stamp.key),
      [&](std::string_view host, const std::string& dos) { rememberNameLater(stamp.key, host, dos); });

  listing.hostDir = hostDir;
  listing.rootReal = rootReal;
  listing.stamp = stamp;
  listing.settled = settledNow(stamp, hostDir);
  listing.entries_.reserve(seen.size());
  listing.byDos_.reserve(seen.size(), [&](uint32_t e) { return listing.hashOf(e); });
  // Entries go in sorted, so entry i is also place i, which is what a fresh Listing in read order
  // takes for granted.
  for (size_t i = 0; i < seen.size(); ++i) {
    ListedEntry entry;
    entry.hostAt = seen[i].at;
    entry.fcb = names::nameFcb(dosNames[i]);
    entry.outsideLink = seen[i].outsideLink;
    uint32_t e = static_cast<uint32_t>(listing.entries_.size());
    listing.entries_.push_back(entry);
    // Unlike newEntry, this does not compare the FCB with those of earlier entries, so it rests on
    // the assigned DOS names being distinct.
    listing.byDos_.put(
        e, listing.hashOf(e), [](uint32_t) { return false; }, [&](uint32_t other) { return listing.hashOf(other); });
  }
  return true;
}

}  // namespace pcside::dos::hostfs
