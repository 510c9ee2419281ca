#include "outside/command/program_search.h"

#include <vector>

#include "outside/command/command_line.h"
#include "pcside/dos/dos.h"
#include "pcside/text.h"

namespace command {
namespace {

namespace dos = pcside::dos;

// A look-up of one name rather than a directory search: the folder's listing,
// read once, then answers every candidate name in it (the target folder of a
// copy run is read once per command, not once per name and PATH entry).
bool isProgramFile(const std::string& dosPath) {
  uint8_t attributes = 0;
  // Hidden and system programs run too; a folder named like a program does not.
  return dos::getAttributes(dosPath, attributes) == dos::kOk && !(attributes & dos::kDirectory);
}

std::string inFolder(std::string_view folder, const std::string& name) {
  std::string p(folder);
  if (!p.empty() && p.back() != '\\' && p.back() != ':') p += '\\';
  return p + name;
}

std::vector<std::string> pathFolders(std::string_view path) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string_view::npos) end = path.size();
    std::string folder = pcside::text::trim(path.substr(start, end - start));
    if (!folder.empty()) folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::string findProgram(std::string_view word, std::string_view path) {
  std::string w = pcside::text::asciiUpper(word);
  if (w.empty() || w.find_first_of("*?") != std::string::npos) return "";
  size_t cut = w.find_last_of("\\:");
  std::string folder = cut == std::string::npos ? "" : w.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? w : w.substr(cut + 1);
  if (name.empty()) return "";

  std::vector<std::string> candidates;
  size_t dot = name.find('.');
  if (dot == std::string::npos) {
    candidates = {name + ".COM", name + ".EXE"};
  } else {
    std::string ext = name.substr(dot + 1);
    if (ext != "COM" && ext != "EXE") return "";
    candidates = {name};
  }

  std::vector<std::string> folders{folder};
  if (folder.empty())
    for (std::string& f : pathFolders(path)) folders.push_back(std::move(f));
  for (const std::string& f : folders)
    for (const std::string& c : candidates) {
      std::string full = inFolder(f, c);
      if (isProgramFile(full)) return full;
    }
  return "";
}

}  // namespace command
