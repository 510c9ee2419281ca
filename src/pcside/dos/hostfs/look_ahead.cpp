#include "pcside/dos/hostfs/look_ahead.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "pcside/dos/hostfs/relative_xattr.h"

namespace pcside::dos::hostfs {
namespace {

// A folder's first screenful and more; a bigger folder's other entries are
// read as they are searched.
constexpr size_t kMostEntries = 512;
// How many entries are read between two looks at goOn, at most, and how
// long: on a slow share, a few entries take long already.
constexpr unsigned kEntriesPerLook = 8;
constexpr auto kTimePerLook = std::chrono::microseconds(50);
// Values are a few dozen bytes; a bigger one is read when asked for.
constexpr size_t kLongestValue = 128;

struct Entry {
  ino_t inode = 0;
  struct timespec changed {};
  int error = 0;      // the read's errno, 0 when `value` holds the value
  std::string value;
  bool taken = false;
};

struct LookedAhead {
  std::string hostDir;
  FolderKey key;
  std::string name;
  std::unordered_map<std::string, Entry> entries;
  size_t taken = 0;
  // The folder's names as read, each ended by a NUL and followed by its
  // entry type; kept when all were read from a folder that was settled.
  FolderStamp stamp;
  std::string names;
  bool namesHold = false;
};

LookedAhead& looked() {
  static LookedAhead l;
  return l;
}

// One entry as a search would read it, links followed; false when it is
// not to be kept (gone, or a value too long to keep).
bool readEntry(int folderFd, const std::string& hostDir, const char* hostName, const char* name, Entry& e) {
  struct stat st {};
  if (fstatat(folderFd, hostName, &st, 0) != 0) return false;
  char buffer[kLongestValue];
  ssize_t n = readXattrAt(folderFd, hostDir, hostName, name, buffer, sizeof buffer);
  if (n < 0 && errno == ERANGE) return false;
  e.inode = st.st_ino;
  e.changed = st.st_ctim;
  e.error = n < 0 ? errno : 0;
  if (n >= 0) e.value.assign(buffer, static_cast<size_t>(n));
  return true;
}

// The name in `names` at `at`, with its entry type; `at` moves past both.
std::string_view nextName(const std::string& names, size_t& at, unsigned char& type) {
  std::string_view name(names.data() + at);
  type = static_cast<unsigned char>(names[at + name.size() + 1]);
  at += name.size() + 2;
  return name;
}

}  // namespace

void lookAhead(const std::string& hostDir, const char* name, const std::function<bool()>& goOn) {
  forgetLookAhead();
  int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat folder {};
  DIR* dir = fstat(fd, &folder) == 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    close(fd);
    return;
  }
  LookedAhead& l = looked();
  l.hostDir = hostDir;
  l.key = FolderKey{static_cast<uint64_t>(folder.st_dev), static_cast<uint64_t>(folder.st_ino)};
  l.name = name;
  // The stamp is taken first, as a read of the folder takes it.
  l.stamp = stampOf(folder);
  bool settled = settledNow(l.stamp, hostDir), allRead = false, goingOn = true;
  // A look at goOn is a call: a few entries, or a short while, between two.
  unsigned sinceLook = 0;
  auto lookedAt = std::chrono::steady_clock::now();
  auto goesOn = [&] {
    if (++sinceLook < kEntriesPerLook && std::chrono::steady_clock::now() - lookedAt < kTimePerLook) return true;
    sinceLook = 0;
    goingOn = goOn();
    lookedAt = std::chrono::steady_clock::now();
    return goingOn;
  };
  // The names first, all of them (a small folder's in one read): they are
  // kept even when there is no time for the attributes.
  for (size_t count = 0; count <= kMostEntries && goesOn();) {
    const dirent* d = readdir(dir);
    if (!d) {
      allRead = true;
      break;
    }
    const char* hostName = d->d_name;
    if (hostName[0] == '.' && (hostName[1] == 0 || (hostName[1] == '.' && hostName[2] == 0))) continue;
    l.names.append(hostName).push_back('\0');
    l.names.push_back(static_cast<char>(d->d_type));
    ++count;
  }
  l.namesHold = allRead && settled;
  for (size_t at = 0; goingOn && at < l.names.size() && l.entries.size() < kMostEntries && goesOn();) {
    unsigned char type = 0;
    const char* hostName = nextName(l.names, at, type).data();
    Entry e;
    if (readEntry(fd, hostDir, hostName, name, e)) l.entries.emplace(hostName, std::move(e));
  }
  closedir(dir);
  if (!l.namesHold) std::string().swap(l.names);
  if (l.entries.empty() && !l.namesHold) forgetLookAhead();
}

bool takeNamesReadAhead(const std::string& hostDir, const FolderStamp& now,
                        const std::function<void(std::string_view name, unsigned char type)>& take) {
  LookedAhead& l = looked();
  if (!l.namesHold || l.hostDir != hostDir || !(l.stamp == now)) return false;
  for (size_t at = 0; at < l.names.size();) {
    unsigned char type = 0;
    std::string_view name = nextName(l.names, at, type);
    take(name, type);
  }
  l.namesHold = false;
  std::string().swap(l.names);
  return true;
}

bool lookedAhead(const std::string& hostDir, const FolderKey& key, const char* hostName, const char* name,
                 const struct stat& st, void* value, size_t size, ssize_t& n) {
  LookedAhead& l = looked();
  if (l.entries.empty() || !(l.key == key) || l.name != name || l.hostDir != hostDir) return false;
  auto it = l.entries.find(hostName);
  if (it == l.entries.end()) return false;
  Entry& e = it->second;
  if (e.taken || e.inode != st.st_ino || e.changed.tv_sec != st.st_ctim.tv_sec ||
      e.changed.tv_nsec != st.st_ctim.tv_nsec)
    return false;
  int error = e.error;
  if (error == 0 && size != 0 && e.value.size() > size) error = ERANGE;
  if (error == 0 && size != 0) std::memcpy(value, e.value.data(), e.value.size());
  n = error != 0 ? -1 : static_cast<ssize_t>(e.value.size());
  e.taken = true;
  if (++l.taken == l.entries.size()) forgetLookAhead();
  errno = error;
  return true;
}

void forgetLookAhead() { looked() = LookedAhead{}; }

}  // namespace pcside::dos::hostfs
