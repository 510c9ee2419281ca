// The interpreter's own copy of the DOS environment: it starts from the
// machine's (COMSPEC, PATH) and what SET and PATH change lives only as long
// as this interpreter does, as a secondary command interpreter's copy does.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace command {

class Environment {
 public:
  // COMSPEC and PATH of the machine.
  static Environment fromMachine();

  std::string value(std::string_view name) const;  // "" when not set
  void set(std::string_view name, std::string_view value);  // empty value removes
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // upper-case names, in order of setting
};

}  // namespace command
