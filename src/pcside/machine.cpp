#include "pcside/machine.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pcside {
namespace {

MachineState* g_state = nullptr;
std::string g_path;

bool mapFile(int fd) {
  void* p = mmap(nullptr, sizeof(MachineState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  g_state = static_cast<MachineState*>(p);
  return true;
}

}  // namespace

MachineState& machine() { return *g_state; }
bool machineAttached() { return g_state != nullptr; }
const void* machineMapping() { return g_state; }
const std::string& machinePath() { return g_path; }

void detachMachine() {
  if (g_state) munmap(g_state, sizeof(MachineState));
  g_state = nullptr;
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
  if (ftruncate(fd, sizeof(MachineState)) != 0 || !mapFile(fd)) {
    int saved = errno;
    close(fd);
    errno = saved;
    return false;
  }
  close(fd);
  g_path = path;
  setPowerOnDefaults(*g_state);
  return true;
}

bool attachMachine(const std::string& path) {
  detachMachine();
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(MachineState)) ||
      !mapFile(fd)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  close(fd);
  if (g_state->magic != kMachineMagic || g_state->layoutVersion != kMachineLayoutVersion) {
    detachMachine();
    errno = EINVAL;
    return false;
  }
  g_path = path;
  return true;
}

}  // namespace pcside
