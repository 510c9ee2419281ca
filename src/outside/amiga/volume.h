// One Amiga volume as the Janus utilities and the list writer see it: a host
// folder (perhaps an emulator's, with sidecar files) or a floppy image.
// Objects are named by their path of names from the volume's root, each as
// the volume keeps it (code page 437, in its own case).
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace amiga {

using NamePath = std::vector<std::string>;

// Protection bits as AmigaDOS keeps them: h s p a are set when they hold,
// r w e d are set when the action is refused. 0 is "----rwed".
constexpr uint32_t kProtectDelete = 1u << 0;
constexpr uint32_t kProtectExecute = 1u << 1;
constexpr uint32_t kProtectWrite = 1u << 2;
constexpr uint32_t kProtectRead = 1u << 3;

struct ObjectInfo {
  std::string name;
  bool isDirectory = false;
  uint64_t size = 0;
  std::time_t modified = 0;
  uint32_t protection = 0;
  std::string comment;
  uint64_t identity = 0;  // tells directories apart, so a walk sees each once
};

// A file being read; read gives 0 bytes at its end.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual std::string read(char* buffer, size_t size, size_t& done) = 0;
};

// A file being written: nothing of it is seen until commit, and a sink
// dropped without commit leaves the volume as it was.
class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual std::string write(std::string_view bytes) = 0;
  // modified 0: now.
  virtual std::string commit(std::time_t modified) = 0;
};

// Every call returns "" or an error text naming the volume.
class Volume {
 public:
  virtual ~Volume() = default;

  // The object called name (case-blind) in a directory; nothing when absent.
  virtual std::string find(const NamePath& directory, std::string_view name, std::optional<ObjectInfo>& found) = 0;
  // A directory's objects, in no particular order.
  virtual std::string list(const NamePath& directory, std::vector<ObjectInfo>& entries) = 0;
  virtual std::string openRead(const NamePath& file, std::unique_ptr<FileSource>& source) = 0;
  // Creates the file, or replaces it keeping its protection and comment.
  virtual std::string openWrite(const NamePath& file, std::unique_ptr<FileSink>& sink) = 0;
  virtual std::string remove(const NamePath& object) = 0;
  virtual std::string rename(const NamePath& from, const NamePath& to) = 0;
  virtual std::string makeDirectory(const NamePath& directory) = 0;
  virtual std::string freeBytes(uint64_t& free) = 0;
  // The host path of an object of a folder volume; "" for a disk image,
  // whose objects are no host files.
  virtual std::string hostPathOf(const NamePath& object) const = 0;
};

// The machine's volume of that name (upper case, no colon). Returns "" and
// the volume, or an error text ("No such Amiga volume DH9:", "Not a DOS
// disk in DF0:").
std::string openVolume(const std::string& name, std::shared_ptr<Volume>& volume);

}  // namespace amiga
