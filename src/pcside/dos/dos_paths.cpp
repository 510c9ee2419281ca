/*
 * Resolves a DOS path to a host folder by first working out the walk as text, then entering it one
 * component at a time. splitPath takes the drive, merges the current directory with the typed
 * folders and hands each name to enterComponent, which looks it up through findIn and extends both
 * name lists of the folder together. resolveFolder builds on splitPath to enter the last component
 * too, while classifyLast and folderNameError judge a last component by its text. The folder's
 * stamp moves along with the walk: set on each step down, dropped on a step up.
 */
#include "pcside/dos/dos_paths.h"

#include <sys/stat.h>

#include <algorithm>

#include "pcside/dos/dos.h"
#include "pcside/dos/names.h"

namespace pcside::dos {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Empty parts are kept: "DIR\" gives "DIR" and "", and empty text gives one empty part, so callers
// may use back() without a check. The parts are views into the text, which has to outlive them.
std::vector<std::string_view> components(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || isSeparator(text[i])) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::string Folder::host() const {
  std::string path = drive.rootReal;
  for (const std::string& name : hostNames) path += "/" + name;
  return path;
}

std::string Folder::dosPath() const {
  std::string path;
  for (const std::string& name : dosNames) {
    if (!path.empty()) path += '\\';
    path += name;
  }
  return path;
}

std::optional<FolderEntry> findIn(const Folder& folder, const std::string& dosName) {
  return findEntry(folder.host(), folder.drive.rootReal, dosName, folder.seen ? &*folder.seen : nullptr);
}

// The folder changes only on success, and both name lists always grow and shrink together, so a
// failed step leaves it usable.
int enterComponent(Folder& folder, std::string_view typed) {
  if (typed == ".") return kOk;
  if (typed == "..") {
    if (folder.isRoot()) return kPathNotFound;  // nothing above a root
    folder.dosNames.pop_back();
    folder.hostNames.pop_back();
    // The stamp described the sub-folder just left, so the parent's next look-up must do without
    // one.
    folder.seen.reset();
    return kOk;
  }
  auto name = names::canonicalName(typed);
  if (!name) return kPathNotFound;
  auto entry = findIn(folder, *name);
  struct stat st {};
  if (!entry || entry->outsideLink || stat(folder.hostOf(entry->hostName).c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode))
    return kPathNotFound;
  folder.dosNames.push_back(entry->dosName);
  folder.hostNames.push_back(entry->hostName);
  folder.seen = hostfs::stampOf(st);
  return kOk;
}

int splitPath(std::string_view path, Target& target) {
  int index = 0;
  if (int err = takeDrivePrefix(path, index)) return err;
  Folder folder;
  struct stat root {};
  if (int err = openDrive(index, folder.drive, &root)) return err;
  // An image drive's root is a regular file, which has no folder stamp.
  if (S_ISDIR(root.st_mode)) folder.seen = hostfs::stampOf(root);
  // The folders to enter from the root, with "." and ".." taken as DOS
  // takes them, from the text of the path: "..\X" from a current directory
  // that is gone from the host still leads to its parent's X.
  std::vector<std::string_view> walk;
  size_t fromCurrent = 0;  // how many of `walk` are the current directory's
  if (!path.empty() && isSeparator(path[0])) {
    path.remove_prefix(1);
  } else {
    std::string_view current = folder.drive.slot->currentDir;
    if (!current.empty()) walk = components(current);
    fromCurrent = walk.size();
  }
  std::vector<std::string_view> parts = components(path);
  // Stops before the last part, which stays as typed in the target; for "DIR\" that part is empty
  // and DIR itself is entered.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) return kPathNotFound;
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      if (walk.empty()) return kPathNotFound;  // nothing above a root
      walk.pop_back();
      // Names typed later must not count as the current directory's: from A\B, "..\C\X" leaves A
      // and C to walk, with only A counted.
      fromCurrent = std::min(fromCurrent, walk.size());
    } else {
      walk.push_back(parts[i]);
    }
  }
  for (size_t i = 0; i < walk.size(); ++i)
    if (int err = enterComponent(folder, walk[i])) return i < fromCurrent ? int{kPathNotFound} : err;
  target.folder = std::move(folder);
  target.last = std::string(parts.back());
  return kOk;
}

int resolveFolder(std::string_view path, Folder& folder) {
  // A folder named by a last "." or ".." is found by the text, as the rest.
  size_t cut = path.find_last_of("\\/:");
  std::string_view last = path.substr(cut == std::string_view::npos ? 0 : cut + 1);
  // The added separator makes the dots a folder to walk through and leaves an empty last part, so
  // this recurses just once.
  if (last == "." || last == "..") return resolveFolder(std::string(path) + "\\", folder);
  Target target;
  if (int err = splitPath(path, target)) return err;
  if (!target.last.empty())
    if (int err = enterComponent(target.folder, target.last)) return err;
  folder = std::move(target.folder);
  return kOk;
}

LastName classifyLast(std::string_view last) {
  if (last.empty()) return {NameKind::Empty, ""};
  if (last == "." || last == "..") return {NameKind::Dots, std::string(last)};
  // Wildcards are sorted out before canonicalName, so that a pattern is reported as Wildcard and
  // not as Invalid.
  if (names::hasWildcards(last)) return {NameKind::Wildcard, ""};
  std::string device = names::deviceName(last);
  if (!device.empty()) return {NameKind::Device, device};
  auto name = names::canonicalName(last);
  if (!name) return {NameKind::Invalid, ""};
  return {NameKind::Name, *name};
}

int folderNameError(const LastName& last) {
  switch (last.kind) {
    case NameKind::Name: return kOk;
    case NameKind::Dots:
    case NameKind::Device: return kAccessDenied;
    default: return kPathNotFound;
  }
}

}  // namespace pcside::dos
