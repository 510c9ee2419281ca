// Where the interpreter's texts go. Command output goes to the DOS standard
// output (handle 1), which a command line may redirect; the prompt, the
// typed line and the messages go to the screen, so that a redirected
// command still shows what went wrong.
#pragma once

#include <string_view>

namespace command {

void writeOut(std::string_view text);       // standard output
void writeOutLine(std::string_view text = {});  // text, CR LF

void screenWrite(std::string_view text);    // the screen, at the cursor
void screenLine(std::string_view text);     // a message, CR LF

// An error message in the failure colour (a caller that watches only the
// screen sees the command failed), CR LF.
void reportError(std::string_view text);

}  // namespace command
