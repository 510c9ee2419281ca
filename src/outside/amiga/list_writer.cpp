/*
 * Builds the text listing of a directory tree and stores it in a file. writeDirectoryList resolves
 * both paths, has ListBuilder walk the tree by recursion into one string, and opens the list file
 * only after the walk has succeeded, so a directory that cannot be read leaves the old list alone.
 * The walk enters a directory once at most, going by the identity the volume reports.
 */
#include "outside/amiga/list_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "outside/amiga/amiga_path.h"

namespace amiga {
namespace {

class ListBuilder {
 public:
  ListBuilder(Volume& volume, NamePath skip) : volume_(volume), skip_(std::move(skip)) {}

  // prefix is the path below the starting directory, "" at the top: a walk begun at Work lists the
  // file Dir in Work/C as "/C/Dir".
  std::string addTree(const NamePath& directory, uint64_t identity, const std::string& prefix, std::string& out) {
    // A directory seen before (a link back up the tree, or a damaged disk
    // whose directories run in a circle) would make the walk endless.
    if (!visited_.insert(identity).second) return "";
    std::vector<ObjectInfo> entries;
    if (std::string error = volume_.list(directory, entries); !error.empty()) return error;
    std::sort(entries.begin(), entries.end(), byName);
    for (const ObjectInfo& f : entries) {
      if (f.isDirectory || isSkipped(directory, f.name)) continue;
      out += listLine(f.size, f.modified, prefix + "/" + f.name) + "\r\n";
    }
    for (const ObjectInfo& d : entries) {
      if (!d.isDirectory) continue;
      NamePath below = directory;
      below.push_back(d.name);
      if (std::string error = addTree(below, d.identity, prefix + "/" + d.name, out); !error.empty()) return error;
    }
    return "";
  }

 private:
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  static bool byName(const ObjectInfo& a, const ObjectInfo& b) {
    std::string la = lower(a.name), lb = lower(b.name);
    // Names that differ only in case are ordered by their bytes, so the list does not depend on
    // the order the volume gives.
    return la != lb ? la < lb : a.name < b.name;
  }

  bool isSkipped(const NamePath& directory, const std::string& name) const {
    // With skip_ {"PCDLIST.BBD"}, the root gives 0 + 1 == 1 and the file is left out; in {"T"} 1 +
    // 1 is not 1, so a file of that name is listed. Equal lengths also keep std::equal within
    // skip_.
    if (skip_.empty() || directory.size() + 1 != skip_.size() || skip_.back() != name) return false;
    return std::equal(directory.begin(), directory.end(), skip_.begin());
  }

  Volume& volume_;
  NamePath skip_;
  std::set<uint64_t> visited_;
};

}  // namespace

std::string listLine(uint64_t size, std::time_t modified, const std::string& path) {
  std::tm local {};
  localtime_r(&modified, &local);
  char head[64];
  // Nine digits and a blank, so the size stands apart from the date in the
  // transfer program's list; a size of a billion bytes or more takes all ten.
  const char* sizeForm = size > 999999999ull ? "%10llu" : "%9llu ";
  // 1234 becomes five blanks, the digits and one blank; 1234567890 fills the ten columns. The date
  // is then written from n onwards.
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
  // The list file could only list itself on its own volume; an empty skip leaves nothing out.
  NamePath skip = listFile.volume == directory.volume ? listFile.names : NamePath{};
  ListBuilder builder(*directory.handle, skip);
  uint64_t rootIdentity = directory.isRoot ? ~uint64_t{0} : directory.info.identity;
  error = builder.addTree(directory.names, rootIdentity, "", text);
  if (!error.empty()) return error;
  std::unique_ptr<FileSink> sink;
  error = listFile.handle->openWrite(listFile.names, sink);
  if (!error.empty()) return error;
  error = sink->write(text);
  if (error.empty()) error = sink->commit(0);
  if (!error.empty()) return std::string(kListFile) + ": " + error;
  return "";
}

}  // namespace amiga
