/*
 * Serves a host directory through the Volume interface. A NamePath becomes a host path by joining
 * converted names to the root without a lookup, so callers pass names in the spelling that find or
 * list reported. Host entries go the other way through describe, which refuses what cannot be
 * shown and lays the sidecar's facts over the host's. Writing runs through a sink that fills a
 * temporary file; its commit puts the file in place and then calls back into the volume to update
 * the sidecar.
 */
#include "outside/amiga/folder_volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "outside/amiga/host_file.h"
#include "outside/amiga/host_paths.h"
#include "outside/amiga/names.h"
#include "outside/amiga/sidecar.h"

namespace amiga {
namespace {

std::string systemError() { return std::strerror(errno); }

// An empty file gives an empty string, not nothing. No size limit applies here, so sidecarOf
// checks the size first.
std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HostSource : public FileSource {
 public:
  explicit HostSource(int fd) : fd_(fd) {}
  ~HostSource() override { ::close(fd_); }
  // A read may bring fewer bytes than size; "" with done at 0 means the end of the file. A read
  // broken off by a signal is tried again.
  std::string read(char* buffer, size_t size, size_t& done) override {
    while (true) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return systemError();
      done = static_cast<size_t>(n);
      return "";
    }
  }

 private:
  int fd_;
};

class FolderVolume;

// Holds a plain reference, so the volume must outlive the sink.
class HostSink : public FileSink {
 public:
  HostSink(FolderVolume& volume, std::string hostPath, bool existed)
      : volume_(volume), hostPath_(std::move(hostPath)), existed_(existed) {}
  std::string open() { return writer_.open(hostPath_); }
  std::string write(std::string_view bytes) override { return writer_.write(bytes); }
  std::string commit(std::time_t modified) override;

 private:
  FolderVolume& volume_;
  std::string hostPath_;
  // Taken before the write begins: after the commit the path exists either way, and a new file
  // could not be told from a replaced one.
  bool existed_;
  HostFileWriter writer_;
};

class FolderVolume : public Volume {
 public:
  FolderVolume(std::string name, std::string root, pcside::AmigaSidecars sidecars)
      : name_(std::move(name)), root_(std::move(root)), sidecars_(sidecars) {}

  std::string find(const NamePath& directory, std::string_view name, std::optional<ObjectInfo>& found) override {
    found.reset();
    std::string folder = hostPathOf(directory);
    std::string typedHost = hostNameOf(name);
    std::optional<std::string> match;
    // The name as typed wins outright; where the host tells case apart, a
    // look at that one name finds it without reading the whole folder (a
    // copy run looks up every file of its folder).
    struct stat typed {};
    // On a case-folding host lstat also succeeds for another spelling, and typedHost would be
    // reported instead of the folder's own name; namesExactIn rules that out. It comes last, so a
    // missing name skips it. An empty name would make the path end in "/" and match the folder
    // itself.
    if (!typedHost.empty() && visible(typedHost) && lstat((folder + "/" + typedHost).c_str(), &typed) == 0 && namesExactIn(folder))
      match = typedHost;
    if (!match) {
      std::vector<std::string> others;
      DIR* dir = opendir(folder.c_str());
      if (!dir) return "Object not found: " + shown(directory);
      while (dirent* e = readdir(dir)) {
        std::string hostName = e->d_name;
        if (!visible(hostName)) continue;
        if (hostName == typedHost) {
          match = hostName;
          break;
        }
        std::optional<std::string> candidate = amigaName(hostName);
        if (candidate && sameNameIgnoringCase(*candidate, name)) others.push_back(hostName);
      }
      closedir(dir);
      // Taking the smallest name in byte order keeps the answer independent of readdir's order:
      // with "Readme" and "README" present, a typed "readme" finds "README", as 'E' sorts before
      // 'e'.
      if (!match && !others.empty()) match = *std::min_element(others.begin(), others.end());
    }
    if (!match) return "";
    ObjectInfo info;
    std::string error = describe(folder, *match, info);
    // Only a link out of the volume is reported as an error. Other refusals, such as a dangling
    // link or a device, leave found empty, just as for a name that is not there.
    if (error == kLeavesVolume) return error;
    if (error.empty()) found = info;
    return "";
  }

  std::string list(const NamePath& directory, std::vector<ObjectInfo>& entries) override {
    entries.clear();
    std::string folder = hostPathOf(directory);
    std::optional<std::string> folderReal = realPath(folder);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "Object not found: " + shown(directory);
    while (dirent* e = readdir(dir)) {
      std::string hostName = e->d_name;
      if (!visible(hostName)) continue;
      ObjectInfo info;
      if (!describe(folder, hostName, info).empty()) continue;
      // A link to a folder above it would list that folder again inside itself.
      std::string path = folder + "/" + hostName;
      struct stat link {};
      if (info.isDirectory && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::optional<std::string> target = realPath(path);
        // This asks whether the folder lies in the link's target: in /a/b/c a link to /a/b is
        // dropped, one to /a/d is kept.
        if (!target || (folderReal && inside(*folderReal, *target))) continue;
      }
      entries.push_back(info);
    }
    closedir(dir);
    return "";
  }

