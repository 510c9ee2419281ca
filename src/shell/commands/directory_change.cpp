#include "shell/commands/directory_change.h"

#include "pcside/dos/dos.h"
#include "shell/directory_list.h"
#include "shell/main_screen.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// The drive number (0 = A:) a target names, or -1 when it names none.
int driveOfTarget(const std::string& target) {
  if (target.size() < 2 || target[1] != ':') return -1;
  const char letter = target[0];
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

}  // namespace

bool EnterDirectory(const std::string& target) {
  // DOS changes a named drive's own directory without selecting the drive.
  if (dos::changeDirectory(target) != 0) return false;
  const int drive = driveOfTarget(target);
  if (drive < 0) return true;
  return dos::selectDrive(drive) == 0 && dos::currentDrive() == drive;
}

void FinishDirectoryChange(std::string_view report, const std::string& pathBefore) {
  DrawInfoLine();
  ShowStatus(report);
  PreviousDirectory = pathBefore;
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
}

}  // namespace varnok
