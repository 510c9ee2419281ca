/*
 * Splits the BIOS key word: character in the low byte, scan code in the high one.
 */
#include "transfer/key_input.h"

#include <cstdint>

#include "pcside/keyboard.h"

namespace skelvor {

int WaitKeyCode() {
  uint16_t key = pcside::keyboard::readBiosKey();
  int character = key & 0xFF;
  // Extended keys land at 256 and above, clear of characters: Up gives 18432.
  return character != 0 ? character : (key >> 8) * 256;
}

bool KeyWaiting() { return pcside::keyboard::keyPressed(); }

}  // namespace skelvor
