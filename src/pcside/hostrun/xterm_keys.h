// BIOS keys as the key presses a terminal emulator encodes for its child.
#pragma once

#include <cstdint>
#include <optional>

namespace pcside::hostrun {

struct TermKey {
  enum Kind : uint8_t { Character, Named, Control } kind = Character;
  char32_t character = 0;  // Character: a Unicode character; Control: the byte
  int named = 0;           // Named: a VTermKey
  int modifiers = 0;       // VTermModifier bits
};

// The key press a BIOS key (scan code << 8 | character) stands for; nothing
// for codes no key of an xterm gives.
std::optional<TermKey> termKeyFor(uint16_t biosKey);

}  // namespace pcside::hostrun
