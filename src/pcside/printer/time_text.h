// The local time now as text, for log lines and file names.
#pragma once

#include <string>

namespace pcside::printer {

// format as strftime takes it, e.g. "%Y-%m-%d %H:%M:%S".
std::string localTimeText(const char* format);

}  // namespace pcside::printer
