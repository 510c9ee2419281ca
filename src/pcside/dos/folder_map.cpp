#include "pcside/dos/folder_map.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "pcside/dos/names.h"

namespace pcside::dos {
namespace {

enum class Visibility { Hidden, Shown, OutsideLink };

bool endsWithProgramExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = names::upper(name.substr(name.size() - 4));
  return ext == ".COM" || ext == ".EXE";
}

// Plain files and folders are shown; links only as described in the header;
// pipes, sockets and device nodes never (a DOS program would hang on them).
Visibility visibility(const std::string& hostDir, const std::string& name, unsigned char type,
                      const std::string& rootReal) {
  std::string path = hostDir + "/" + name;
  if (type == DT_UNKNOWN) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return Visibility::Hidden;
    type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
  }
  if (type == DT_REG || type == DT_DIR) return Visibility::Shown;
  if (type != DT_LNK) return Visibility::Hidden;
  char real[PATH_MAX];
  struct stat target {};
  if (!realpath(path.c_str(), real) || stat(real, &target) != 0) return Visibility::Hidden;
  if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) return Visibility::Hidden;
  if (insideRoot(real, rootReal)) return Visibility::Shown;
  if (S_ISREG(target.st_mode) && (target.st_mode & 0111) && endsWithProgramExtension(name))
    return Visibility::OutsideLink;
  return Visibility::Hidden;
}

}  // namespace

bool insideRoot(const std::string& realPath, const std::string& rootReal) {
  if (rootReal == "/") return true;
  return realPath == rootReal ||
         (realPath.size() > rootReal.size() && realPath.compare(0, rootReal.size(), rootReal) == 0 &&
          realPath[rootReal.size()] == '/');
}

std::vector<FolderEntry> listFolder(const std::string& hostDir, const std::string& rootReal) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return entries;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    Visibility v = visibility(hostDir, name, d->d_type, rootReal);
    if (v == Visibility::Hidden) continue;
    entries.push_back(FolderEntry{name, "", v == Visibility::OutsideLink});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.hostName < b.hostName; });

  // Host names that are 8.3 names keep them (the first in host order wins
  // when two differ only in case); the others get NAME~N.EXT after them.
  std::unordered_set<std::string> taken;
  std::vector<size_t> needShort;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto valid = names::validHostName(entries[i].hostName);
    if (valid && taken.insert(*valid).second) entries[i].dosName = *valid;
    else needShort.push_back(i);
  }
  std::unordered_map<std::string, int> nextNumber;  // per stem, so long runs stay linear
  for (size_t i : needShort) {
    names::ShortNameStem stem = names::shortNameStem(entries[i].hostName);
    int& n = nextNumber[stem.base + "." + stem.ext];
    std::string candidate;
    do candidate = names::numberedShortName(stem, ++n);
    while (!taken.insert(candidate).second);
    entries[i].dosName = candidate;
  }
  return entries;
}

std::optional<FolderEntry> findEntry(const std::string& hostDir, const std::string& rootReal,
                                     const std::string& dosName) {
  // The common case without reading the folder: a host entry spelt exactly
  // as the upper-case DOS name always owns that name.
  std::string exact = names::hostNameFor(dosName);
  struct stat st {};
  if (lstat((hostDir + "/" + exact).c_str(), &st) == 0 && names::validHostName(exact) == dosName) {
    unsigned char type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
    Visibility v = visibility(hostDir, exact, type, rootReal);
    if (v != Visibility::Hidden) return FolderEntry{exact, dosName, v == Visibility::OutsideLink};
  }
  for (FolderEntry& e : listFolder(hostDir, rootReal))
    if (e.dosName == dosName) return std::move(e);
  return std::nullopt;
}

}  // namespace pcside::dos
