/*
 * Translates an attribute byte into SGR colours and flags, then writes the shortest change it can
 * from one look to the next. The colour path splits the byte into foreground, background and bit
 * 7, while the monochrome path first sorts it into invisible, reverse or normal. Both share the
 * two colour setters, which adapt to terminals of 8 or 16 colours.
 */
#include "pcside/terminal/cell_style.h"

namespace pcside::terminal {
namespace {

// BIOS colour order (blue, green, cyan, red, ...) to ANSI order (red, green, yellow, blue, ...).
constexpr uint8_t kBiosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Light red is 12: its low bits 4 map to ANSI 1, giving 91 with 16 colours, or 31 and bold with 8.
void setForeground(Sgr& s, int colour, int colours) {
  int ansi = kBiosToAnsi[colour & 7];
  if (!(colour & 8)) {
    s.fg = static_cast<uint8_t>(30 + ansi);
  } else if (colours >= 16) {
    s.fg = static_cast<uint8_t>(90 + ansi);
  } else {
    s.fg = static_cast<uint8_t>(30 + ansi);
    s.bold = true;
  }
}

void setBackground(Sgr& s, int colour, int colours) {
  int ansi = kBiosToAnsi[colour & 7];
  s.bg = static_cast<uint8_t>((colour & 8) && colours >= 16 ? 100 + ansi : 40 + ansi);
}

Sgr monochromeSgr(uint8_t a, const StyleOptions& o) {
  Sgr s;
  bool bright = a & 0x08;
  bool bit7 = a & 0x80;
  if ((a & 0x77) == 0x00) {  // invisible
    setForeground(s, 0, o.colours);
    setBackground(s, 0, o.colours);
    return s;
  }
  // The mask leaves out bits 3 and 7, so 0x78 and 0xF0 are reverse too.
  if ((a & 0x77) == 0x70) {  // reverse
    setForeground(s, 0, o.colours);
    setBackground(s, bit7 && o.blinkAsBright ? 15 : 7, o.colours);
    s.blink = bit7 && !o.blinkAsBright;
    return s;
  }
  setForeground(s, bright ? 15 : 7, o.colours);
  setBackground(s, 0, o.colours);
  // Only the low three bits count, so 0x01 and the bright 0x09 are both underlined.
  s.underline = (a & 0x07) == 0x01;
  s.blink = bit7 && !o.blinkAsBright;
  return s;
}

void addCode(std::string& out, int code, bool& first) {
  if (!first) out += ';';
  first = false;
  if (code >= 100) out += static_cast<char>('0' + code / 100);
  if (code >= 10) out += static_cast<char>('0' + code / 10 % 10);
  out += static_cast<char>('0' + code % 10);
}

}  // namespace

Sgr cellSgr(uint8_t a, const StyleOptions& o) {
  if (o.monochrome) return monochromeSgr(a, o);
  Sgr s;
  setForeground(s, a & 0x0F, o.colours);
  int background = (a >> 4) & 7;
  if (a & 0x80) {
    if (o.blinkAsBright) background |= 8;
    else s.blink = true;
  }
  setBackground(s, background, o.colours);
  return s;
}

void appendSgrChange(std::string& out, const Sgr* from, const Sgr& to) {
  if (from && *from == to) return;
  // No flag is switched off on its own: losing one resets everything with code 0. That clears the
  // colours as well, so both are sent again, as in 0;37;40 when bold ends.
  bool reset = !from || (from->bold && !to.bold) || (from->blink && !to.blink) ||
               (from->underline && !to.underline);
  out += "\x1b[";
  bool first = true;
  if (reset) addCode(out, 0, first);
  if (reset || from->fg != to.fg) addCode(out, to.fg, first);
  if (reset || from->bg != to.bg) addCode(out, to.bg, first);
  if (to.bold && (reset || !from->bold)) addCode(out, 1, first);
  if (to.underline && (reset || !from->underline)) addCode(out, 4, first);
  if (to.blink && (reset || !from->blink)) addCode(out, 5, first);
  out += 'm';
}

}  // namespace pcside::terminal
