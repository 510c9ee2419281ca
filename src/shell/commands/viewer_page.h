// What Read and HexView share: the legend, the viewing window, the
// end-of-page line, the page keys and the way back to the list.
#pragma once

#include <string>
#include <string_view>

namespace varnok {

inline constexpr int kViewerPageLines = 14;  // window rows 1-14; row 15 is the end-of-page line

// The legend on the status line, then the viewing window (the inside of
// the list frame) made active and cleared.
void OpenViewer(const std::string& fileName);

// Writes the text's bytes as they are, control codes as their glyphs, from
// column 1 of a window row on, running on into the rows below; what would
// pass the window's last cell is dropped, so the page never scrolls.
void WriteViewerLine(int row, std::string_view text);

// The MORE OF FILE or END OF FILE line centred on window row 15.
void ShowPageEnd(bool fileEnded, const std::string& fileName);

enum class PageAction { Next, Top, Leave };

// Waits for RETURN, T, Q or ESC, each key code taken on its own and
// upper-cased (an extended key is two codes); every other code beeps.
// The window is cleared before the answer is given.
PageAction WaitForPageKey();

// The full screen back, the list redrawn from memory, and the closing text
// on the status line.
void CloseViewer(const std::string& statusText);

}  // namespace varnok
