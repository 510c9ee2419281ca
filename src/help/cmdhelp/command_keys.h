// Which help page each of the shell's command keys opens in QUIRZA.
#pragma once

#include <cstdint>

namespace help {

// The scan code of F1, which ends the help mode.
constexpr uint8_t kExitScanCode = 59;

// The page number (1-36) of a plain key, already upper-cased; 0 for a key
// without a page.
int PageForCharacter(uint8_t character);

// The page number of an extended key by its scan code; 0 for none.
int PageForScanCode(uint8_t scanCode);

}  // namespace help
