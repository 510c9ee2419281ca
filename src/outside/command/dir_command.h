// DIR [drive:][path][name] [/W] [/P]: the entries of a directory on the
// standard output (hidden and system files left out), in the layout of
// dir_listing.h.
#pragma once

#include <string>
#include <string_view>

namespace command {

// What a DIR argument asks for: the search path and the folder it lists.
struct DirTarget {
  std::string search;   // "C:\DOCS\*.*", "*.TXT"
  std::string folder;   // the folder part as typed: "", "C:\DOCS\", "A:"
};
// "" lists the current directory; a folder (with or without a trailing
// backslash) lists all of it; a name without an extension means NAME.*.
DirTarget dirTarget(std::string_view argument);

// Returns 0, or 1 after an error message.
int dirCommand(std::string_view tail);

}  // namespace command
