// Delete, rename, attributes, and the full and host forms of a path.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pcside/dos/attributes.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/host_errors.h"
#include "pcside/dos/hostfs/drive_usage.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/names.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

constexpr uint8_t kDeviceAttribute = 0x40;

// An existing file or folder named by a path.
struct Found {
  Target target;
  // A copy of the folder entry, with the name as the host spells it.
  FolderEntry entry;
  std::string host;
  // Read with stat, so for a link it describes what the link leads to.
  struct stat st {};
};

// The entry the last component of a split path names.
int findNamed(Found& found) {
  LastName last = classifyLast(found.target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Device) return kAccessDenied;
  if (last.kind != NameKind::Name) return kFileNotFound;
  auto entry = findIn(found.target.folder, last.dos);
  if (!entry) return kFileNotFound;
  found.entry = *entry;
  found.host = found.target.folder.hostOf(entry->hostName);
  // A link whose target is gone fails here and counts as a missing file.
  if (stat(found.host.c_str(), &found.st) != 0) return kFileNotFound;
  return kOk;
}

int findExisting(std::string_view path, Found& found) {
  if (int err = splitPath(path, found.target)) return err;
  return findNamed(found);
}

// Moves a host entry without ever replacing one that is there.
int moveEntry(const std::string& from, const std::string& to) {
  // The kernel checks and moves in one step, so a name that appears in the meantime is not
  // overwritten.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  // Only these two errors can mean that the no-replace flag is unsupported; others, such as an
  // existing destination, are final.
  if (errno != EINVAL && errno != ENOSYS) return dosError(errno, kFileNotFound);
  // A file system without the no-replace move: link and unlink for a file.
  struct stat st {};
  // lstat also sees a link that leads nowhere, which still occupies the name.
  if (lstat(to.c_str(), &st) == 0) return kAccessDenied;
  // link refuses an existing destination by itself. The file has both names until the unlink, so
  // it is never without one.
  if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? kOk : dosError(errno, kFileNotFound);
  // Reached when link fails, as it does for folders, which cannot be hard-linked.
  return rename(from.c_str(), to.c_str()) == 0 ? kOk : dosError(errno, kFileNotFound);
}

}  // namespace

int deleteFile(std::string_view path) {
  if (image::imageDriveOf(path) >= 0) return image::deleteFile(path);
  Found found;
  if (int err = findExisting(path, found)) return err;
  if (S_ISDIR(found.st.st_mode)) return kAccessDenied;
  if (found.target.folder.drive.slot->readOnly) return kWriteProtected;
  // Unlinking an outside link removes just the link, so the read-only state of the file it leads
  // to does not matter here.
  if (!found.entry.outsideLink && readOnlyFile(found.host, found.st)) return kAccessDenied;
  if (unlink(found.host.c_str()) != 0) return dosError(errno, kFileNotFound);
  // The records are updated only once the host entry is really gone; a failed unlink leaves them
  // as they were.
  hostfs::noteRemoved(found.target.folder.host(), found.entry.hostName);
  if (S_ISREG(found.st.st_mode) && !found.entry.outsideLink)
    hostfs::releaseFile(found.target.folder.drive, static_cast<uint64_t>(found.st.st_size));
  forgetStoredBits(found.host);
  return kOk;
}

int renameFile(std::string_view from, std::string_view to) {
  if (image::imageDriveOf(from) >= 0) return image::renameFile(from, to);
  Found source;
  if (int err = findExisting(from, source)) return err;
  // The source is checked first, so when both paths are bad the caller gets the source's error.
  Target target;
  if (int err = splitPath(to, target)) return err;
  if (target.folder.drive.index != source.target.folder.drive.index) return kNotSameDevice;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Device || last.kind == NameKind::Dots) return kAccessDenied;
  if (last.kind != NameKind::Name) return kPathNotFound;
  // An entry already under the new name refuses the rename, and that includes renaming a file to
  // its own name.
  if (findIn(target.folder, last.dos)) return kAccessDenied;
  // A folder may be renamed where it is, not moved elsewhere.
  if (S_ISDIR(source.st.st_mode) && target.folder.host() != source.target.folder.host()) return kAccessDenied;
  if (target.folder.drive.slot->readOnly) return kWriteProtected;
  // The destination is known to be unused, so its host name is made from the DOS name rather than
  // looked up.
  std::string destinationName = names::hostNameFor(last.dos);
  std::string destination = target.folder.hostOf(destinationName);
  if (int err = moveEntry(source.host, destination)) return err;
  // The listing follows the move as a removal in one folder and an addition in the other, which
  // may be the same folder.
  hostfs::noteRemoved(source.target.folder.host(), source.entry.hostName);
  hostfs::noteAdded(target.folder.host(), destinationName, last.dos);
  hostfs::adjustUsedBytes(target.folder.drive, 0);
  moveStoredBits(source.host, destination);
  return kOk;
}

