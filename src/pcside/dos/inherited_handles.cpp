/*
 * Hands redirected standard handles to a child process through its environment. In the parent,
 * handlesToPass describes them as text and names the descriptor to give the child; in the child,
 * adoptInheritedHandle reads the variable of the same number and fills the slot. parse has to
 * accept what handlesToPass writes, so a change to the text must be made on both sides.
 */
#include "pcside/dos/inherited_handles.h"

#include <fcntl.h>

#include <cstdlib>

#include "pcside/machine.h"

namespace pcside::dos {
namespace {

std::string variableName(int handle) { return "PCSIDE_HANDLE" + std::to_string(handle); }

// "DEVICE,ACCESS,DRIVE,HOSTPATH"; false when the text is not of that form.
bool parse(const std::string& text, OpenFile& file) {
  int fields[3];
  size_t pos = 0;
  for (int& field : fields) {
    size_t comma = text.find(',', pos);
    // One to three digits per number, so the int cannot overflow; a sign or blank is refused
    // below.
    if (comma == std::string::npos || comma == pos || comma - pos > 3) return false;
    field = 0;
    for (size_t i = pos; i < comma; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      field = field * 10 + (text[i] - '0');
    }
    pos = comma + 1;
  }
  if (fields[0] > static_cast<int>(DeviceKind::Clock) || fields[1] > kOpenReadWrite || fields[2] >= kDriveCount)
    return false;
  file.device = static_cast<DeviceKind>(fields[0]);
  file.access = fields[1];
  file.driveIndex = fields[2];
  // The path comes last and takes the rest of the text, commas included: 0,1,2,/tmp/a,b gives the
  // path /tmp/a,b.
  file.hostPath = text.substr(pos);
  return true;
}

}  // namespace

void adoptInheritedHandle(int handle, OpenFile& slot) {
  const char* value = std::getenv(variableName(handle).c_str());
  if (!value) return;
  // Filled apart from the slot, so any early return leaves the slot as it was.
  OpenFile file;
  if (!parse(value, file)) return;
  if (file.device == DeviceKind::None) {
    // The file is the host descriptor of the handle's number, if the parent
    // really left one there.
    if (fcntl(handle, F_GETFD) < 0) return;
    file.fd = handle;
  } else {
    file.hostPath.clear();
  }
  file.used = true;
  slot = std::move(file);
}

std::vector<PassedHandle> handlesToPass() {
  std::vector<PassedHandle> passed;
  for (int h = 0; h < kPassedHandleCount; ++h) {
    OpenFile* file = openFileOf(h);
    if (!file || file->device == DeviceKind::Console) continue;
    // A file entry without a host descriptor has nothing the child could inherit.
    if (file->device == DeviceKind::None && file->fd < 0) continue;
    std::string value = std::to_string(static_cast<int>(file->device)) + "," + std::to_string(file->access) + "," +
                        std::to_string(file->driveIndex) + "," +
                        (file->device == DeviceKind::None ? file->hostPath : std::string());
    passed.push_back({h, file->device == DeviceKind::None ? file->fd : -1, file->device == DeviceKind::Null,
                      variableName(h) + "=" + value});
  }
  return passed;
}

}  // namespace pcside::dos
