// DOS paths resolved through the drives' name maps, one component at a
// time, never handed to the host as typed and never above a drive's root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pcside/dos/drive_table.h"
#include "pcside/dos/folder_map.h"

namespace pcside::dos {

// A folder of a drive, by its DOS names and the host names they stand for.
struct Folder {
  Drive drive;
  std::vector<std::string> dosNames;
  std::vector<std::string> hostNames;
  // The folder's stamp as resolving the path saw it, for the look-up that
  // follows at once (not for later ones: the folder may change meanwhile).
  std::optional<hostfs::FolderStamp> seen;

  bool isRoot() const { return dosNames.empty(); }
  std::string host() const;      // its host path
  std::string dosPath() const;   // "DIR\SUB", "" for the root
  std::string hostOf(const std::string& hostName) const { return host() + "/" + hostName; }
};

// A path split into its resolved folder and its last component as typed.
struct Target {
  Folder folder;
  std::string last;
};

// Errors: 15, 21, or 3 when a folder on the way is missing.
int splitPath(std::string_view path, Target& target);
// The whole path as a folder ("C:\DIR", "..", "C:\DIR\"). Errors: 15, 21, 3.
int resolveFolder(std::string_view path, Folder& folder);
// Steps into a sub-folder ("." and ".." too). 3 when there is none such.
int enterComponent(Folder& folder, std::string_view typed);

// What the last component of a path is.
enum class NameKind { Name, Device, Wildcard, Invalid, Empty, Dots };
struct LastName {
  NameKind kind;
  std::string dos;  // the canonical name (Name) or the device (Device)
};
LastName classifyLast(std::string_view last);
// Whether a last component can name a new folder: 0, 5 (dots or a device)
// or 3 (no name at all, wildcards, a name DOS forbids).
int folderNameError(const LastName& last);

// The entry a last component names in its folder.
std::optional<FolderEntry> findIn(const Folder& folder, const std::string& dosName);

}  // namespace pcside::dos
