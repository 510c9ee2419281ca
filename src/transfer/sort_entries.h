// Sorting the shown list: directories before files, each group by name
// without regard to case.
#pragma once

namespace skelvor {

// Sorts entries first to ListCount; a parent entry in slot 1 is kept out by
// starting at 2.
void SortEntries(int first);

// The first index to sort from: 2 when entry 1 is the parent entry.
int SortStart();

}  // namespace skelvor
