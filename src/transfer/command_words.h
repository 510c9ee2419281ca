// Whether a name taken from a list may go into a command line. The
// interpreter splits a line at blanks and takes < > | as redirection, so a
// name holding one of them would name other files, or other programs, than
// the one meant.
#pragma once

#include <string_view>

namespace skelvor {

// No blank, no < > |, no control character.
bool FitsCommandWord(std::string_view word);

// FitsCommandWord, and nothing that leads into another directory or drive
// (\ / :).
bool FitsFileName(std::string_view name);

}  // namespace skelvor
