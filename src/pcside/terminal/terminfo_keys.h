// What the terminfo description of an unusual terminal adds: its key
// sequences, its colours and whether it sets the cursor's shape.
#pragma once

#include <string>
#include <vector>

#include "pcside/terminal/key_decoder.h"

namespace pcside::terminal {

struct TerminfoFacts {
  bool found = false;
  int colours = 8;
  bool cursorShape = false;  // the Ss capability
  bool cursorAddress = false;  // the cup capability: the cursor can be placed
  std::vector<KeySequence> keys;
};

// Reads the description of `term` (fd: the terminal, for ncurses' size look-up).
TerminfoFacts readTerminfo(const std::string& term, int fd);

// Stands for `term` and where terminfo looks for its description (the
// environment that chooses the file): equal values read the same facts.
uint64_t terminfoLookup(const std::string& term);

}  // namespace pcside::terminal
