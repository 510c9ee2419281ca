// The six colours of the transfer program, in a colour and a monochrome set.
#pragma once

#include <cstdint>
#include <string_view>

namespace skelvor {

struct Palette {
  uint8_t ScreenAttr;  // cleared screen, list rows, command output area
  uint8_t BarAttr;     // selection bar
  uint8_t BoxAttr;     // command box and path boxes
  uint8_t StatusAttr;  // status line; highlights are StatusAttr + 10
  uint8_t PanelAttr;   // list frame, title, headers, path texts
  uint8_t KeyAttr;     // hot-key letters
};

constexpr Palette kColourPalette{31, 63, 30, 36, 26, 28};
constexpr Palette kMonochromePalette{7, 112, 15, 120, 7, 112};

// The palette in use (colour until ChoosePalette says otherwise).
Palette& Colours();

// Monochrome when the tail's first non-blank character is "M" in any case.
void ChoosePalette(std::string_view tail);

}  // namespace skelvor
