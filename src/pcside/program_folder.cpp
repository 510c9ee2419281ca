/*
 * Finds the host paths of programs by testing candidates in a fixed order. programFolder works out
 * the base folder anew on each call, and the find functions build on it, returning a path just
 * when it is a regular file this process may execute.
 */
#include "pcside/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "pcside/boot.h"

#ifndef PCSIDE_PROGRAMS_FROM_BIN
#define PCSIDE_PROGRAMS_FROM_BIN "../libexec/pcside"
#endif
#ifndef PCSIDE_BIN_FROM_PROGRAMS
#define PCSIDE_BIN_FROM_PROGRAMS "../../bin"
#endif
#ifndef PCSIDE_PAGE_RENDERER
#define PCSIDE_PAGE_RENDERER "printed-pages.bin"
#endif

namespace pcside {
namespace {

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isProgramFile(const std::string& path) {
  struct stat st {};
  // The file type is checked as well because folders can also pass X_OK.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Letters, digits, '_' and '-': a name that cannot reach out of the folder.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

std::string programFolder() {
  // Taken as it stands, without a check that the folder exists.
  if (const char* env = std::getenv("PCSIDE_PROGRAMS"); env && *env) return env;
  std::string own = executableFolder();
  std::string installed = own + "/" + PCSIDE_PROGRAMS_FROM_BIN;
  return isFolder(installed) ? installed : own;
}

std::string findProgram(const std::string& name) {
  if (!plainName(name)) return "";
  std::string path = programFolder() + "/" + name;
  return isProgramFile(path) ? path : "";
}

std::string findLauncher() {
  const std::string programs = programFolder();
  // In an installed tree the second path leads from /usr/libexec/pcside to /usr/bin/pcside.
  for (const std::string& path : {programs + "/pcside", programs + "/" + PCSIDE_BIN_FROM_PROGRAMS + "/pcside"})
    if (isProgramFile(path)) return path;
  return "";
}

std::string findPageRenderer() {
  // findProgram would refuse this name for its dot, so the path is built here.
  std::string path = programFolder() + "/" + PCSIDE_PAGE_RENDERER;
  return isProgramFile(path) ? path : "";
}

}  // namespace pcside
