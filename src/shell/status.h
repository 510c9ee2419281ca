// The status line: row 25, columns 1 to 36, left of the title.
#pragma once

#include <string_view>

namespace varnok {

// Blanks the status line and writes the text there (window-relative, so
// inside the list window it lands at the list's top-left). Longer texts are
// not cut and run on over the title.
void ShowStatus(std::string_view text);

}  // namespace varnok
