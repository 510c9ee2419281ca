// Running one command line through the DOS command interpreter, with the
// failure test by the colour the started program left on the screen.
#pragma once

#include <string>
#include <string_view>

namespace skelvor {

// The longest command line the interpreter's tail (" /C " + line) carries
// whole; DOS cuts a tail at 126 characters.
constexpr size_t kLongestCommandLine = 122;

// The interpreter: COMSPEC, or C:\COMMAND.COM when it is not set.
std::string CommandInterpreter();

// Runs the line and waits. A run that leaves row 23, column 1 in any other
// attribute than ScreenAttr counts as failed: a flash message, then rows
// 23-25 are blanked. A line too long for the tail is not run at all, since a
// cut line would name other files than the ones meant.
void RunShellCommand(std::string_view commandLine);

}  // namespace skelvor
