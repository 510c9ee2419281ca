// What the DOS program commands share around a start: the screen they show
// before it and the result box after it.
#pragma once

#include <string_view>

namespace varnok {

// Clears the full screen; the cursor stays as it is (hidden on the main screen).
void ClearForProgram();

// "Loading..." and a line end, then the cursor back to the start of that
// line, so the program's first output line replaces it.
void WriteLoadingLine();

// Runs the program with the tail and shows the outcome with the full screen
// as the active window.
void RunAndReport(std::string_view programPath, std::string_view tail, std::string_view successText,
                  std::string_view errorText);

}  // namespace varnok
