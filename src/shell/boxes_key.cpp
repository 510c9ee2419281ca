#include "shell/boxes_key.h"

#include "pcside/keyboard.h"

namespace varnok {

BoxKey ReadBoxKey() {
  uint8_t code = pcside::keyboard::readKey();
  if (code == 0) return {true, pcside::keyboard::readKey()};
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
  return {false, code};
}

}  // namespace varnok
