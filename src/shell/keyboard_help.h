// F3: a one-page summary of every key of the shell in the list area.
#pragma once

namespace varnok {

// Shows the summary until RETURN; leaves the list area as the active window.
void KeyboardHelp();

// The F3 command: KeyboardHelp, then the list back as it was (same page and
// selection, not re-read) and "KeyBoard Help Terminated.".
void ShowKeyboardHelp();

}  // namespace varnok
