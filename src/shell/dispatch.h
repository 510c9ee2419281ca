// The key dispatch table: one command per plain key and per extended key.
#pragma once

#include <cstdint>

namespace varnok {

// Runs the command of a plain key (FirstKey, upper-cased) or of an extended
// key (its scan code); a key without a command gives the bell and
// "Invalid Key!".
void DispatchPlainKey(uint8_t key);
void DispatchExtendedKey(uint8_t scanCode);

// The answer to a key that has no command.
void RejectKey();

}  // namespace varnok
