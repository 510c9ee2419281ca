#include "pcside/dos/hostfs/short_name_memory.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <functional>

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

struct Index {
  uint64_t powerOnId = 0;
  const MachineState* state = nullptr;
  LogCursor readUpTo;
  FolderKey current;  // of the names last read
  std::unordered_map<FolderKey, RememberedNames, KeyHash> folders;
};

Index& index() {
  static Index i;
  return i;
}

void apply(RememberedNames& names, const std::string& host, const std::string& dos) { names.set(host, dos); }

std::string capitals(std::string_view host) {
  std::string out(host);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

void readRecord(Index& i, std::string_view r) {
  if (r.empty()) return;
  uint8_t kind = static_cast<uint8_t>(r[0]);
  if (kind == kFolder) {
    if (r.size() != 17) return;
    std::memcpy(&i.current.device, r.data() + 1, 8);
    std::memcpy(&i.current.inode, r.data() + 9, 8);
  } else if (kind == kCapitals) {
    std::string host(r.substr(1));
    apply(i.folders[i.current], host, capitals(host));
  } else if (r.size() >= 1u + kind) {
    apply(i.folders[i.current], std::string(r.substr(1 + kind)), std::string(r.substr(1, kind)));
  }
}

// Reads what this or another program of the power-on has logged since.
Index& synced() {
  Index& i = index();
  MachineState& m = machine();
  powerOn();
  if (i.powerOnId != m.powerOnId || i.state != &m) {
    i = Index{};
    i.powerOnId = m.powerOnId;
    i.state = &m;
  }
  readNewRecords(m.shortNameLog, i.readUpTo, [&](std::string_view r, uint64_t) { readRecord(i, r); });
  return i;
}

// Logs the name, after the folder's record when the last name logged is
// of another folder.
bool logName(Index& i, const FolderKey& folder, const std::string& hostName, const std::string& dosName) {
  MachineArea& log = machine().shortNameLog;
  if (dosName.size() > kLongestDosName || hostName.empty()) return false;
  if (!(folder == i.current) || (i.readUpTo.chunk == 0 && i.readUpTo.offset == 0)) {
    char record[17];
    record[0] = static_cast<char>(kFolder);
    std::memcpy(record + 1, &folder.device, 8);
    std::memcpy(record + 9, &folder.inode, 8);
    if (!appendRecord(log, i.readUpTo, std::string_view(record, sizeof record))) return false;
    i.current = folder;
  }
  std::string record;
  if (dosName == capitals(hostName)) {
    record = static_cast<char>(kCapitals) + hostName;
  } else {
    record = static_cast<char>(dosName.size()) + dosName + hostName;
  }
  return appendRecord(log, i.readUpTo, record);
}

}  // namespace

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

void forgetReadLog() { index() = Index{}; }

const RememberedNames& rememberedNames(const FolderKey& folder) {
  static const RememberedNames kNone;
  Index& i = synced();
  auto it = i.folders.find(folder);
  return it == i.folders.end() ? kNone : it->second;
}

bool rememberName(const FolderKey& folder, const std::string& hostName, const std::string& dosName) {
  Index& i = synced();
  bool logged = logName(i, folder, hostName, dosName);
  apply(i.folders[folder], hostName, dosName);
  return logged;
}

}  // namespace pcside::dos::hostfs
