// AmigaDOS paths (VOLUME:dir/dir/file) on the machine's Amiga volumes.
//
// Names are found case-blind and kept in the case the host folder has them;
// a new name is created as typed. Nothing a path says reaches outside its
// volume's folder: a "/" that climbs above the volume is refused, and a host
// symlink counts only when its target stays inside the volume.
#pragma once

#include <string>
#include <string_view>

namespace amiga {

struct AmigaPath {
  std::string volume;      // as configured, upper case: "DH0"
  std::string volumeRoot;  // the volume's host folder
  std::string hostPath;    // the object on the host (missing: parent folder + typed name)
  std::string amigaPath;   // "DH0:Work/notes.txt", names as the host has them
  bool exists = false;
  bool isDirectory = false;
  bool isRoot = false;
};

enum class PathRule { MustExist, MayBeMissing };

// Resolves an Amiga path. MayBeMissing lets the last name be absent (a file
// about to be written); every folder before it must exist. Returns "" or an
// error text such as "No such Amiga volume DH9:".
std::string resolvePath(std::string_view path, PathRule rule, AmigaPath& out);

// The Amiga path ("DH0:JL/F") of a host path that lies inside one of the
// machine's volumes, "" when it lies in none.
std::string amigaPathOfHost(const std::string& hostPath);

// The upper-case volume name of a path ("DH0" for "dh0:Work"), "" if it has none.
std::string volumeOf(std::string_view path);

}  // namespace amiga
