// How the user can type the launcher again: "pcside" when that name on PATH
// is this very program, its full path otherwise.
#pragma once

#include <string>

namespace launcher {

std::string typedLauncherName();

// A word the shell takes as it stands (quoted only when it has to be).
std::string shellWord(const std::string& s);

}  // namespace launcher
