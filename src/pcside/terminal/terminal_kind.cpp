/*
 * Sorts a TERM value into a family by prefix and finds out from the environment whether text is
 * UTF-8, keeping no state.
 */
#include "pcside/terminal/terminal_kind.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace pcside::terminal {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

Family familyOf(std::string_view term) {
  if (startsWith(term, "xterm")) return Family::Xterm;
  if (startsWith(term, "screen") || startsWith(term, "tmux")) return Family::Tmux;
  if (startsWith(term, "rxvt")) return Family::Rxvt;
  if (term == "linux" || startsWith(term, "linux-")) return Family::Linux;
  return Family::Other;
}

bool utf8Locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset; the first non-empty one decides, even when it says no.
    if (!v || !*v) continue;
    std::string s;
    // Both spellings match: "en_US.UTF-8" becomes "en_us.utf8".
    for (const char* p = v; *p; ++p)
      if (*p != '-') s += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return s.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace pcside::terminal
