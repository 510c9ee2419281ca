#include "outside/amiga/amiga_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "outside/amiga/names.h"
#include "pcside/machine.h"
#include "pcside/text.h"

namespace amiga {
namespace {

std::optional<std::string> realPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

bool inside(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The host name in folder that the typed name stands for: the same spelling
// first, else the first case-blind match in name order.
std::optional<std::string> findEntry(const std::string& folder, const std::string& typedHostName) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == typedHostName) {
      closedir(dir);
      return name;
    }
    if (sameNameIgnoringCase(name, typedHostName)) matches.push_back(name);
  }
  closedir(dir);
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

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

const pcside::AmigaVolume* findVolume(const std::string& name) {
  for (const pcside::AmigaVolume& v : pcside::machine().amiga) {
    if (v.name[0] && pcside::text::asciiUpper(v.name) == name) return &v;
  }
  return nullptr;
}

}  // namespace

std::string volumeOf(std::string_view path) {
  size_t colon = path.find(':');
  if (colon == std::string_view::npos) return "";
  return pcside::text::asciiUpper(path.substr(0, colon));
}

std::string resolvePath(std::string_view path, PathRule rule, AmigaPath& out) {
  out = AmigaPath{};
  std::string shown(path);
  size_t colon = path.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return "Not an Amiga path (VOLUME:path): " + shown;
  std::string volumeName = pcside::text::asciiUpper(path.substr(0, colon));
  const pcside::AmigaVolume* volume = findVolume(volumeName);
  if (!volume) return "No such Amiga volume " + volumeName + ":";
  std::string_view rest = path.substr(colon + 1);
  if (rest.find(':') != std::string_view::npos) return "Bad Amiga path " + shown;

  std::vector<std::string> names;
  if (!splitNames(rest, names)) return "Amiga path leaves its volume: " + shown;
  for (const std::string& n : names)
    if (!usableName(n)) return "Bad Amiga name \"" + n + "\" in " + shown;

  std::string root = volume->hostPath;
  std::optional<std::string> realRoot = realPath(root);
  struct stat st {};
  if (!realRoot || stat(realRoot->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "Amiga volume " + volumeName + ": is not available";

  out.volume = volumeName;
  out.volumeRoot = *realRoot;
  out.amigaPath = volumeName + ":";
  std::string current = *realRoot;
  out.isDirectory = true;
  out.exists = true;
  out.isRoot = names.empty();
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    std::string typedHost = cp437NameToHost(names[i]);
    std::optional<std::string> found = findEntry(current, typedHost);
    std::string hostName = found ? *found : typedHost;
    std::string candidate = current + "/" + hostName;
    struct stat link {};
    bool present = found && lstat(candidate.c_str(), &link) == 0;
    if (present && S_ISLNK(link.st_mode)) {
      // A link is an object of the volume only when it points back inside.
      std::optional<std::string> target = realPath(candidate);
      if (!target) present = false;
      else if (!inside(*target, *realRoot)) return "Amiga path leaves its volume: " + shown;
      else candidate = *target;
    }
    if (!present) {
      if (!last || rule == PathRule::MustExist) {
        std::string partial = out.amigaPath + (i ? "/" : "") + names[i];
        return "Object not found: " + partial;
      }
      out.exists = false;
      out.isDirectory = false;
      out.hostPath = candidate;
      out.amigaPath += (i ? "/" : "") + names[i];
      return "";
    }
    struct stat target {};
    if (stat(candidate.c_str(), &target) != 0) return "Object not found: " + shown;
    std::optional<std::string> shownName = hostNameToCp437(hostName);
    out.amigaPath += (i ? "/" : "") + shownName.value_or(names[i]);
    if (!last && !S_ISDIR(target.st_mode)) return "Not a directory: " + out.amigaPath;
    out.isDirectory = S_ISDIR(target.st_mode);
    current = candidate;
  }
  out.hostPath = current;
  return "";
}

std::string amigaPathOfHost(const std::string& hostPath) {
  std::optional<std::string> real = realPath(hostPath);
  if (!real) return "";
  for (const pcside::AmigaVolume& v : pcside::machine().amiga) {
    if (!v.name[0]) continue;
    std::optional<std::string> root = realPath(v.hostPath);
    if (!root || !inside(*real, *root)) continue;
    std::string result = pcside::text::asciiUpper(v.name) + ":";
    std::string rest = real->substr(root->size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    if (*root == "/") rest = real->substr(1);
    std::optional<std::string> shown = hostNameToCp437(rest);
    return result + shown.value_or(rest);
  }
  return "";
}

}  // namespace amiga
