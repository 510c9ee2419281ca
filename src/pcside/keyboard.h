// BIOS keyboard services: keys come from the terminal, or from the machine's
// key script in a headless run.
#pragma once

#include <cstdint>

namespace pcside::keyboard {

// Waits for a key; returns it as scan code << 8 | character (character 0 for
// an extended key). In a headless run whose script has run out, the program
// ends with exit code 124.
uint16_t readBiosKey();

// The DOS way: the character, or 0 followed (on the next call) by the scan code.
uint8_t readKey();

// Whether a key is waiting (a headless script key marked <now>).
bool keyPressed();

// Waits up to the given time for a key, which it leaves waiting. Returns
// whether one came. Headless time is virtual: the wait ends at once.
bool waitForKey(int milliseconds);

// Drops a pending second code of readKey (for a fresh program state in tests).
void reset();

}  // namespace pcside::keyboard
