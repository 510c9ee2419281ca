// From an attribute byte to the SGR colours and flags that show it.
#pragma once

#include <cstdint>
#include <string>

namespace pcside::terminal {

// The look of a cell in SGR terms: fg 30-37 / 90-97, bg 40-47 / 100-107.
struct Sgr {
  uint8_t fg = 37;
  uint8_t bg = 40;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool operator==(const Sgr&) const = default;
};

struct StyleOptions {
  bool monochrome = false;     // video mode 7: attributes as a monochrome adapter shows them
  bool blinkAsBright = false;  // bit 7: bright background instead of blink
  int colours = 16;            // 8: bright foregrounds as bold, bright backgrounds as normal
};

Sgr cellSgr(uint8_t attribute, const StyleOptions& options);

// Appends the SGR sequence that turns `from` into `to` (nullptr: the
// terminal's state is unknown); nothing when they are the same.
void appendSgrChange(std::string& out, const Sgr* from, const Sgr& to);

}  // namespace pcside::terminal
