#include "pcside/hostrun/xterm_keys.h"

#include <vterm.h>

#include "pcside/cp437.h"

namespace pcside::hostrun {
namespace {

struct Extended {
  uint8_t scan;
  int key;
  int modifiers;
};

constexpr int kShift = VTERM_MOD_SHIFT, kAlt = VTERM_MOD_ALT, kCtrl = VTERM_MOD_CTRL;
constexpr int F(int n) { return VTERM_KEY_FUNCTION(n); }

// Scan codes of the keys that give no character.
constexpr Extended kExtended[] = {
    {0x0F, VTERM_KEY_TAB, kShift},
    {0x47, VTERM_KEY_HOME, 0},        {0x48, VTERM_KEY_UP, 0},         {0x49, VTERM_KEY_PAGEUP, 0},
    {0x4B, VTERM_KEY_LEFT, 0},        {0x4D, VTERM_KEY_RIGHT, 0},      {0x4F, VTERM_KEY_END, 0},
    {0x50, VTERM_KEY_DOWN, 0},        {0x51, VTERM_KEY_PAGEDOWN, 0},   {0x52, VTERM_KEY_INS, 0},
    {0x53, VTERM_KEY_DEL, 0},
    {0x77, VTERM_KEY_HOME, kCtrl},    {0x8D, VTERM_KEY_UP, kCtrl},     {0x84, VTERM_KEY_PAGEUP, kCtrl},
    {0x73, VTERM_KEY_LEFT, kCtrl},    {0x74, VTERM_KEY_RIGHT, kCtrl},  {0x75, VTERM_KEY_END, kCtrl},
    {0x91, VTERM_KEY_DOWN, kCtrl},    {0x76, VTERM_KEY_PAGEDOWN, kCtrl}, {0x92, VTERM_KEY_INS, kCtrl},
    {0x93, VTERM_KEY_DEL, kCtrl},
    {0x97, VTERM_KEY_HOME, kAlt},     {0x98, VTERM_KEY_UP, kAlt},      {0x99, VTERM_KEY_PAGEUP, kAlt},
    {0x9B, VTERM_KEY_LEFT, kAlt},     {0x9D, VTERM_KEY_RIGHT, kAlt},   {0x9F, VTERM_KEY_END, kAlt},
    {0xA0, VTERM_KEY_DOWN, kAlt},     {0xA1, VTERM_KEY_PAGEDOWN, kAlt}, {0xA2, VTERM_KEY_INS, kAlt},
    {0xA3, VTERM_KEY_DEL, kAlt},
    {0x85, F(11), 0}, {0x86, F(12), 0}, {0x87, F(11), kShift}, {0x88, F(12), kShift},
    {0x89, F(11), kCtrl}, {0x8A, F(12), kCtrl}, {0x8B, F(11), kAlt}, {0x8C, F(12), kAlt},
};

// Alt+letter and Alt+digit: the key's scan code and its character.
constexpr const char* kAltRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t kAltRowStart[] = {0x10, 0x1E, 0x2C};

std::optional<TermKey> extendedKey(uint8_t scan) {
  for (const Extended& e : kExtended)
    if (e.scan == scan) return TermKey{TermKey::Named, 0, e.key, e.modifiers};
  struct Block {
    uint8_t first;
    int modifiers;
  };
  for (Block b : {Block{0x3B, 0}, Block{0x54, kShift}, Block{0x5E, kCtrl}, Block{0x68, kAlt}})
    if (scan >= b.first && scan < b.first + 10) return TermKey{TermKey::Named, 0, F(scan - b.first + 1), b.modifiers};
  for (int row = 0; row < 3; ++row) {
    std::string_view letters = kAltRows[row];
    if (scan >= kAltRowStart[row] && scan < kAltRowStart[row] + letters.size())
      return TermKey{TermKey::Character, static_cast<char32_t>(letters[scan - kAltRowStart[row]]), 0, kAlt};
  }
  if (scan >= 0x78 && scan <= 0x83) return TermKey{TermKey::Character, static_cast<char32_t>("1234567890-="[scan - 0x78]), 0, kAlt};
  return std::nullopt;
}

}  // namespace

std::optional<TermKey> termKeyFor(uint16_t biosKey) {
  uint8_t ch = biosKey & 0xFF, scan = biosKey >> 8;
  if (ch == 0 || (ch == 0xE0 && scan != 0)) return extendedKey(scan);
  // The keys whose character is a control code; the same codes typed with
  // Ctrl and a letter (Ctrl+M, Ctrl+H) stay control characters.
  if (ch == 13 && scan == 0x1C) return TermKey{TermKey::Named, 0, VTERM_KEY_ENTER, 0};
  if (ch == 8 && scan == 0x0E) return TermKey{TermKey::Named, 0, VTERM_KEY_BACKSPACE, 0};
  if (ch == 9 && scan == 0x0F) return TermKey{TermKey::Named, 0, VTERM_KEY_TAB, 0};
  if (ch == 27 && scan == 0x01) return TermKey{TermKey::Named, 0, VTERM_KEY_ESCAPE, 0};
  // Ctrl+letters and Ctrl+Backspace: the control code itself, as an xterm
  // sends it (the emulator's own encoding gives Ctrl+I, J, M and [ as CSI u).
  if (ch == 0x7F) return TermKey{TermKey::Control, 0x08, 0, 0};
  if (ch < 0x20) return TermKey{TermKey::Control, ch, 0, 0};
  return TermKey{TermKey::Character, cp437ToUnicode(ch), 0, 0};
}

}  // namespace pcside::hostrun
