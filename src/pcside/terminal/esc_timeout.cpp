/*
 * Picks the Esc waiting time from the machine's setting, the override text or a default for local
 * or remote sessions, and detects ssh from the environment.
 */
#include "pcside/terminal/esc_timeout.h"

#include <cstdlib>
#include <initializer_list>

namespace pcside::terminal {

int chooseEscTimeout(int machineSetting, const char* override, bool remote) {
  if (machineSetting > 0) return machineSetting;
  if (override) {
    char* end = nullptr;
    long ms = std::strtol(override, &end, 10);
    // The whole text must be a number from 1 to 10000: "80ms" or an empty text falls through to
    // the default.
    if (end != override && *end == '\0' && ms > 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return remote ? kRemoteEscTimeoutMs : kLocalEscTimeoutMs;
}

bool remoteSession() {
  for (const char* name : {"SSH_CONNECTION", "SSH_TTY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace pcside::terminal
