#include "pcside/terminal/cursor_shape.h"

namespace pcside::terminal {

CursorLook cursorLook(uint8_t start, uint8_t end, int videoMode) {
  if (start & 0x20) return CursorLook::Hidden;
  int first = start & 0x1F;
  int last = end & 0x1F;
  if (first > last) return CursorLook::Hidden;
  int height = videoMode == 7 ? 14 : 8;
  return first >= height / 2 ? CursorLook::Underline : CursorLook::Block;
}

void appendCursorChange(std::string& out, std::optional<CursorLook> from, CursorLook to, ShapeCodes codes) {
  if (from == to) return;
  if (to == CursorLook::Hidden) {
    out += "\x1b[?25l";
    return;
  }
  if (!from || *from == CursorLook::Hidden) out += "\x1b[?25h";
  // Showing the cursor again sends its shape too: what it looked like
  // before it was hidden is not kept.
  switch (codes) {
    case ShapeCodes::Decscusr:
      out += to == CursorLook::Underline ? "\x1b[3 q" : "\x1b[1 q";  // blinking, as the PC's
      break;
    case ShapeCodes::LinuxConsole:
      out += to == CursorLook::Underline ? "\x1b[?2c" : "\x1b[?6c";
      break;
    case ShapeCodes::None:
      break;
  }
}

std::string cursorRestore(ShapeCodes codes) {
  switch (codes) {
    case ShapeCodes::Decscusr: return "\x1b[0 q\x1b[?25h";
    case ShapeCodes::LinuxConsole: return "\x1b[?0c\x1b[?25h";
    case ShapeCodes::None: break;
  }
  return "\x1b[?25h";
}

}  // namespace pcside::terminal
