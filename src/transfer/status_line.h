// The status line (row 22) with its highlights, and the short-lived flash
// message.
#pragma once

#include <string_view>

namespace skelvor {

// Shows " " + text on row 22 in StatusAttr, cut or filled to 79 characters.
// The character after each "(" and the text between "<" and the next ">"
// are written again in StatusAttr + 10. Leaves ScreenAttr current.
void StatusMessage(std::string_view text);

// StatusMessage, then up to 4 seconds or until a key is pressed (the key
// stays waiting), then a blank status line.
void FlashMessage(std::string_view text);

}  // namespace skelvor
