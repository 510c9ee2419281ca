// A host folder as an Amiga volume. Names are found case-blind and kept in
// the case the folder has them. A host symlink counts only when its target
// stays inside the volume. An emulator's folder keeps each file's
// protection, date and comment in a sidecar beside it, which is never shown
// as a file, goes along when the file is renamed or deleted, and is written
// for a new file where the folder's other files have one (or always, when
// the machine says so).
#pragma once

#include <memory>
#include <string>

#include "outside/amiga/volume.h"
#include "pcside/machine.h"

namespace amiga {

// Returned by find when the name is a link that leads out of the volume.
constexpr const char* kLeavesVolume = "leaves its volume";

std::string openFolderVolume(const std::string& volumeName, const std::string& folder, pcside::AmigaSidecars sidecars,
                             std::shared_ptr<Volume>& volume);

}  // namespace amiga
