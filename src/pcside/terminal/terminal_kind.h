// What kind of terminal we talk to: the family named by TERM decides which
// sequences the keys send and which the screen understands.
#pragma once

#include <string_view>

namespace pcside::terminal {

enum class Family : uint8_t { Xterm, Tmux, Rxvt, Linux, Other };

// xterm*, screen* / tmux*, rxvt*, linux; anything else is Other (terminfo
// fills it in).
Family familyOf(std::string_view term);

// Whether the locale (LC_ALL, LC_CTYPE, LANG, the first that is set) is UTF-8.
bool utf8Locale();

}  // namespace pcside::terminal
