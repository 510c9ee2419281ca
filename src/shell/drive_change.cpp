#include "shell/drive_change.h"

#include <string>

#include "pcside/dos/dos.h"
#include "shell/commands/directory_change.h"
#include "shell/directory_list.h"
#include "shell/directory_path.h"
#include "shell/main_screen.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// ALT+A .. ALT+H in drive order.
constexpr uint8_t kAltScanCodes[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23};

// Selects the drive and enters its root. A drive that DOS accepts but whose
// root cannot be entered (a floppy drive without a diskette) stays selected.
bool enterRoot(char letter) {
  const int drive = letter - 'A';
  if (dos::selectDrive(drive) != 0 || dos::currentDrive() != drive) return false;
  return dos::changeDirectory(std::string(1, letter) + ":\\") == 0;
}

}  // namespace

char DriveOfAltKey(uint8_t scanCode) {
  for (int i = 0; i < 8; ++i)
    if (kAltScanCodes[i] == scanCode) return static_cast<char>('A' + i);
  return 0;
}

void ChangeDriveFromAltKey() {
  if (char letter = DriveOfAltKey(ScanCode)) ChangeDrive(letter);
}

void ChangeDrive(char letter) {
  const std::string before = CurrentFullPath();
  if (!enterRoot(letter)) {
    ShowStatus(std::string("Possible Problem With Drive ") + letter + ":");
    return;
  }
  FinishDirectoryChange("Drive & Path Changed.", before);
  ShowVolumeLabel();
}

}  // namespace varnok
