/*
 * Creates, opens, links and unlinks drives that consist of a short marker file and a host folder
 * beside it. createJLinkDrive and openJLinkDrive check the path and fill in a JLinkDrive, which
 * linkDrive then hands to the DOS layer under a letter. An error text is returned at the first
 * check that fails, and drive is assigned only on success.
 */
#include "outside/janus/jlink_drive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "pcside/dos/dos.h"

namespace janus {
namespace {

constexpr const char* kMarker = "JLINK DRIVE";
constexpr const char* kFolderSuffix = ".drive";

// A JLink drive's files live in a host folder beside its file, which a
// volume on a disk image cannot hold.
std::string onHostFolder(const amiga::AmigaPath& where) {
  if (!where.hostPath.empty()) return "";
  return where.amigaPath + ": a JLink drive needs a host folder, not a disk image";
}

}  // namespace

std::string createJLinkDrive(const amiga::AmigaPath& where, uint64_t sizeBytes, JLinkDrive& drive) {
  if (std::string error = onHostFolder(where); !error.empty()) return error;
  if (where.exists) return where.amigaPath + " already exists";
  std::string folder = where.hostPath + kFolderSuffix;
  struct stat st {};
  // lstat also finds a symbolic link whose target is gone, so such a name counts as taken.
  if (lstat(folder.c_str(), &st) == 0) return where.amigaPath + kFolderSuffix + " already exists";
  // The folder comes first because an empty one is easy to take away again if the marker file
  // cannot be written.
  if (mkdir(folder.c_str(), 0777) != 0) return where.amigaPath + ": " + std::strerror(errno);
  // 160 kilobytes is stored as SIZE 163840. The size must be above 0, since openJLinkDrive takes 0
  // as damage.
  std::string text = std::string(kMarker) + "\nSIZE " + std::to_string(sizeBytes) + "\n";
  std::unique_ptr<amiga::FileSink> sink;
  std::string error = where.handle->openWrite(where.names, sink);
  if (error.empty()) error = sink->write(text);
  if (error.empty()) error = sink->commit(0);
  if (!error.empty()) {
    rmdir(folder.c_str());
    return where.amigaPath + ": " + error;
  }
  drive = {where.amigaPath, where.hostPath, folder, sizeBytes};
  return "";
}

std::string openJLinkDrive(const amiga::AmigaPath& where, JLinkDrive& drive) {
  if (where.isDirectory) return where.amigaPath + " is a directory, not a JLink drive file";
  if (std::string error = onHostFolder(where); !error.empty()) return error;
  std::ifstream in(where.hostPath);
  std::string marker, word;
  unsigned long long size = 0;
  // A file that cannot be opened leaves marker empty and so gets the same answer as one with other
  // contents.
  std::getline(in, marker);
  if (marker != kMarker) return where.amigaPath + " is not a JLink drive file";
  if (!(in >> word >> size) || word != "SIZE" || size == 0)
    return where.amigaPath + ": damaged JLink drive file";
  std::string folder = where.hostPath + kFolderSuffix;
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return where.amigaPath + ": the drive's folder " + where.amigaPath + kFolderSuffix + " is missing";
  drive = {where.amigaPath, where.hostPath, folder, size};
  return "";
}

std::string linkDrive(char letter, const JLinkDrive& drive, bool readOnly) {
  // The DOS layer counts drives from 0, so 'D' gives 3; the letter must be upper case.
  int index = letter - 'A';
  if (pcside::dos::isLinkedDrive(index)) return std::string(1, letter) + ": is already linked; unlink it first (/U)";
  if (pcside::dos::driveExists(index)) return std::string(1, letter) + ": is a drive of its own";
  if (int other = pcside::dos::driveLinkedTo(drive.folderHost); other >= 0)
    return drive.amigaPath + " is already linked as " + std::string(1, static_cast<char>('A' + other)) + ":";
  // realpath gives an absolute path without symbolic links, and fails if the folder has gone since
  // the drive was opened.
  char real[PATH_MAX];
  if (!realpath(drive.folderHost.c_str(), real)) return drive.amigaPath + ": " + std::strerror(errno);
  if (pcside::dos::linkDrive(index, real, drive.sizeBytes, readOnly) != pcside::dos::kOk)
    return drive.amigaPath + ": path too long";
  return "";
}

std::string unlinkDrive(char letter) {
  switch (pcside::dos::unlinkDrive(letter - 'A')) {
    case pcside::dos::kOk:
      return "";
    case pcside::dos::kRemoveCurrentDirectory:
      return std::string(1, letter) + ": is the current drive; change to another drive first";
    default:
      return std::string(1, letter) + ": is not a JLink drive";
  }
}

bool linkedTo(char letter, const JLinkDrive& drive) {
  return pcside::dos::driveLinkedTo(drive.folderHost) == letter - 'A';
}

}  // namespace janus
