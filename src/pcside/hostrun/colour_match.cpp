/*
 * Translates in both directions between a terminal cell's look and a BIOS attribute byte. Going
 * in, palette colours below 16 are reordered by table and other colours go to the nearest BIOS
 * colour; coming out, the same table gives the palette index. Both directions treat mode 7 apart,
 * and must be given the same blinkAsBright, since it decides what bit 7 means.
 */
#include "pcside/hostrun/colour_match.h"

namespace pcside::hostrun {
namespace {

struct Rgb {
  int r, g, b;
};

constexpr Rgb kBiosPalette[16] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to BIOS order (black, blue, green, cyan, red, magenta, brown, grey); the
// same table turns BIOS into ANSI.
constexpr uint8_t kAnsiBios[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The xterm 256-colour palette beyond the first 16.
Rgb xtermColour(uint8_t index) {
  // The grey ramp: 232 gives level 8, 255 gives 238.
  if (index >= 232) {
    int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  // A 6x6x6 cube with red as the highest digit: 208 gives i = 192, digits 5, 2, 0, and so 255,
  // 135, 0.
  int i = index - 16;
  auto level = [](int n) { return n == 0 ? 0 : 55 + 40 * n; };
  return {level(i / 36), level((i / 6) % 6), level(i % 6)};
}

// -1 for the default colour.
int biosColour(const TermColour& c) {
  switch (c.kind) {
    case TermColour::Default: return -1;
    case TermColour::Indexed:
      // The low three bits are reordered and the bright bit is kept: 9 becomes 4 | 8 = 12, light
      // red.
      if (c.index < 16) return kAnsiBios[c.index & 7] | (c.index & 8);
      {
        Rgb rgb = xtermColour(c.index);
        return nearestBiosColour(static_cast<uint8_t>(rgb.r), static_cast<uint8_t>(rgb.g), static_cast<uint8_t>(rgb.b));
      }
    case TermColour::Rgb: return nearestBiosColour(c.red, c.green, c.blue);
  }
  return -1;
}

}  // namespace

uint8_t nearestBiosColour(uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = red - kBiosPalette[i].r, dg = green - kBiosPalette[i].g, db = blue - kBiosPalette[i].b;
    long d = dr * dr + dg * dg + db * db;
    // Strictly less, so on a tie the lower colour number wins.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t cellAttribute(const CellLook& look, int videoMode, bool blinkAsBright) {
  if (videoMode == 7) {
    // Reverse wins over underline, bold and blink, which are dropped here.
    if (look.reverse) return 0x70;
    uint8_t a = look.underline ? 0x01 : 0x07;
    if (look.bold) a |= 0x08;
    if (look.blink) a |= 0x80;
    return a;
  }
  int fg = biosColour(look.fg), bg = biosColour(look.bg);
  if (fg < 0) fg = 7;
  if (bg < 0) bg = 0;
  // Must come before the swap: bold brightens the text colour, which reverse then carries into the
  // background.
  if (look.bold && fg < 8) fg |= 8;
  if (look.reverse) std::swap(fg, bg);
  bool bit7 = false;
  if (blinkAsBright) {
    // With background 9 and text 7 this ends as 0x97, and the cell's blink is lost; without
    // blinkAsBright it would be 0x17, plus 0x80 when blinking.
    bit7 = bg >= 8;
  } else {
    bit7 = look.blink;
    bg &= 7;
  }
  return static_cast<uint8_t>((bit7 ? 0x80 : 0) | ((bg & 7) << 4) | fg);
}

std::string attributeSgr(uint8_t attribute, int videoMode, bool blinkAsBright) {
  // The leading 0 resets everything, so nothing carries over from the attribute drawn before.
  std::string s = "\x1b[0";
  if (videoMode == 7) {
    if ((attribute & 0x77) == 0x70) s += ";7";
    else if ((attribute & 0x07) == 0x01) s += ";4";
    if (attribute & 0x08) s += ";1";
    if (attribute & 0x80) s += ";5";
    return s + "m";
  }
  int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
  if (attribute & 0x80) {
    if (blinkAsBright) bg |= 8;
    else s += ";5";
  }
  auto ansi = [](int bios) { return kAnsiBios[bios & 7] | (bios & 8); };
  s += ";38;5;" + std::to_string(ansi(fg)) + ";48;5;" + std::to_string(ansi(bg)) + "m";
  return s;
}

}  // namespace pcside::hostrun
