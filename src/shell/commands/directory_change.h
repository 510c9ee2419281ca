// Changing the current directory, shared by the directory commands and the
// ALT drive change: the DOS change itself and what follows a successful one.
#pragma once

#include <string>
#include <string_view>

namespace varnok {

// Makes target the current directory. A target that begins with a drive
// letter makes that drive current too, once its directory has been entered,
// so a refused change leaves the current drive as it was.
bool EnterDirectory(const std::string& target);

// What every successful change does: the information line, the report on
// the status line, PreviousDirectory := the full path current before the
// change, and the list read again.
void FinishDirectoryChange(std::string_view report, const std::string& pathBefore);

}  // namespace varnok
