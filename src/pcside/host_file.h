// A whole host file read into memory.
#pragma once

#include <string>

namespace pcside {

// False (errno set) when the file cannot be opened or read.
bool readHostFile(const std::string& path, std::string& bytes);

}  // namespace pcside
