// What one run of the interpreter keeps between its command lines.
#pragma once

#include <string>

#include "outside/command/environment.h"

namespace command {

struct Session {
  Environment environment = Environment::fromMachine();
  bool echo = true;            // ECHO ON: the prompt shows
  bool exitRequested = false;  // EXIT was given
  bool screenCleared = false;  // CLS: the next prompt goes at the top, without a blank line first
  std::string lineTemplate;    // the last line typed, for F1 and F3
};

}  // namespace command
