// The current drive and directory as one full DOS path.
#pragma once

#include <string>

namespace varnok {

// "C:\DOS\UTIL", or "C:\" in a root: the form kept in PreviousDirectory.
std::string CurrentFullPath();

}  // namespace varnok
