// The launcher's sub-commands.
#pragma once

#include <string>
#include <vector>

namespace launcher {

int initCommand(const std::vector<std::string>& args);
int runCommand(const std::vector<std::string>& args);
int screenCommand(const std::vector<std::string>& args);
int amigaListCommand(const std::vector<std::string>& args);

}  // namespace launcher
