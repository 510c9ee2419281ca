#include "pcside/dos/hostfs/short_name_memory.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "pcside/machine.h"
#include "pcside/machine_log.h"

namespace pcside::dos::hostfs {
namespace {

struct KeyHash {
  size_t operator()(const FolderKey& k) const { return std::hash<uint64_t>{}(k.device * 0x9E3779B97F4A7C15ull ^ k.inode); }
};

// The log's records: a folder (kFolder, device and inode, 8 bytes each)
// that the names after it are in; a name (the DOS name's length, the DOS
// name, the host name); or a name whose DOS name is the host name in capitals
// (kCapitals, the host name), as most 8.3 host names are.
constexpr uint8_t kFolder = 0xFF;
constexpr uint8_t kCapitals = 0xFE;
constexpr size_t kLongestDosName = 0xFD;

// A stretch of the log holding names of one folder, not yet read into it.
struct Run {
  LogCursor from, to;
};

struct Folder {
  RememberedNames names;
  std::vector<Run> unread;
};

// A program reads the log as far as where each folder's names are, and a
// folder's names only when it is asked for: a program started late in a
// power-on pays for the folders it looks at, not for every name given.
struct Index {
  uint64_t powerOnId = 0;
  const MachineState* state = nullptr;
  LogCursor readUpTo;
  bool open = false;       // the names at the log's end are of `openFolder`,
  FolderKey openFolder;    // read into it up to openFrom
  LogCursor openFrom;
  std::unordered_map<FolderKey, Folder, KeyHash> folders;
};

Index& index() {
  static Index i;
  return i;
}

std::string capitals(std::string_view host) {
  std::string out(host);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

void applyName(RememberedNames& names, std::string_view r) {
  if (r.empty()) return;
  uint8_t kind = static_cast<uint8_t>(r[0]);
  if (kind == kFolder) return;
  if (kind == kCapitals) {
    names.set(r.substr(1), capitals(r.substr(1)));
  } else if (r.size() >= 1u + kind) {
    names.set(r.substr(1 + kind), r.substr(1, kind));
  }
}

// The names at the log's end from here on are of `folder`; those before
// are left for the folder they are of.
void openRun(Index& i, const FolderKey& folder) {
  if (i.open && !(i.openFrom == i.readUpTo)) i.folders[i.openFolder].unread.push_back({i.openFrom, i.readUpTo});
  i.open = true;
  i.openFolder = folder;
  i.openFrom = i.readUpTo;
}

// Reads what this or another program of the power-on has logged since, as
// far as which folder each name is of.
Index& synced() {
  Index& i = index();
  MachineState& m = machine();
  powerOn();
  if (i.powerOnId != m.powerOnId || i.state != &m) {
    i = Index{};
    i.powerOnId = m.powerOnId;
    i.state = &m;
  }
  readNewRecords(m.shortNameLog, i.readUpTo, [&](std::string_view r, uint64_t) {
    if (r.size() == 17 && static_cast<uint8_t>(r[0]) == kFolder) {
      FolderKey folder;
      std::memcpy(&folder.device, r.data() + 1, 8);
      std::memcpy(&folder.inode, r.data() + 9, 8);
      openRun(i, folder);
    }
  });
  return i;
}

// The folder's names, read up to the log's end (nullptr: it has none).
Folder* readFolder(Index& i, const FolderKey& key) {
  auto it = i.folders.find(key);
  bool openHere = i.open && i.openFolder == key && !(i.openFrom == i.readUpTo);
  if (it == i.folders.end() && !openHere) return nullptr;
  Folder& f = i.folders[key];
  const MachineArea& log = machine().shortNameLog;
  auto apply = [&](std::string_view r, uint64_t) { applyName(f.names, r); };
  for (const Run& run : f.unread) {
    LogCursor c = run.from;
    readNewRecords(log, c, apply, &run.to);
  }
  f.unread.clear();
  f.unread.shrink_to_fit();
  if (openHere) {
    LogCursor c = i.openFrom;
    readNewRecords(log, c, apply, &i.readUpTo);
    i.openFrom = i.readUpTo;
  }
  return &f;
}

// Logs the name, after the folder's record when the names at the log's end
// are of another folder.
bool logName(Index& i, const FolderKey& folder, const std::string& hostName, const std::string& dosName) {
  MachineArea& log = machine().shortNameLog;
  if (dosName.size() > kLongestDosName || hostName.empty()) return false;
  if (!i.open || !(i.openFolder == folder)) {
    char record[17];
    record[0] = static_cast<char>(kFolder);
    std::memcpy(record + 1, &folder.device, 8);
    std::memcpy(record + 9, &folder.inode, 8);
    if (i.open) openRun(i, i.openFolder);  // what was open until here stays with its folder
    if (!appendRecord(log, i.readUpTo, std::string_view(record, sizeof record))) return false;
    i.open = true;
    i.openFolder = folder;
    i.openFrom = i.readUpTo;
  }
  std::string record;
  if (dosName == capitals(hostName)) {
    record = static_cast<char>(kCapitals) + hostName;
  } else {
    record = static_cast<char>(dosName.size()) + dosName + hostName;
  }
  if (!appendRecord(log, i.readUpTo, record)) return false;
  i.openFrom = i.readUpTo;  // the caller puts the name into the folder itself
  return true;
}

// Names given while a folder was read, not logged yet.
struct GivenName {
  FolderKey folder;
  std::string hostName, dosName;
};
// A few hundred at most: a big folder's are logged as they come, so that
// they are not held twice over.
constexpr size_t kMostGivenLater = 256;
// Never destroyed: they are logged at exit.
std::vector<GivenName>& givenNames() {
  static auto* names = new std::vector<GivenName>;
  return *names;
}

bool rememberNow(const FolderKey& folder, const std::string& hostName, const std::string& dosName) {
  Index& i = synced();
  readFolder(i, folder);  // the names logged before this one come first
  bool logged = logName(i, folder, hostName, dosName);
  i.folders[folder].names.set(hostName, dosName);
  return logged;
}

}  // namespace

void rememberNameLater(const FolderKey& folder, std::string_view hostName, const std::string& dosName) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(flushGivenNames);
    beforeDetach(flushGivenNames);  // they are the attached machine's names
  }
  std::vector<GivenName>& given = givenNames();
  given.push_back({folder, std::string(hostName), dosName});
  if (given.size() >= kMostGivenLater) flushGivenNames();
}

