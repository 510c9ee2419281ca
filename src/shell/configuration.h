// VARNOKSW.CFG: the shell's configuration file in the current directory.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnok {

inline constexpr const char* kConfigurationFileName = "VARNOKSW.CFG";

// Fills Configuration and LinesPerPage from the file; ends the program with
// exit code 1 and a framed message when the file is missing.
void ReadConfiguration();

// The whole number written in the text (leading blanks, a sign, "$" for
// hexadecimal), or 55 when the text is not such a number.
int16_t LinesPerPageFromText(std::string_view text);

}  // namespace varnok
