// Reading the list window (screen columns 2-79, rows 2-16) by its own
// coordinates, as the information screens place their texts.
#pragma once

#include <string>

namespace dirstest {

// Window row 1-15 (screen row + 1), trailing blanks removed.
std::string WindowRow(int row);
// length cells from window column, row (screen column + 1, row + 1).
std::string WindowText(int column, int row, int length);
// The attributes of those cells as hex pairs.
std::string WindowAttributes(int column, int row, int length);

// The information line, row 18 inside the panel frame, trailing blanks removed.
std::string InfoLine();

// The current drive and directory as DOS has them, "C:\WORK".
std::string DosCurrentPath();

}  // namespace dirstest
