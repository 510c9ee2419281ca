/*
 * Keeps the variables in a plain list searched from front to back. Names are raised to upper case
 * on both storing and looking up, so case never matters to callers.
 */
#include "outside/command/environment.h"

#include <algorithm>

#include "outside/command/command_line.h"
#include "pcside/dos/dos.h"
#include "pcside/text.h"

namespace command {

Environment Environment::fromMachine() {
  Environment env;
  env.set("COMSPEC", pcside::dos::environmentValue("COMSPEC"));
  env.set("PATH", pcside::dos::environmentValue("PATH"));
  return env;
}

std::string Environment::value(std::string_view name) const {
  std::string key = pcside::text::asciiUpper(name);
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  return "";
}

void Environment::set(std::string_view name, std::string_view value) {
  std::string key = pcside::text::asciiUpper(name);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
  // An empty value is never stored, which is why value can return "" for a missing name. Changing
  // a variable leaves it in its old place in the order.
  if (value.empty()) {
    if (it != entries_.end()) entries_.erase(it);
  } else if (it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace_back(key, value);
  }
}

}  // namespace command
