// One owner per DOS handle: a handle that closes itself when its owner is
// done with it, however the owner ends (a halt unwinds through it too).
#pragma once

#include <string_view>
#include <utility>

#include "pcside/dos/dos.h"

namespace pcside::dos {

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(Handle handle) : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }

  Handle get() const { return handle_; }
  bool isOpen() const { return handle_ >= 0; }
  // Closes now; the result of the close (a written file's last error).
  int close() {
    if (handle_ < 0) return kOk;
    return closeFile(std::exchange(handle_, -1));
  }

 private:
  Handle handle_ = -1;
};

// openFile and createFile into an owner.
int openFile(std::string_view path, int mode, FileHandle& file);
int createFile(std::string_view path, uint8_t attributes, FileHandle& file);

// Opens the source of a copy or a transfer. A character device that would
// never end (CON, AUX, COMn, PRN, LPTn, CLOCK$) is refused with 5; NUL
// reads as an empty file.
int openCopySource(std::string_view path, FileHandle& file);

}  // namespace pcside::dos
