/*
 * Works out what the user should type to start this program again, quoted for the shell where
 * needed. It resolves the running executable through /proc and compares it with the first pcside
 * that PATH leads to.
 */
#include "typed_command.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace launcher {
namespace {

std::string realPath(const std::string& path) {
  char buf[PATH_MAX];
  // A path that does not resolve gives "", which the PATH loop takes as not found.
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

std::string typedLauncherName() {
  std::string self = realPath("/proc/self/exe");
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;  // the current folder: not a name one can rely on
    std::string found = realPath(dir + "/pcside");
    // Both sides have their symlinks resolved, so a link on PATH to this program still counts as
    // it.
    if (!found.empty()) return found == self ? "pcside" : shellWord(self);  // the first on PATH wins
  }
  return shellWord(self);
}

std::string shellWord(const std::string& s) {
  bool plain = !s.empty();
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || std::string("/._-+,:=@%").find(c) != std::string::npos))
      plain = false;
  if (plain) return s;
  std::string q = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'. The empty word becomes ''.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace launcher
