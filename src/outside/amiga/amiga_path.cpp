/*
 * Turns an Amiga path such as VOLUME:dir/file into an AmigaPath and finds the Amiga path of a host
 * file. resolvePath splits the text and opens the volume, walks the names down from the root and
 * last asks for the host path. Parent steps are settled in the text alone, before the volume is
 * asked for any name. Functions that return an error text use "" for success, and out is complete
 * only then.
 */
#include "outside/amiga/amiga_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "outside/amiga/folder_volume.h"
#include "outside/amiga/host_paths.h"
#include "outside/amiga/names.h"
#include "outside/amiga/sidecar.h"
#include "pcside/machine.h"
#include "pcside/text.h"

namespace amiga {
namespace {

// The lexical names of the part after the colon. AmigaDOS reads an empty
// name (a leading "/" or "//") as the parent folder; a trailing "/" adds
// nothing. Returns false when the path climbs above the volume.
bool splitNames(std::string_view rest, std::vector<std::string>& names) {
  if (rest.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t slash = rest.find('/', start);
    std::string_view piece = rest.substr(start, slash == std::string_view::npos ? rest.npos : slash - start);
    bool last = slash == std::string_view::npos;
    // "a//b" has the pieces "a", "" and "b": the empty one removes "a" and leaves "b". In "a/" the
    // empty piece is the last and is ignored, while "/a" has nothing to remove and fails.
    if (piece.empty()) {
      if (last) break;
      if (names.empty()) return false;
      names.pop_back();
    } else {
      names.emplace_back(piece);
    }
    if (last) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

// Does not check that the volume exists: "df0:x" gives "DF0", and a path without a colon gives "".
std::string volumeOf(std::string_view path) {
  size_t colon = path.find(':');
  if (colon == std::string_view::npos) return "";
  return pcside::text::asciiUpper(path.substr(0, colon));
}

namespace {

// The volume and the names of a path, each checked; "" or what is wrong.
std::string splitPath(std::string_view path, const std::string& shown, std::string& volumeName,
                      std::shared_ptr<Volume>& volume, std::vector<std::string>& names) {
  size_t colon = path.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return "Not an Amiga path (VOLUME:path): " + shown;
  volumeName = pcside::text::asciiUpper(path.substr(0, colon));
  std::string_view rest = path.substr(colon + 1);
  // The volume is opened before the rest is checked, so a missing disk is reported ahead of a bad
  // path.
  if (std::string error = openVolume(volumeName, volume); !error.empty()) return error;
  if (rest.find(':') != std::string_view::npos) return "Bad Amiga path " + shown;
  if (!splitNames(rest, names)) return "Amiga path leaves its volume: " + shown;
  // Only names that survive splitNames are checked; one cancelled by a following empty piece is
  // not.
  for (const std::string& n : names)
    if (!usableName(n)) return "Bad Amiga name \"" + n + "\" in " + shown;
  return "";
}

// Down the names from the volume's root, as the volume spells them; the
// last may be missing where the rule allows it.
std::string walkNames(Volume& volume, const std::vector<std::string>& names, PathRule rule, const std::string& shown,
                      AmigaPath& out) {
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    std::optional<ObjectInfo> found;
    // out.names is both the result so far and the directory searched, so it must grow by exactly
    // one name per round.
    std::string error = volume.find(out.names, names[i], found);
    // kLeavesVolume is a marker and not a message, so it is replaced by a text that shows the
    // caller's path.
    if (error == kLeavesVolume) return "Amiga path leaves its volume: " + shown;
    if (!error.empty()) return error;
    if (!found) {
      if (!last || rule == PathRule::MustExist) return "Object not found: " + out.amigaPath + (i ? "/" : "") + names[i];
      out.exists = false;
      out.isDirectory = false;
      out.info = ObjectInfo{};
      // The missing last name keeps the caller's spelling, as the volume has none to offer.
      out.names.push_back(names[i]);
      out.amigaPath += (i ? "/" : "") + names[i];
      break;
    }
    out.names.push_back(found->name);
    out.amigaPath += (i ? "/" : "") + found->name;
    if (!last && !found->isDirectory) return "Not a directory: " + out.amigaPath;
    out.isDirectory = found->isDirectory;
    out.info = *found;
  }
  return "";
}

// The host path of what the path names; a link inside the volume stands for
// what it points at.
void findHostPath(Volume& volume, AmigaPath& out) {
  out.hostPath = volume.hostPathOf(out.names);
  // An image volume has no host paths, and there is nothing to resolve.
  if (out.hostPath.empty()) return;
  size_t slash = out.hostPath.rfind('/');
  // A missing object cannot be resolved itself, so its folder is, and the last name is put back.
  // If /v/link points to /v/real, a new /v/link/x becomes /v/real/x.
  std::optional<std::string> real = out.exists ? realPath(out.hostPath) : realPath(out.hostPath.substr(0, slash));
  if (real) out.hostPath = out.exists ? *real : *real + out.hostPath.substr(slash);
}

}  // namespace

std::string resolvePath(std::string_view path, PathRule rule, AmigaPath& out) {
  out = AmigaPath{};
  std::string shown(path);
  std::string volumeName;
  std::shared_ptr<Volume> volume;
  std::vector<std::string> names;
  if (std::string error = splitPath(path, shown, volumeName, volume, names); !error.empty()) return error;
  out.volume = volumeName;
  out.handle = volume;
  out.amigaPath = volumeName + ":";
  // These values describe the root and stand as they are for a path like "DF0:", where walkNames
  // has no names to walk.
  out.isDirectory = true;
  out.exists = true;
  out.isRoot = names.empty();
  out.info.isDirectory = true;
  if (std::string error = walkNames(*volume, names, rule, shown, out); !error.empty()) return error;
  findHostPath(*volume, out);
  return "";
}

// Both sides are compared with links resolved, and the first volume in the table that holds the
// file wins. "" means that no folder volume holds it.
std::string amigaPathOfHost(const std::string& hostPath) {
  std::optional<std::string> real = realPath(hostPath);
  if (!real) return "";
  for (const pcside::AmigaVolume& v : pcside::machine().amiga) {
    // Entries without a name are skipped, and so are images, whose contents have no host path.
    if (!v.name[0] || v.isImage) continue;
    std::optional<std::string> root = realPath(v.hostPath);
    if (!root || !inside(*real, *root)) continue;
    std::string result = pcside::text::asciiUpper(v.name) + ":";
    // With the root /home/a, the file /home/a/x/y leaves "/x/y", and without its slash "x/y".
    std::string rest = real->substr(root->size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    if (*root == "/") rest = real->substr(1);
    std::optional<std::string> shown =
        hostNameToCp437(v.sidecars == pcside::AmigaSidecars::None ? rest : unescapeHostName(rest));
    return result + shown.value_or(rest);
  }
  return "";
}

}  // namespace amiga
