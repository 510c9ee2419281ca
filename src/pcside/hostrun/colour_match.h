// Terminal colours and text attributes as BIOS attribute bytes, and back.
#pragma once

#include <cstdint>
#include <string>

namespace pcside::hostrun {

// A colour as a terminal gives it: its default, a palette index, or RGB.
struct TermColour {
  enum Kind : uint8_t { Default, Indexed, Rgb } kind = Default;
  uint8_t index = 0;
  uint8_t red = 0, green = 0, blue = 0;
};

struct CellLook {
  TermColour fg, bg;
  bool bold = false, underline = false, blink = false, reverse = false;
};

// The nearest of the 16 BIOS colours (0 black ... 15 white) to an RGB colour.
uint8_t nearestBiosColour(uint8_t red, uint8_t green, uint8_t blue);

// The BIOS attribute that shows a cell best. Default colours are light grey
// on black; bold brightens the eight dark colours, as xterm does. Mode 7
// gives the monochrome attributes; a bright background needs
// blinkAsBright, else it is dimmed and blink takes bit 7.
uint8_t cellAttribute(const CellLook& look, int videoMode, bool blinkAsBright);

// The SGR sequence that draws an attribute byte, for putting the PC screen
// into the terminal emulator before the child starts.
std::string attributeSgr(uint8_t attribute, int videoMode, bool blinkAsBright);

}  // namespace pcside::hostrun
