// Internal commands on files and folders: TYPE, MD, RD. Each returns 0, or
// 1 after an error message.
#pragma once

#include <string_view>

namespace command {

int typeCommand(std::string_view tail);   // TYPE file: its bytes up to a Ctrl-Z
int makeDirectoryCommand(std::string_view tail);
int removeDirectoryCommand(std::string_view tail);

}  // namespace command
