// Screen dumps: 25 lines of the 80 characters (UTF-8), "--", 25 lines of
// 160 hex digits (the attributes), "--", "cursor COL ROW START END".
#pragma once

#include <string>

namespace pcside {

std::string formatScreenDump();
bool writeScreenDump(const std::string& hostPath);

}  // namespace pcside
