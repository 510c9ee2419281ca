// The list window: rows 2-14, columns 2-58 inside the list frame. It draws
// the shown list, moves the bar, pages, marks files with Enter and hands
// every other meaningful key back as a command code.
#pragma once

#include <string>

namespace skelvor {

constexpr int kWindowRows = 13;

// What the window was left with: a command key, Enter on a directory
// entry, or Esc (both zero).
struct ListChoice {
  int command = 0;         // 1-8: the key's place in "1234567S", else in "ADRVMUCS"
  int directoryEntry = 0;  // the entry Enter was pressed on
};

// The window's place is taken from and left in WindowTop and WindowCursor.
ListChoice BrowseList(const std::string& path, bool amiga);

}  // namespace skelvor
