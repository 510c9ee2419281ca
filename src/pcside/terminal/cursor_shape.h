// The cursor: its look from the BIOS scan-line pair, and the sequences that
// show that look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pcside::terminal {

enum class CursorLook : uint8_t { Hidden, Underline, Block };

// Bit 5 of the start line hides the cursor, as does a start line below the
// end line; a start line in the lower half of the cell (8 lines in the colour
// modes, 14 in mode 7) gives an underline, anything else a block.
CursorLook cursorLook(uint8_t start, uint8_t end, int videoMode);

// How a terminal is told the cursor's shape.
enum class ShapeCodes : uint8_t {
  None,          // show and hide only
  Decscusr,      // CSI Ps SP q (xterm, tmux, rxvt-unicode, most others)
  LinuxConsole,  // CSI ? Ps c
};

// Appends what turns the cursor from `from` (nothing: unknown) into `to`.
void appendCursorChange(std::string& out, std::optional<CursorLook> from, CursorLook to, ShapeCodes codes);

// The terminal's own cursor again, shown (when we give the terminal back).
std::string cursorRestore(ShapeCodes codes);

}  // namespace pcside::terminal