void flushGivenNames() {
  std::vector<GivenName>& given = givenNames();
  if (given.empty() || !machineAttached()) return;
  std::vector<GivenName> names;
  names.swap(given);
  // Nothing else logs meanwhile: the log is read up once, and each folder's
  // names (they come a folder at a time) are made room for at once.
  Index& i = synced();
  for (size_t at = 0; at < names.size();) {
    const FolderKey folder = names[at].folder;
    size_t end = at, bytes = 0;
    for (; end < names.size() && names[end].folder == folder; ++end)
      bytes += names[end].hostName.size() + names[end].dosName.size();
    readFolder(i, folder);  // the names logged before these come first
    RememberedNames& kept = i.folders[folder].names;
    kept.reserve(end - at, bytes);
    for (; at < end; ++at) {
      logName(i, folder, names[at].hostName, names[at].dosName);
      kept.set(names[at].hostName, names[at].dosName);
    }
  }
}

uint64_t powerOn() {
  MachineState& m = machine();
  if (m.powerOnId == 0) {
    uint64_t id = 0;
    if (getrandom(&id, sizeof id, GRND_NONBLOCK) != sizeof id) {
      struct timespec ts {};
      clock_gettime(CLOCK_REALTIME, &ts);
      id = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 20) ^ static_cast<uint64_t>(getpid());
    }
    m.powerOnId = id ? id : 1;
  }
  return m.powerOnId;
}

void forgetReadLog() {
  flushGivenNames();  // as a program leaves them before the next begins
  index() = Index{};
}

const RememberedNames& rememberedNames(const FolderKey& folder) {
  static const RememberedNames kNone;
  flushGivenNames();
  Folder* f = readFolder(synced(), folder);
  return f ? f->names : kNone;
}

bool rememberName(const FolderKey& folder, const std::string& hostName, const std::string& dosName) {
  flushGivenNames();
  return rememberNow(folder, hostName, dosName);
}

}  // namespace pcside::dos::hostfs
