#include "shell/main_screen.h"

#include <cstdint>
#include <string>

#include "pcside/bios.h"
#include "pcside/dos/dos.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

constexpr int kMenuWidth = 78;
const char* const kMenuLines[] = {
    "FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView",
    " DIR: Change Make Remove -Par =Prev \\Root",
    "DISK: Verify Copy Initialize",
    " JAN: Jlink ARead AWrite ATime AMouse",
    " SYS: Info Envir Shell F1Help F2Assist F3KeyHelp",
};

// Command letters that are not the first letter of their word, and the
// F-key names: shown in normal colours over the reverse panel.
struct Highlight {
  int column, row;
  const char* text;
};
constexpr Highlight kHighlights[] = {
    {44, 19, "P"}, {53, 19, "d"}, {55, 19, "E"}, {61, 19, "x"}, {12, 20, "g"}, {8, 21, "V"},
    {28, 21, "z"}, {10, 23, "f"}, {16, 23, "i"}, {25, 23, "F1"}, {32, 23, "F2"}, {41, 23, "F3"},
};

// The shell's heap: at most 65360 bytes beside its code, data and a 60000-byte
// stack. Its fixed tables (the 255 directory entries among them) live in the
// data segment, so the heap holds nothing while the main screen is shown.
constexpr long kShellHeapBytes = 65360;
constexpr long kShellHeapHeldBytes = 0;

std::string freeSpaceText() {
  dos::DiskSpace space{};
  if (dos::diskSpace(0, space) != 0) space = dos::DiskSpace{};
  // Whole kilobytes, kept wide: drives of 32 MB and more show their true figure.
  const uint64_t freeK = space.freeBytes / 1024;
  const uint64_t totalK = space.totalBytes / 1024;
  if (freeK < 1000) return "SPACE: " + std::to_string(freeK) + "K:" + std::to_string(totalK) + "K";
  return "SPACE: " + std::to_string(freeK / 1024) + "MB:" + std::to_string(totalK / 1024) + "MB";
}

std::string directoryText() {
  std::string path;
  if (dos::getCurrentDirectory(0, path) != 0) path.clear();
  const size_t slash = path.rfind('\\');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.empty() ? "<<ROOT>>" : last;
}

char driveLetter() {
  const int drive = dos::currentDrive();
  return drive >= 0 && drive <= 7 ? static_cast<char>('A' + drive) : '\x01';
}

}  // namespace

int ShellHeapFreeK() { return static_cast<int>((kShellHeapBytes - kShellHeapHeldBytes) / 1024); }

void MainScreen() {
  toolkit::WriteAt(38, 25, "VARNOK V1.4sw");
  toolkit::DrawBox(1, 1, 80, 17, false);
  toolkit::SetColours(0, 7, 'H');
  toolkit::DrawBox(1, 17, 80, 24, false);
  int row = 19;
  for (const char* line : kMenuLines) {
    std::string text = line;
    text.resize(kMenuWidth, ' ');
    toolkit::WriteAt(2, row++, text);
  }
  toolkit::SetColours(7, 0, 'H');
  for (const Highlight& h : kHighlights) toolkit::WriteAt(h.column, h.row, h.text);
}

void DrawInfoLine() {
  toolkit::WriteAt(2, 18, std::string(77, ' '));
  toolkit::WriteAt(43, 18, freeSpaceText());
  toolkit::WriteAt(8, 18, "DIR: " + directoryText());
  toolkit::WriteAt(63, 18,
                   "RAM: " + std::to_string(ShellHeapFreeK()) + "K:" +
                       std::to_string(pcside::bios::memorySizeK()) + "K");
  toolkit::WriteAt(2, 18, std::string("DR: ") + driveLetter());
}

void ShowVolumeLabel() { toolkit::WriteAt(26, 18, "VOL: " + VolumeLabel); }

}  // namespace varnok
