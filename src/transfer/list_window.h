// The list window: rows 2-14, columns 2-58 inside the list frame. It draws
// the shown list, moves the bar, pages, marks files with Enter and hands
// every other meaningful key back as a command code.
#pragma once

#include <string>

namespace skelvor {

constexpr int kWindowRows = 13;

// Returns 1-8 for a command key (its place in "1234567S", else in
// "ADRVMUCS"), 0 for Esc, minus n for Enter on directory entry n. The
// window's place is taken from and left in WindowTop and WindowCursor.
int BrowseList(const std::string& path, bool amiga);

}  // namespace skelvor
