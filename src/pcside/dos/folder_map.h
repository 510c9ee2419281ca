// The DOS view of one host folder: which host entries DOS sees and the
// DOS name of each. Built from the folder as it is now, every time (no
// cache), in host-name order so that the same folder always maps the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pcside::dos {

struct FolderEntry {
  std::string hostName;
  std::string dosName;
  // A link to a host program outside the drive: it can be run and its link
  // removed or renamed, but DOS reaches nothing of its target otherwise.
  bool outsideLink = false;
};

// rootReal is the real path of the drive's root; a link is shown only
// when its target stays below it (or is a host program, see above).
std::vector<FolderEntry> listFolder(const std::string& hostDir, const std::string& rootReal);

// The entry of a DOS name (upper-case 8.3) in a folder.
std::optional<FolderEntry> findEntry(const std::string& hostDir, const std::string& rootReal,
                                     const std::string& dosName);

// Whether a host path lies at or below a root (both real paths).
bool insideRoot(const std::string& realPath, const std::string& rootReal);

}  // namespace pcside::dos
