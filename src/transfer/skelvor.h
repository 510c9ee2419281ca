// The transfer program: start-up, the command loop and the end.
#pragma once

#include <string>

namespace skelvor {

// The program's body; the tail chooses the palette ("M..." monochrome).
void Main(const std::string& tail);

// Rebuilds the shown list from its source (redrawing the layout first when
// a started program scrolled it away) and puts the window at the top.
void RereadShownList();

}  // namespace skelvor
