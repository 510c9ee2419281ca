/*
 * Joins the drive letter, 0 giving A, a colon and a backslash to the current directory's text.
 */
#include "shell/directory_path.h"

#include "pcside/dos/dos.h"

namespace varnok {

std::string CurrentFullPath() {
  std::string directory;
  pcside::dos::getCurrentDirectory(0, directory);
  return std::string(1, static_cast<char>('A' + pcside::dos::currentDrive())) + ":\\" + directory;
}

}  // namespace varnok
