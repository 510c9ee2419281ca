/*
 * Reads one byte, or two after a leading 0; the scan code skips the upper-casing.
 */
#include "shell/boxes_key.h"

#include "pcside/keyboard.h"
#include "pcside/text.h"

namespace varnok {

BoxKey ReadBoxKey() {
  uint8_t code = pcside::keyboard::readKey();
  if (code == 0) return {true, pcside::keyboard::readKey()};
  code = pcside::text::asciiUpper(code);
  return {false, code};
}

}  // namespace varnok
