// Host paths of folder volumes: where a path really leads, whether it
// stays below a folder, and whether a folder tells names apart by case.
#pragma once

#include <optional>
#include <string>

namespace amiga {

std::optional<std::string> realPath(const std::string& path);

// Whether path is folder or lies below it (both real paths).
bool inside(const std::string& path, const std::string& folder);

// Whether the folder's file system tells names apart by case (and the folder
// is not one that folds case): there an entry found under the very name
// typed is that entry, with no need to read the folder for it. False when
// unsure.
bool namesExactIn(const std::string& folder);

}  // namespace amiga
