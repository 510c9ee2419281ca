/*
 * Carries out DOS file writes in two steps, so that the old target stays in place until the new
 * bytes are complete. A successful open leaves the handle on either a device or a fresh scratch
 * file, write fills it, and commit closes the scratch file, deletes the old target and renames the
 * scratch file to its name. The name in scratch_ marks a file that abort, and through it the
 * destructor, must delete; commit clears it once the file is to stay. Methods that can fail return
 * a text, empty on success.
 */
#include "outside/janus/dos_files.h"

#include <cstdio>

namespace janus {

namespace dos = pcside::dos;

std::string dosErrorText(int code) {
  switch (code) {
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kTooManyOpenFiles: return "Too many open files";
    case dos::kAccessDenied: return "Access denied";
    case dos::kInvalidDrive: return "No such drive";
    case dos::kWriteProtected: return "Write protect error";
    case dos::kDriveNotReady: return "Drive not ready";
    case dos::kWriteFault: return "Write fault";
    case dos::kReadFault: return "Read fault";
    default: return "DOS error " + std::to_string(code);
  }
}

DosFileWriter::~DosFileWriter() { abort(); }

std::string DosFileWriter::open(std::string_view target) {
  abort();
  std::string shown(target);
  int error = dos::fullPath(target, full_);
  if (error != dos::kOk) return shown + ": " + dosErrorText(error);
  size_t slash = full_.rfind('\\');
  // A path that ends in a backslash, such as "A:\", names a directory only.
  if (slash == std::string::npos || slash + 1 == full_.size()) return shown + ": No file name given";
  // A device (PRN, NUL, CON) takes the bytes as they come.
  if (dos::openFile(full_, dos::kOpenWrite, handle_) == dos::kOk) {
    if (dos::isDevice(handle_.get())) {
      device_ = true;
      return "";
    }
    // An ordinary file was opened only to find out whether it is a device; nothing was written to
    // it.
    handle_.close();
  }
  uint8_t attributes = 0;
  error = dos::getAttributes(full_, attributes);
  if (error == dos::kOk) {
    if (attributes & dos::kDirectory) return full_ + " is a directory";
    if (attributes & dos::kReadOnly) return full_ + ": " + dosErrorText(dos::kAccessDenied);
    replaces_ = true;
  } else if (error != dos::kFileNotFound) {
    return full_ + ": " + dosErrorText(error);
  }
  std::string folder = full_.substr(0, slash + 1);
  // Tries JANUS000.$$$ to JANUS099.$$$ in the target's own directory, so that commit only has to
  // rename. Only "File not found" counts as a free name.
  for (int n = 0; n < 100; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "JANUS%03d.$$$", n);
    uint8_t unused = 0;
    if (dos::getAttributes(folder + name, unused) == dos::kFileNotFound) {
      scratch_ = folder + name;
      break;
    }
  }
  if (scratch_.empty()) return full_ + ": " + dosErrorText(dos::kAccessDenied);
  error = dos::createFile(scratch_, 0, handle_);
  if (error != dos::kOk) {
    scratch_.clear();
    return full_ + ": " + dosErrorText(error);
  }
  std::string host;
  // The guard works on host paths, so it is set only when the scratch file has one.
  if (dos::hostPath(scratch_, host) == dos::kOk) scratchGuard_.watch(host);
  return "";
}

std::string DosFileWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t done = 0;
    int error = dos::writeFile(handle_.get(), bytes.data(), bytes.size(), done);
    if (error != dos::kOk) return full_ + ": " + dosErrorText(error);
    // DOS reports a full disk as a write of 0 bytes without an error; without this test the loop
    // would never end.
    if (done == 0) return "Insufficient disk space for " + full_;
    bytes.remove_prefix(done);
  }
  return "";
}

void DosFileWriter::setFileTime(uint16_t time, uint16_t date) {
  timed_ = true;
  time_ = time;
  date_ = date;
}

std::string DosFileWriter::commit() {
  if (device_) {
    handle_.close();
    return "";
  }
  // Needs the handle still open, so it comes before the close.
  if (timed_) dos::setFileTime(handle_.get(), time_, date_);
  int error = handle_.close();
  if (error != dos::kOk) {
    abort();
    return full_ + ": " + dosErrorText(error);
  }
  if (replaces_) {
    // A DOS rename does not replace an existing file, so the old one must go first, and it goes
    // only after the new one has closed without error.
    error = dos::deleteFile(full_);
    if (error != dos::kOk) {
      abort();
      return full_ + ": " + dosErrorText(error);
    }
  }
  error = dos::renameFile(scratch_, full_);
  if (error != dos::kOk) {
    // The old file is gone by now; keep the new bytes under the scratch name.
    std::string kept = scratch_;
    // With the name cleared, the abort in the destructor can't delete the only copy left.
    scratch_.clear();
    scratchGuard_.release();
    return full_ + ": " + dosErrorText(error) + " (the file was kept as " + kept + ")";
  }
  scratch_.clear();
  scratchGuard_.release();
  return "";
}

// Harmless to repeat: once scratch_ is empty there is nothing left to delete. The handle is closed
// first, so the scratch file isn't open when it is deleted.
void DosFileWriter::abort() {
  handle_.close();
  device_ = false;
  if (!scratch_.empty()) dos::deleteFile(scratch_);
  scratch_.clear();
  scratchGuard_.release();
}

}  // namespace janus
