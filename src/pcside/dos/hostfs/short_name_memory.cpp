#include "pcside/dos/hostfs/short_name_memory.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "pcside/machine.h"

namespace pcside::dos::hostfs {
namespace {

struct KeyHash {
  size_t operator()(const FolderKey& k) const { return std::hash<uint64_t>{}(k.device * 0x9E3779B97F4A7C15ull ^ k.inode); }
};

// The log's records: device, inode (8 bytes each), the lengths of the DOS
// and host names (1 and 2 bytes), then the names.
constexpr size_t kHeaderBytes = 8 + 8 + 1 + 2;

struct Index {
  uint64_t powerOnId = 0;
  const MachineState* state = nullptr;
  uint32_t readUpTo = 0;
  std::unordered_map<FolderKey, RememberedNames, KeyHash> folders;
};

Index& index() {
  static Index i;
  return i;
}

void apply(RememberedNames& names, const std::string& host, const std::string& dos) {
  auto owner = names.hostOfDos.find(dos);
  if (owner != names.hostOfDos.end() && owner->second != host) names.dosOfHost.erase(owner->second);
  auto old = names.dosOfHost.find(host);
  if (old != names.dosOfHost.end() && old->second != dos) names.hostOfDos.erase(old->second);
  names.dosOfHost[host] = dos;
  names.hostOfDos[dos] = host;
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
  uint32_t end = std::min<uint32_t>(m.shortNameLogUsed, kShortNameLogBytes);
  while (i.readUpTo + kHeaderBytes <= end) {
    const char* at = m.shortNameLog + i.readUpTo;
    FolderKey key;
    std::memcpy(&key.device, at, 8);
    std::memcpy(&key.inode, at + 8, 8);
    uint8_t dosLength = static_cast<uint8_t>(at[16]);
    uint16_t hostLength;
    std::memcpy(&hostLength, at + 17, 2);
    if (i.readUpTo + kHeaderBytes + dosLength + hostLength > end) break;
    std::string dos(at + kHeaderBytes, dosLength);
    std::string host(at + kHeaderBytes + dosLength, hostLength);
    apply(i.folders[key], host, dos);
    i.readUpTo += static_cast<uint32_t>(kHeaderBytes + dosLength + hostLength);
  }
  return i;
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
  MachineState& m = machine();
  size_t size = kHeaderBytes + dosName.size() + hostName.size();
  bool logged = dosName.size() <= 255 && hostName.size() <= 0xFFFF &&
                m.shortNameLogUsed == i.readUpTo && m.shortNameLogUsed + size <= kShortNameLogBytes;
  if (logged) {
    char* at = m.shortNameLog + m.shortNameLogUsed;
    std::memcpy(at, &folder.device, 8);
    std::memcpy(at + 8, &folder.inode, 8);
    at[16] = static_cast<char>(dosName.size());
    uint16_t hostLength = static_cast<uint16_t>(hostName.size());
    std::memcpy(at + 17, &hostLength, 2);
    std::memcpy(at + kHeaderBytes, dosName.data(), dosName.size());
    std::memcpy(at + kHeaderBytes + dosName.size(), hostName.data(), hostName.size());
    m.shortNameLogUsed += static_cast<uint32_t>(size);
    i.readUpTo = m.shortNameLogUsed;
  }
  apply(i.folders[folder], hostName, dosName);
  return logged;
}

}  // namespace pcside::dos::hostfs
