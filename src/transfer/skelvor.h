// The transfer program: start-up, the command loop and the end.
#pragma once

#include <string>

namespace skelvor {

// The program's body; the tail chooses the palette ("M..." monochrome).
void Main(const std::string& tail);

}  // namespace skelvor
