// A machine for fuzz targets that need drives: booted once per process on a
// fresh folder below /tmp (removed at exit), headless.
#pragma once

#include <string>

namespace fuzzsupport {

// ini is the machine.ini text; prepare makes the drives' folders and files
// in the folder before the machine boots. Returns the folder.
const std::string& machineFolder(const std::string& ini, void (*prepare)(const std::string& folder));

}  // namespace fuzzsupport
