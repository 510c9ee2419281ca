// The shell program VARNOKSW.
#pragma once

#include <string>

namespace varnok {

// The whole program: start-up, then the main loop until a confirmed quit.
// Ends only through pcside::halt (exit code 0 on quit, 1 without
// configuration file).
void Main(const std::string& tail);

}  // namespace varnok
