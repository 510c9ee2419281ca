// The argument words a host program gets for a DOS command tail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pcside::hostrun {

// The tail split on blanks only (programs of ours get these).
std::vector<std::string> tailWords(std::string_view tail);

// For a host program: each word that names a file or folder of a drive
// (DOS rules, from the current directory), or a file not made yet in an
// existing folder, becomes the host path it stands for, relative to the
// child's working folder when inside it. Switches (/X, -x) that name
// nothing, wildcards, devices and everything else stay as typed.
std::vector<std::string> hostArguments(std::string_view tail, const std::string& workingFolder);

}  // namespace pcside::hostrun
