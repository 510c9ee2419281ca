// The directory list in the upper frame: reading it from DOS, paging,
// drawing, and moving the selection bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/state.h"

namespace varnok {

// Outcomes of ReadEntries.
inline constexpr int16_t kReadComplete = 0;
inline constexpr int16_t kReadOverflow = -1;   // more than 255 entries
inline constexpr int16_t kReadNothing = -2;    // the search found nothing

// Fills entries 1.. of the table from the DOS directory search. status must
// be 0 on entry; label gets the name of a volume label the search finds.
void ReadEntries(const std::string& pattern, uint8_t attribute,
                 std::array<DirectoryEntry, kMaxEntries + 1>& table, int16_t& count,
                 int16_t& status, std::string& label);

// Re-reads the disk when RereadFlag is set, turns the page for an extended
// Home/End/PgUp/PgDn in ScanCode, draws the page and shows the range on the
// status line. Usual call: ReadDirectory(FilePattern, FindAttribute).
void ReadDirectory(const std::string& pattern, uint8_t attribute);

// Draws entries first..last in the list area from its cursor.
void DrawList(int first, int last);

// Moves the bar by the arrow in ScanCode within the page and redraws the
// page in place.
void MoveSelection();

// The list area as the active window (cursor to its top-left), and back.
void SelectListWindow();
void SelectFullScreen();

}  // namespace varnok
