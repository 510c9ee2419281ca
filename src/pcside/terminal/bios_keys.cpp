/*
 * Turns named keys, typed characters and single terminal bytes into BIOS codes, with the scan code
 * in the high byte and the character in the low one. Named keys come from a table indexed by key
 * and modifier, characters follow rules built on characterKeyCode, and plain bytes take a third
 * path that needs no modifiers. The functions keep no state, and 0 means there is no key to
 * deliver.
 */
#include "pcside/terminal/bios_keys.h"

#include <array>
#include <cctype>

#include "pcside/keyscript.h"

namespace pcside::terminal {
namespace {

// One row per Key, in the order of the enum, because biosKey uses the enum value as the index: a
// key added to one must take the same place in the other.
struct Variants {
  uint16_t normal, shift, ctrl, alt;
};

// Indexed by Key. The enhanced keyboard's codes for the gray keys.
constexpr std::array<Variants, 26> kKeys = {{
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
}};

uint8_t scanOf(uint8_t character) { return static_cast<uint8_t>(characterKeyCode(character) >> 8); }

uint16_t withScan(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

// Alt codes have a low byte of 0, except the space, which keeps its character. The digits run on
// from 0x78, so Alt+3 is 0x78 + 2, giving 0x7A00. Characters without a rule of their own borrow
// the scan code of their plain key.
uint16_t altCharacter(uint8_t c) {
  if (c >= '1' && c <= '9') return withScan(static_cast<uint8_t>(0x78 + (c - '1')), 0);
  if (c == '0') return 0x8100;
  if (c == '-') return 0x8200;
  if (c == '=') return 0x8300;
  if (c == ' ') return 0x3920;
  if (c == '[') return 0x1A00;
  if (c == ']') return 0x1B00;
  if (c == '\'') return 0x2800;
  if (c == '`') return 0x2900;
  uint8_t scan = c < 0x80 ? scanOf(c) : 0;
  return scan ? withScan(scan, 0) : 0;
}

uint16_t ctrlCharacter(uint8_t c) {
  // Upper and lower case give the same control code: c and C both become 3.
  if (std::isalpha(c)) return withScan(scanOf(c), static_cast<uint8_t>(std::toupper(c) - 'A' + 1));
  switch (c) {
    case '@': case '2': case ' ': return 0x0300;
    case '[': return 0x1A1B;
    case '\\': return 0x2B1C;
    case ']': return 0x1B1D;
    case '^': case '6': return 0x071E;
    case '_': case '-': return 0x0C1F;
    default: return 0;
  }
}

}  // namespace

Modifiers modifiersFromParameter(int parameter) {
  Modifiers m;
  // 1 is a key without modifiers, and smaller values must not reach the bit tests. Parameter 6
  // leaves 5, which is Shift and Ctrl.
  if (parameter < 2) return m;
  int bits = parameter - 1;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

uint16_t biosKey(Key key, Modifiers m) {
  const Variants& v = kKeys[static_cast<size_t>(key)];
  // Alt outranks Ctrl and Ctrl outranks Shift, so Shift is ignored beside either; Alt and Ctrl
  // together give nothing.
  if (m.alt) return m.ctrl ? 0 : v.alt;
  if (m.ctrl) return v.ctrl;
  if (m.shift) return v.shift;
  return v.normal;
}

uint16_t biosCharacter(uint8_t c, Modifiers m) {
  if (m.alt) return m.ctrl ? 0 : altCharacter(c);
  if (m.ctrl) return ctrlCharacter(c);
  if (m.shift && std::islower(c)) c = static_cast<uint8_t>(std::toupper(c));
  // Characters from 0x80 up are delivered with scan code 0.
  return c < 0x80 ? characterKeyCode(c) : c;
}

uint16_t biosByte(uint8_t b) {
  switch (b) {
    case 0x00: return 0x0300;                 // Ctrl+@ / Ctrl+Space
    case 0x08: case 0x7F: return 0x0E08;      // Backspace, whichever byte it sends
    case 0x09: return 0x0F09;
    case 0x0D: return 0x1C0D;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: break;
  }
  if (b >= 0x01 && b <= 0x1A) return withScan(scanOf(static_cast<uint8_t>('A' + b - 1)), b);
  if (b >= 0x20 && b < 0x7F) return characterKeyCode(b);
  return 0;
}

}  // namespace pcside::terminal