int getAttributes(std::string_view path, uint8_t& attributes) {
  if (image::imageDriveOf(path) >= 0) return image::getAttributes(path, attributes);
  Found found;
  if (int err = splitPath(path, found.target)) return err;
  LastName last = classifyLast(found.target.last);
  // A device answers without a look-up, but the folders before it must exist, since splitPath has
  // already walked them.
  if (last.kind == NameKind::Device) {
    attributes = kDeviceAttribute;
    return kOk;
  }
  if (last.kind == NameKind::Dots) {
    // Entering the folder proves that it is there: ".." in a root fails instead of reporting a
    // directory.
    if (int err = enterComponent(found.target.folder, found.target.last)) return err;
    attributes = kDirectory;
    return kOk;
  }
  if (int err = findNamed(found)) return err;
  attributes = entryAttributes(found.host, found.entry.hostName, found.st, found.entry.outsideLink);
  return kOk;
}

int setAttributes(std::string_view path, uint8_t attributes) {
  if (image::imageDriveOf(path) >= 0) return image::setAttributes(path, attributes);
  Found found;
  if (int err = findExisting(path, found)) return err;
  bool directory = S_ISDIR(found.st.st_mode);
  if (directory) attributes &= static_cast<uint8_t>(~kDirectory);  // a folder's own bit may be passed back
  // Checked after the directory bit was dropped for folders, so passing that bit for a file is
  // refused.
  if (attributes & ~(kReadOnly | kHidden | kSystem | kArchive)) return kAccessDenied;
  if (found.entry.outsideLink) return kAccessDenied;
  if (found.target.folder.drive.slot->readOnly) return kWriteProtected;
  // For a folder, read-only and archive are accepted but not stored, and its host mode stays
  // untouched.
  if (int err = storeStoredBits(found.host, directory ? attributes & (kHidden | kSystem) : attributes)) return err;
  if (!directory) {
    mode_t mode = found.st.st_mode & 07777;
    // Setting read-only clears every write bit, while clearing it gives back the owner's alone:
    // 0664 becomes 0444 and then 0644.
    mode = (attributes & kReadOnly) ? mode & ~0222 : mode | S_IWUSR;
    if (mode != (found.st.st_mode & 07777) && chmod(found.host.c_str(), mode) != 0)
      return dosError(errno, kFileNotFound);
  }
  return kOk;
}

int fullPath(std::string_view path, std::string& full) {
  int index = 0;
  if (int err = takeDrivePrefix(path, index)) return err;
  Drive drive;
  if (int err = openDrive(index, drive)) return err;
  // Worked out from the names alone: the path need not exist.
  std::vector<std::string> parts;
  std::string_view rest = path;
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  // A relative path is put behind the current directory and read as one text: "..\X" from A\B on
  // C: becomes "A\B\..\X" and ends as "C:\A\X".
  std::string text = absolute ? std::string(rest.substr(1)) : std::string(drive.slot->currentDir) + "\\" + std::string(rest);
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\\' && text[i] != '/') continue;
    std::string part = text.substr(start, i - start);
    bool lastPart = i == text.size();
    start = i + 1;
    if (part.empty()) {
      // Empty parts are ignored at the end and before the first name, which covers an empty
      // current directory and a closing separator; "A\\B" fails.
      if (lastPart || parts.empty()) continue;
      return kPathNotFound;
    }
    if (part == ".") continue;
    if (part == "..") {
      // Going above the root is an error and not a stay at the root, as in splitPath.
      if (parts.empty()) return kPathNotFound;
      parts.pop_back();
      continue;
    }
    // Wildcards are accepted in the last part only; in a folder name they go on to canonicalName
    // like other text.
    if (lastPart && names::hasWildcards(part)) {
      parts.push_back(names::upper(part));
      continue;
    }
    auto name = names::canonicalName(part);
    if (!name) return kPathNotFound;
    parts.push_back(*name);
  }
  // With no parts left, the result is the root with its separator, such as "C:\".
  full = std::string(1, static_cast<char>('A' + index)) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return kOk;
}

int hostPath(std::string_view path, std::string& host) {
  if (image::imageDriveOf(path) >= 0) return kAccessDenied;  // its files have no host path
  Target target;
  if (int err = splitPath(path, target)) return err;
  LastName last = classifyLast(target.last);
  switch (last.kind) {
    case NameKind::Empty:
      host = target.folder.host();
      return kOk;
    case NameKind::Dots:
      // The dots are entered like a folder, so the host path has none in it.
      if (int err = enterComponent(target.folder, target.last)) return err;
      host = target.folder.host();
      return kOk;
    case NameKind::Name: break;
    case NameKind::Device: return kAccessDenied;
    default: return kPathNotFound;
  }
  auto entry = findIn(target.folder, last.dos);
  if (entry && entry->outsideLink) return kAccessDenied;
  // A missing last name still gets a path, the one a new file of that name would have, but the
  // folders before it must exist.
  host = target.folder.hostOf(entry ? entry->hostName : names::hostNameFor(last.dos));
  return kOk;
}

}  // namespace pcside::dos