  std::string openRead(const NamePath& file, std::unique_ptr<FileSource>& source) override {
    std::string path = hostPathOf(file);
    std::optional<Sidecar> side = sidecarOf(path);
    if (side && (side->protection & kProtectRead)) return shown(file) + " is protected from reading";
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return shown(file) + ": " + systemError();
    source = std::make_unique<HostSource>(fd);
    return "";
  }

  std::string openWrite(const NamePath& file, std::unique_ptr<FileSink>& sink) override {
    if (std::string error = ownName(file); !error.empty()) return error;
    std::string path = hostPathOf(file);
    std::optional<Sidecar> side = sidecarOf(path);
    // A set bit forbids the action. Either one is enough here, since the commit puts a new file in
    // the old one's place.
    if (side && (side->protection & (kProtectWrite | kProtectDelete))) return shown(file) + " is protected from writing";
    struct stat st {};
    bool existed = stat(path.c_str(), &st) == 0;
    auto host = std::make_unique<HostSink>(*this, path, existed);
    if (std::string error = host->open(); !error.empty()) return shown(file) + ": " + error;
    sink = std::move(host);
    return "";
  }

  std::string remove(const NamePath& object) override {
    std::string path = hostPathOf(object);
    std::optional<Sidecar> side = sidecarOf(path);
    if (side && (side->protection & kProtectDelete)) return shown(object) + " is protected from deletion";
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "Object not found: " + shown(object);
    // lstat sees a symlink as itself, so a link to a folder goes through unlink and its target
    // stays. rmdir refuses a folder that still has entries.
    int done = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    if (done != 0) return shown(object) + ": " + systemError();
    // Done only after the object is gone, so a failed removal keeps its protection, date and
    // comment.
    if (usesSidecars()) unlink((path + std::string(kSidecarSuffix)).c_str());
    return "";
  }

  std::string rename(const NamePath& from, const NamePath& to) override {
    if (std::string error = ownName(to); !error.empty()) return error;
    std::string source = hostPathOf(from), target = hostPathOf(to);
    struct stat st {};
    // The host's rename would silently replace an existing file, hence the check. On a
    // case-folding host, changing "notes" to "Notes" finds the source itself under the new name,
    // which sameFile lets through.
    if (lstat(target.c_str(), &st) == 0 && !sameFile(source, target)) return shown(to) + " already exists";
    if (::rename(source.c_str(), target.c_str()) != 0) return shown(from) + ": " + systemError();
    if (usesSidecars()) {
      std::string sideFrom = source + std::string(kSidecarSuffix), sideTo = target + std::string(kSidecarSuffix);
      if (lstat(sideFrom.c_str(), &st) == 0) ::rename(sideFrom.c_str(), sideTo.c_str());
    }
    return "";
  }

  std::string makeDirectory(const NamePath& directory) override {
    if (std::string error = ownName(directory); !error.empty()) return error;
    if (mkdir(hostPathOf(directory).c_str(), 0777) != 0) return shown(directory) + ": " + systemError();
    return "";
  }

  std::string freeBytes(uint64_t& free) override {
    struct statvfs fs {};
    if (statvfs(root_.c_str(), &fs) != 0) return name_ + ": " + systemError();
    // Blocks open to ordinary users times the block unit, widened to 64 bits first: 1000 blocks of
    // 4096 bytes give 4096000.
    free = uint64_t{fs.f_bavail} * fs.f_frsize;
    return "";
  }

  std::string hostPathOf(const NamePath& object) const override {
    std::string path = root_;
    for (const std::string& name : object) path += "/" + hostNameOf(name);
    return path;
  }

  // After a file was written: its sidecar follows its new date, or a new
  // file gets one where that is the folder's way.
  void noteWritten(const std::string& path, std::time_t modified, bool existed) {
    if (!usesSidecars()) return;
    std::string sidePath = path + std::string(kSidecarSuffix);
    std::optional<Sidecar> side = sidecarOf(path);
    if (!side) {
      if (existed && fileExists(sidePath)) return;  // one we cannot read is left as it is
      // A replaced file without a sidecar gets one only under Always; a new file also gets one
      // when another sidecar lies in its folder.
      if (existed && sidecars_ != pcside::AmigaSidecars::Always) return;
      if (!existed && sidecars_ != pcside::AmigaSidecars::Always && !folderHasSidecars(path)) return;
      side = Sidecar{};
    }
    // Only the date changes, so a replaced file's protection and comment carry over.
    side->modified = modified;
    writeHostFile(sidePath, formatSidecar(*side));
  }

 private:
  bool usesSidecars() const { return sidecars_ != pcside::AmigaSidecars::None; }

