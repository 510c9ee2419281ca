// AmigaDOS paths (VOLUME:dir/dir/file) on the machine's Amiga volumes.
//
// Names are found case-blind and kept in the case the volume has them; a
// new name is created as typed. Nothing a path says reaches outside its
// volume: a "/" that climbs above the volume is refused, and on a host
// folder a symlink counts only when its target stays inside the volume.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "outside/amiga/volume.h"

namespace amiga {

struct AmigaPath {
  std::string volume;      // as configured, upper case: "DH0"
  std::shared_ptr<Volume> handle;
  NamePath names;          // from the volume's root, as the volume has them (the last as typed when missing)
  std::string hostPath;    // the object on the host; "" on a disk image
  std::string amigaPath;   // "DH0:Work/notes.txt", names as the volume has them
  ObjectInfo info;         // when it exists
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
// machine's folder volumes, "" when it lies in none.
std::string amigaPathOfHost(const std::string& hostPath);

// The upper-case volume name of a path ("DH0" for "dh0:Work"), "" if it has none.
std::string volumeOf(std::string_view path);

}  // namespace amiga
