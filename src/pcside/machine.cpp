#include "pcside/machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pcside/machine_log.h"

namespace pcside {
namespace {

MachineState* g_state = nullptr;
int g_fd = -1;  // kept open to grow the file
std::string g_path;
void (*g_beforeDetach[4])() = {};

constexpr uint64_t kPage = 4096;

uint64_t wholePages(uint64_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// Grows the file to `size` bytes with room on its file system for the new
// part, so that a full disk or tmpfs shows here (the area is full) and not
// as SIGBUS at the first touch of a page. (The fixed part is only sized:
// reserving it costs more than the rest of a power-on.)
bool growFile(int fd, uint64_t from, uint64_t size) {
  if (fallocate(fd, 0, static_cast<off_t>(from), static_cast<off_t>(size - from)) == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  return ftruncate(fd, static_cast<off_t>(size)) == 0;
}

// Maps the whole address space the file may grow to: pages past its end
// cannot be touched (SIGBUS) until some program of the run grows it.
bool mapFile(int fd) {
  void* p = mmap(nullptr, kMachineMaxBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  // The file is mostly holes and touched here and there: no readahead, which
  // on a disk file system fills large folios of zeroes around every first touch.
  madvise(p, kMachineMaxBytes, MADV_RANDOM);
  // Held for sharing while we are on the machine: a file that nobody holds
  // is one a killed run left behind (removeLeftMachineFiles).
  flock(fd, LOCK_SH);
  g_state = static_cast<MachineState*>(p);
  g_fd = fd;
  return true;
}

// What attach checks, as read before it learns the file's size: another
// program of the run (`pcside screen` looks on while one runs) may grow the
// file meanwhile, and grows it before its header says so.
struct Header {
  uint32_t magic, layoutVersion;
  uint64_t fileBytes;
  MachineArea attrFallback, shortNameLog;
  uint32_t scriptTokenCount, scriptPosition, scriptPoolUsed, scriptCapacity;
  uint64_t scriptAt;
};

Header headerOf(const MachineState& s) {
  return {s.magic, s.layoutVersion, s.fileBytes, s.attrFallback, s.shortNameLog, s.scriptTokenCount,
          s.scriptPosition, s.scriptPoolUsed, s.scriptCapacity, s.scriptAt};
}

bool scriptFits(const Header& h, uint64_t fileSize) {
  if (h.scriptAt == 0) return h.scriptTokenCount == 0 && h.scriptPoolUsed == 0;
  uint64_t used = uint64_t{h.scriptTokenCount} * sizeof(ScriptToken) + h.scriptPoolUsed;
  if (h.scriptAt < kMachineFixedBytes || h.scriptAt % kPage != 0 || used > h.scriptCapacity ||
      h.scriptAt > fileSize || h.scriptCapacity > fileSize - h.scriptAt || h.scriptPosition > h.scriptTokenCount)
    return false;
  // Every dump path ends inside the pool.
  return h.scriptPoolUsed == 0 || machineBytesAt(h.scriptAt + used - 1)[0] == 0;
}

// The header fits the file of fileSize bytes (and the mapping).
bool consistent(const Header& h, uint64_t fileSize) {
  if (fileSize > kMachineMaxBytes) fileSize = kMachineMaxBytes;
  return h.magic == kMachineMagic && h.layoutVersion == kMachineLayoutVersion && h.fileBytes >= kMachineFixedBytes &&
         h.fileBytes <= fileSize && areaFits(h.attrFallback, fileSize) && areaFits(h.shortNameLog, fileSize) &&
         scriptFits(h, fileSize);
}

}  // namespace

MachineState& machine() { return *g_state; }
bool machineAttached() { return g_state != nullptr; }
const void* machineMapping() { return g_state; }
const std::string& machinePath() { return g_path; }

void beforeDetach(void (*hook)()) {
  for (auto*& slot : g_beforeDetach)
    if (slot == hook || !slot) {
      slot = hook;
      return;
    }
}

void detachMachine() {
  for (auto* hook : g_beforeDetach)
    if (hook) hook();
  if (g_state) munmap(g_state, kMachineMaxBytes);
  if (g_fd >= 0) close(g_fd);
  g_state = nullptr;
  g_fd = -1;
  g_path.clear();
}

void setPowerOnDefaults(MachineState& s) {
  s.magic = kMachineMagic;
  s.layoutVersion = kMachineLayoutVersion;
  for (int i = 0; i < kRows * kColumns; ++i) {
    s.video[i * 2] = ' ';
    s.video[i * 2 + 1] = 0x07;
  }
  s.videoMode = 3;
  s.cursorStart = 6;
  s.cursorEnd = 7;
  s.memoryKilobytes = 640;
  s.modelByte = 0xFE;
  // Bits 6-7: two floppy drives (count - 1), bits 4-5: 80 x 25 colour,
  // bit 0: floppies present, bits 14-15: one printer.
  s.equipmentWord = (1u << 14) | (1u << 6) | (2u << 4) | 1u;
  s.currentDrive = 2;
  s.breakFlag = 0;
  s.dosMajor = 3;
  s.dosMinor = 30;
  s.dosConsoleAttribute = -1;
  std::strcpy(s.comspec, "C:\\COMMAND.COM");
}

bool createMachine(const std::string& path) {
  detachMachine();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (ftruncate(fd, kMachineFixedBytes) != 0 || !mapFile(fd)) {
    int saved = errno;
    close(fd);
    errno = saved;
    return false;
  }
  g_path = path;
  setPowerOnDefaults(*g_state);
  g_state->fileBytes = kMachineFixedBytes;
  return true;
}

bool attachMachine(const std::string& path) {
  detachMachine();
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kMachineFixedBytes)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  if (!mapFile(fd)) {  // no room for the address space (say why)
    int saved = errno;
    close(fd);
    errno = saved;
    return false;
  }
  Header header = headerOf(*g_state);
  if (fstat(fd, &st) != 0 || !consistent(header, static_cast<uint64_t>(st.st_size))) {
    detachMachine();
    errno = EINVAL;
    return false;
  }
  g_path = path;
  return true;
}

uint64_t growMachine(uint64_t bytes) {
  if (!g_state || g_fd < 0) return 0;
  uint64_t at = g_state->fileBytes;
  bytes = wholePages(bytes);
  if (bytes == 0 || at > kMachineMaxBytes || bytes > kMachineMaxBytes - at) return 0;
  if (!growFile(g_fd, at, at + bytes)) return 0;
  g_state->fileBytes = at + bytes;
  return at;
}

char* machineBytesAt(uint64_t offset) { return reinterpret_cast<char*>(g_state) + offset; }

}  // namespace pcside
