/*
 * Turns a DOS path into a folder on a mounted image plus the last part of the path. splitImagePath
 * takes the drive, starts at the root or walks the current directory, and then enters the folders
 * one by one; resolveImageFolder enters the last part as well. enterImageFolder pushes and pops
 * dosNames and clusters together, so ".." needs no look at the disk.
 */
#include "pcside/dos/image/image_paths.h"

#include "pcside/dos/dos.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/dos/names.h"
#include "pcside/machine.h"

namespace pcside::dos::image {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// An empty text still gives one empty part, so the result is never empty; "A\B\" gives A, B and an
// empty part.
std::vector<std::string_view> parts(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || isSeparator(text[i])) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

}  // namespace

std::string ImageFolder::dosPath() const {
  std::string path;
  for (const std::string& name : dosNames) path += (path.empty() ? "" : "\\") + name;
  return path;
}

bool isImageDrive(int drive) {
  return machineAttached() && drive >= 0 && drive < kDriveCount && machine().drives[drive].kind == DriveKind::Image;
}

int imageDriveOf(std::string_view path) {
  if (!machineAttached()) return -1;
  int index = 0;
  if (takeDrivePrefix(path, index) != kOk) return -1;
  return isImageDrive(index) ? index : -1;
}

int findImageEntry(const ImageFolder& folder, const std::string& dosName, Located& found) {
  return folder.volume->find(folder.cluster(), names::nameFcb(dosName), found);
}

int enterImageFolder(ImageFolder& folder, std::string_view typed) {
  if (typed == ".") return kOk;
  if (typed == "..") {
    if (folder.isRoot()) return kPathNotFound;
    folder.dosNames.pop_back();
    folder.clusters.pop_back();
    return kOk;
  }
  auto name = names::canonicalName(typed);
  if (!name) return kPathNotFound;
  Located found;
  int err = findImageEntry(folder, *name, found);
  if (err == kFileNotFound) return kPathNotFound;
  if (err) return err;
  // A damaged entry may name cluster 0 or one beyond the data area; isData stops it before the
  // walk goes there.
  if (!found.entry.isDirectory() || !folder.volume->fat().isData(found.entry.firstCluster())) return kPathNotFound;
  // A folder that holds itself on the way down is a damaged disk.
  for (DirCluster c : folder.clusters)
    if (c == found.entry.firstCluster()) return kGeneralFailure;
  folder.dosNames.push_back(*name);
  folder.clusters.push_back(found.entry.firstCluster());
  return kOk;
}

int splitImagePath(std::string_view path, ImageTarget& target) {
  int index = 0;
  if (int err = takeDrivePrefix(path, index)) return err;
  ImageFolder folder;
  folder.drive = index;
  if (int err = mountedVolume(index, folder.volume)) return err;
  if (!path.empty() && isSeparator(path[0])) {
    path.remove_prefix(1);
  } else {
    std::string_view current = machine().drives[index].currentDir;
    // An empty current directory is the root; parts would yield an empty name for it.
    if (!current.empty())
      for (std::string_view part : parts(current))
        if (int err = enterImageFolder(folder, part)) return err == kGeneralFailure ? err : kPathNotFound;
  }
  std::vector<std::string_view> all = parts(path);
  // For "\A\B\C.TXT" this enters A and B and leaves C.TXT as the last part. A doubled separator
  // between names yields an empty part and fails.
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i].empty()) return kPathNotFound;
    if (int err = enterImageFolder(folder, all[i])) return err;
  }
  target.folder = std::move(folder);
  target.last = std::string(all.back());
  return kOk;
}

int resolveImageFolder(std::string_view path, ImageFolder& folder) {
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  // An empty last part, from "\" or a closing separator, means the folder already reached.
  if (!target.last.empty())
    if (int err = enterImageFolder(target.folder, target.last)) return err;
  folder = std::move(target.folder);
  return kOk;
}

}  // namespace pcside::dos::image
