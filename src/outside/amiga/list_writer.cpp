#include "outside/amiga/list_writer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "outside/amiga/amiga_path.h"
#include "outside/amiga/host_file.h"
#include "outside/amiga/names.h"

namespace amiga {
namespace {

struct Entry {
  std::string hostName;
  std::string shownName;  // code page 437
  struct stat info;
};

class ListBuilder {
 public:
  ListBuilder(std::string realRoot, std::string skipHostPath)
      : realRoot_(std::move(realRoot)), skip_(std::move(skipHostPath)) {}

  void addTree(const std::string& folder, const std::string& prefix, std::string& out) {
    struct stat self {};
    if (stat(folder.c_str(), &self) != 0) return;
    // A link back up the tree would make the walk endless.
    if (!visited_.insert({self.st_dev, self.st_ino}).second) return;
    std::vector<Entry> files, folders;
    readFolder(folder, files, folders);
    for (const Entry& f : files)
      out += listLine(static_cast<uint64_t>(f.info.st_size), f.info.st_mtime, prefix + "/" + f.shownName) + "\r\n";
    for (const Entry& d : folders) addTree(folder + "/" + d.hostName, prefix + "/" + d.shownName, out);
  }

 private:
  void readFolder(const std::string& folder, std::vector<Entry>& files, std::vector<Entry>& folders) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::optional<std::string> folderReal = realPath(folder);
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || name.rfind(".pcside-write-", 0) == 0) continue;
      // Names that an Amiga path or a list line cannot carry are left out.
      std::optional<std::string> shown = hostNameToCp437(name);
      if (!shown || !usableName(*shown)) continue;
      std::string path = folder + "/" + name;
      if (path == skip_) continue;
      Entry entry{name, *shown, {}};
      struct stat link {};
      if (lstat(path.c_str(), &link) != 0) continue;
      if (stat(path.c_str(), &entry.info) != 0) continue;
      if (S_ISLNK(link.st_mode)) {
        std::optional<std::string> target = realPath(path);
        if (!target || !within(*target, realRoot_)) continue;
        // A link to a folder above it would list that folder again inside itself.
        if (S_ISDIR(entry.info.st_mode) && folderReal && within(*folderReal, *target)) continue;
      }
      if (S_ISREG(entry.info.st_mode)) files.push_back(entry);
      else if (S_ISDIR(entry.info.st_mode)) folders.push_back(entry);
    }
    closedir(dir);
    auto byName = [](const Entry& a, const Entry& b) {
      std::string la = a.shownName, lb = b.shownName;
      for (char& c : la) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : lb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return la != lb ? la < lb : a.hostName < b.hostName;
    };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
  }

  static std::optional<std::string> realPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
  }

  // Whether path is folder or lies below it.
  static bool within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
  }

  std::string realRoot_;
  std::string skip_;
  std::set<std::pair<dev_t, ino_t>> visited_;
};

}  // namespace

std::string listLine(uint64_t size, std::time_t modified, const std::string& path) {
  std::tm local {};
  localtime_r(&modified, &local);
  char head[64];
  // Nine digits and a blank, so the size stands apart from the date in the
  // transfer program's list; a size of a billion bytes or more takes all ten.
  const char* sizeForm = size > 999999999ull ? "%10llu" : "%9llu ";
  int n = std::snprintf(head, sizeof head, sizeForm, static_cast<unsigned long long>(size));
  std::snprintf(head + n, sizeof head - n, "%02d/%02d/%02d %02d:%02d    ", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, local.tm_hour, local.tm_min);
  return head + path;
}

std::string writeDirectoryList(const std::string& amigaDirectory) {
  AmigaPath directory;
  std::string error = resolvePath(amigaDirectory, PathRule::MustExist, directory);
  if (!error.empty()) return error;
  if (!directory.isDirectory) return "Not a directory: " + directory.amigaPath;
  AmigaPath listFile;
  error = resolvePath(kListFile, PathRule::MayBeMissing, listFile);
  if (!error.empty()) return error;
  if (listFile.isDirectory) return std::string(kListFile) + " is a directory";

  std::string text = directory.amigaPath + "\r\n";
  char realRoot[PATH_MAX];
  if (!::realpath(directory.volumeRoot.c_str(), realRoot)) return "Amiga volume " + directory.volume + ": is not available";
  ListBuilder builder(realRoot, listFile.hostPath);
  builder.addTree(directory.hostPath, "", text);
  error = writeHostFile(listFile.hostPath, text);
  if (!error.empty()) return std::string(kListFile) + ": " + error;
  return "";
}

}  // namespace amiga
