#include "pcside/host_file.h"

#include <fstream>
#include <sstream>

namespace pcside {

bool readHostFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace pcside
