#include "pcside/dos/hostfs/folder_listing.h"

#include <dirent.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "pcside/dos/hostfs/name_assignment.h"

namespace pcside::dos::hostfs {
namespace {

enum class Visibility { Hidden, Shown, OutsideLink };

bool endsWithProgramExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = names::upper(name.substr(name.size() - 4));
  return ext == ".COM" || ext == ".EXE";
}

// Plain files and folders are shown; links only as described in the header;
// pipes, sockets and device nodes never (a DOS program would hang on them).
Visibility visibility(const std::string& hostDir, const std::string& name, unsigned char type,
                      const std::string& rootReal) {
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
  if (!realpath(path.c_str(), real) || stat(real, &target) != 0) return Visibility::Hidden;
  if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) return Visibility::Hidden;
  if (insideRoot(real, rootReal)) return Visibility::Shown;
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

bool settledNow(const FolderStamp& stamp, const std::string& hostDir) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec& newest = stamp.mtime < stamp.ctime ? stamp.ctime : stamp.mtime;
  int64_t age = (static_cast<int64_t>(now.tv_sec) - newest.tv_sec) * 1'000'000'000 + (now.tv_nsec - newest.tv_nsec);
  return age > granularityNs(hostDir);
}

}  // namespace

bool FolderStamp::operator==(const FolderStamp& o) const {
  return key == o.key && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
         ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

bool stampFolder(const std::string& hostDir, FolderStamp& stamp) {
  struct stat st {};
  if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp.key = FolderKey{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  stamp.mtime = st.st_mtim;
  stamp.ctime = st.st_ctim;
  return true;
}

bool insideRoot(const std::string& realPath, const std::string& rootReal) {
  if (rootReal == "/") return true;
  return realPath == rootReal ||
         (realPath.size() > rootReal.size() && realPath.compare(0, rootReal.size(), rootReal) == 0 &&
          realPath[rootReal.size()] == '/');
}

void Listing::add(const std::string& hostName, const std::string& dosName, bool outsideLink) {
  remove(hostName);
  auto old = byDos.find(dosName);
  if (old != byDos.end()) remove(old->second->first);
  ListedEntry entry;
  entry.dosName = dosName;
  entry.fcb = names::nameFcb(dosName);
  entry.outsideLink = outsideLink;
  auto it = byHost.emplace(hostName, std::move(entry)).first;
  byDos[dosName] = it;
  ++edits;
}

void Listing::remove(const std::string& hostName) {
  auto it = byHost.find(hostName);
  if (it == byHost.end()) return;
  byDos.erase(it->second.dosName);
  byHost.erase(it);
  ++edits;
}

bool readListing(const std::string& hostDir, const std::string& rootReal, Listing& listing) {
  // The stamp is taken first: a change while the folder is read shows as a
  // changed stamp at the next look.
  FolderStamp stamp;
  if (!stampFolder(hostDir, stamp)) return false;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return false;
  struct Seen {
    std::string name;
    bool outsideLink;
  };
  std::vector<Seen> seen;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    Visibility v = visibility(hostDir, name, d->d_type, rootReal);
    if (v != Visibility::Hidden) seen.push_back(Seen{std::move(name), v == Visibility::OutsideLink});
  }
  closedir(dir);
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.name < b.name; });

  std::vector<std::string> hostNames;
  hostNames.reserve(seen.size());
  for (const Seen& s : seen) hostNames.push_back(s.name);
  std::vector<std::string> dosNames = assignDosNames(
      hostNames, rememberedNames(stamp.key),
      [&](const std::string& host, const std::string& dos) { rememberName(stamp.key, host, dos); });

  listing = Listing{};
  listing.hostDir = hostDir;
  listing.rootReal = rootReal;
  listing.stamp = stamp;
  listing.settled = settledNow(stamp, hostDir);
  listing.byDos.reserve(seen.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    ListedEntry entry;
    entry.dosName = dosNames[i];
    entry.fcb = names::nameFcb(dosNames[i]);
    entry.outsideLink = seen[i].outsideLink;
    auto it = listing.byHost.emplace_hint(listing.byHost.end(), std::move(hostNames[i]), std::move(entry));
    listing.byDos.emplace(dosNames[i], it);
  }
  return true;
}

}  // namespace pcside::dos::hostfs
