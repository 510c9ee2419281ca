// The BIOS codes (scan code << 8 | character) of keys and modifiers, as the
// PC keyboard gives them.
#pragma once

#include <cstdint>

namespace pcside::terminal {

enum class Key : uint8_t {
  Esc, Backspace, Tab, Enter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta as Alt).
Modifiers modifiersFromParameter(int parameter);

// 0 when the combination gives nothing on the PC.
uint16_t biosKey(Key key, Modifiers modifiers);

// A code page 437 character typed with modifiers (Alt+letter, Ctrl+letter, ...).
// 0 when the combination gives nothing on the PC.
uint16_t biosCharacter(uint8_t character, Modifiers modifiers);

// A byte a terminal sends for a key on its own: control codes (Ctrl+letters,
// Tab, Enter, Backspace as 8 or 127), printable ASCII. Not for Esc (27).
uint16_t biosByte(uint8_t byte);

}  // namespace pcside::terminal
