// The destination of Copy, Move, Backup and Rename: completing a typed
// drive or directory with the file's name, and the refusal to overwrite.
#pragma once

#include <string>

namespace varnok {

// A destination ending in ":" or "\" names only a drive or a directory: the
// file's own name is appended ("A:" gives "A:LETTER.TXT").
std::string CompleteDestination(const std::string& typed, const std::string& fileName);

// Shows "Checking for duplicate..."; when the name (or, with wildcards, any
// name it matches) exists, shows "Destination Already Exists." and answers false.
bool CheckDestinationFree(const std::string& destination);

// NAME.EXT gives NAME.BAK, NAME gives NAME.BAK.
std::string BackupName(const std::string& fileName);

}  // namespace varnok
