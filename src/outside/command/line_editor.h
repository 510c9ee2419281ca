// Reading a command line from the keyboard with the DOS editing keys,
// echoed at the cursor. The last line entered is the template:
//   Backspace, Left   erase the last character
//   F1, Right         copy the next character of the template
//   F3                copy the rest of the template
//   Del               skip one character of the template
//   Esc               abandon the line ("\" and a new line); the template stays
//   Ctrl-C            abandon the command ("^C")
//   Enter             end the line (at most 127 characters; more sound the bell)
#pragma once

#include <optional>
#include <string>

namespace command {

constexpr size_t kLineLimit = 127;

// The line typed, or nothing after Ctrl-C. An entered line becomes the template.
std::optional<std::string> readCommandLine(std::string& lineTemplate);

}  // namespace command
