// The fixed layout: list frame, command box, the two path boxes.
#pragma once

namespace skelvor {

void DrawMainScreen();

// Whether the list frame's top-left corner still stands (nothing scrolled
// the layout away).
bool LayoutIntact();

}  // namespace skelvor
