// Host paths of folder volumes: where a path really leads, and whether it
// stays below a folder.
#pragma once

#include <optional>
#include <string>

namespace amiga {

std::optional<std::string> realPath(const std::string& path);

// Whether path is folder or lies below it (both real paths).
bool inside(const std::string& path, const std::string& folder);

}  // namespace amiga
