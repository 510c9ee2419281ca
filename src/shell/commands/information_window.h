// The frame both information screens share: the list area cleared, a
// centred title over a rule, and the way back to the list afterwards.
#pragma once

#include <string_view>

namespace varnok {

// The list area as the active window, cleared, with the title on row 1 and
// a single rule across row 2.
void OpenInformationWindow(std::string_view title);

// The full screen active again, the list redrawn from memory (not re-read)
// and the report on the status line.
void CloseInformationWindow(std::string_view report);

}  // namespace varnok
