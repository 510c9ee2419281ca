// The bytes of printed lines and their way to LPT1.
#pragma once

#include <string>
#include <string_view>

namespace varnok {

inline constexpr char kFormFeed = 12;

// The text and CR LF.
std::string PlainLine(std::string_view text);
// Double-struck: the text, a backspace per character, the text again, then
// a backspace and a blank, then CR LF. An empty text gives a blank, a
// backspace and CR LF.
std::string EmphasisedLine(std::string_view text);

// Sends the bytes to the printer handle the shell opened at start-up (or
// straight to the printer when that open failed); false when the printer
// did not take them all.
bool SendToPrinter(std::string_view bytes);
// Hands the finished job on (a printer fed through a host command prints it).
void EndPrintJob();

}  // namespace varnok