  // A new object named like a sidecar would be hidden, or would overwrite
  // the sidecar of another file.
  std::string ownName(const NamePath& object) const {
    // The test uses the host form, after escaping. The volume's root has no last name and passes.
    if (!usesSidecars() || object.empty() || !isSidecarName(hostNameOf(object.back()))) return "";
    return shown(object) + ": names ending in " + std::string(kSidecarSuffix) + " are the emulator's own here";
  }

  std::string shown(const NamePath& path) const {
    std::string s = name_ + ":";
    for (size_t i = 0; i < path.size(); ++i) s += (i ? "/" : "") + path[i];
    return s;
  }

  std::string hostNameOf(std::string_view name) const {
    // Conversion first, escaping second. amigaName undoes them in reverse; the two must stay
    // matched, or listed names would not open.
    std::string host = cp437NameToHost(name);
    return usesSidecars() ? escapeHostName(host) : host;
  }

  std::optional<std::string> amigaName(const std::string& hostName) const {
    std::optional<std::string> name = hostNameToCp437(usesSidecars() ? unescapeHostName(hostName) : hostName);
    // Checked after unescaping, so a ':' or '/' that appears only then is refused too.
    if (!name || !usableName(*name)) return std::nullopt;
    return name;
  }

  bool visible(const std::string& hostName) const {
    // The prefix is the one HostFileWriter gives its temporary files, so a write in progress does
    // not show up in a listing.
    if (hostName == "." || hostName == ".." || hostName.rfind(".pcside-write-", 0) == 0) return false;
    return !(usesSidecars() && isSidecarName(hostName));
  }

  // "" and the object's facts, kLeavesVolume, or another text when the
  // entry is no object of the volume.
  std::string describe(const std::string& folder, const std::string& hostName, ObjectInfo& info) const {
    std::optional<std::string> name = amigaName(hostName);
    if (!name) return "unusable name";
    std::string path = folder + "/" + hostName;
    struct stat link {}, st {};
    if (lstat(path.c_str(), &link) != 0) return "gone";
    if (S_ISLNK(link.st_mode)) {
      std::optional<std::string> target = realPath(path);
      if (!target) return "dangling link";
      if (!inside(*target, root_)) return kLeavesVolume;
    }
    if (stat(path.c_str(), &st) != 0) return "gone";
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return "not a file";
    info = ObjectInfo{};
    info.name = *name;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.size = info.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    info.modified = st.st_mtime;
    // stat followed the link, so a link and its target share one identity, by which a walk can
    // tell that it has been in a folder before. Device 1 with inode 5 gives 2^40 + 5.
    info.identity = (uint64_t{st.st_dev} << 40) ^ uint64_t{st.st_ino};
    if (std::optional<Sidecar> side = sidecarOf(path)) {
      info.modified = side->modified;
      info.protection = side->protection;
      info.comment = hostNameToCp437(side->comment).value_or("");
    }
    return "";
  }

  // A missing, oversized or unreadable sidecar gives nothing alike, so noteWritten asks fileExists
  // before it treats a replaced file as having none.
  std::optional<Sidecar> sidecarOf(const std::string& path) const {
    if (!usesSidecars()) return std::nullopt;
    struct stat st {};
    std::string sidePath = path + std::string(kSidecarSuffix);
    // A sidecar is one short line; anything else is no sidecar of ours.
    if (stat(sidePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 4096) return std::nullopt;
    std::optional<std::string> text = readSmallFile(sidePath);
    if (!text) return std::nullopt;
    return parseSidecar(*text);
  }

  static bool fileExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
  }

  static bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }

  static bool folderHasSidecars(const std::string& filePath) {
    size_t slash = filePath.rfind('/');
    std::string folder = filePath.substr(0, slash);
    // The file's own sidecar does not count: one left over from an earlier file of that name says
    // nothing about the folder's other files.
    std::string own = filePath.substr(slash + 1) + std::string(kSidecarSuffix);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != own && isSidecarName(name)) {
        any = true;
        break;
      }
    }
    closedir(dir);
    return any;
  }

  std::string name_;
  // A resolved real path: inside compares it as text with resolved link targets, so an unresolved
  // root could make links within the volume look like links out of it.
  std::string root_;
  pcside::AmigaSidecars sidecars_;
};

std::string HostSink::commit(std::time_t modified) {
  // 0 becomes the current time here, before either use, so the file and its sidecar get the same
  // date.
  std::time_t when = modified ? modified : std::time(nullptr);
  writer_.setModificationTime(when);
  if (std::string error = writer_.commit(); !error.empty()) return error;
  volume_.noteWritten(hostPath_, when, existed_);
  return "";
}

}  // namespace

std::string openFolderVolume(const std::string& volumeName, const std::string& folder, pcside::AmigaSidecars sidecars,
                             std::shared_ptr<Volume>& volume) {
  std::optional<std::string> root = realPath(folder);
  struct stat st {};
  if (!root || stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "Amiga volume " + volumeName + ": is not available";
  volume = std::make_shared<FolderVolume>(volumeName, *root, sidecars);
  return "";
}

}  // namespace amiga
