/*
 * Finds the configured volume by name and opens it as a disk image or a host folder.
 */
#include "outside/amiga/volume.h"

#include <sys/stat.h>

#include "outside/amiga/adf/image_volume.h"
#include "outside/amiga/folder_volume.h"
#include "pcside/machine.h"
#include "pcside/text.h"

namespace amiga {

std::string openVolume(const std::string& name, std::shared_ptr<Volume>& volume) {
  for (const pcside::AmigaVolume& v : pcside::machine().amiga) {
    if (!v.name[0] || pcside::text::asciiUpper(v.name) != name) continue;
    struct stat st {};
    // A path that is a regular file is opened as an image even without the image flag; a failing
    // stat leaves the choice to the flag.
    bool isFile = stat(v.hostPath, &st) == 0 && S_ISREG(st.st_mode);
    if (v.isImage || isFile) return adf::openImageVolume(name, v.hostPath, volume);
    return openFolderVolume(name, v.hostPath, v.sidecars, volume);
  }
  return "No such Amiga volume " + name + ":";
}

}  // namespace amiga
