/*
 * Works out the names that file commands write to and turns down those already on the disk.
 */
#include "shell/commands/file_destination.h"

#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {

std::string CompleteDestination(const std::string& typed, const std::string& fileName) {
  if (!typed.empty() && (typed.back() == ':' || typed.back() == '\\')) return typed + fileName;
  return typed;
}

bool CheckDestinationFree(const std::string& destination) {
  ShowStatus("Checking for duplicate...");
  if (!toolkit::FileExists(destination)) return true;
  ShowStatus("Destination Already Exists.");
  return false;
}

std::string BackupName(const std::string& fileName) {
  // Without a dot find gives npos and substr keeps the whole name; a second dot is cut off with
  // the rest.
  return fileName.substr(0, fileName.find('.')) + ".BAK";
}

}  // namespace varnok
