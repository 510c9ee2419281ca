#include "shell/boxes.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {

bool CheckSelectedFile() {
  // A sub-directory exists by its name too, so the attribute decides; the
  // placeholder and a file deleted since the list was read are not found.
  const DirectoryEntry& entry = SelectedEntry();
  if ((entry.Attribute & kSubDirectoryBit) == 0 && toolkit::FileExists(entry.Name)) return true;
  ShowStatus("Invalid Operation...");
  return false;
}

}  // namespace varnok
