/*
 * Builds frames as values of their own, either blank or copied from the machine's state.
 */
#include "pcside/terminal/frame.h"

#include <cstring>

namespace pcside::terminal {

Frame Frame::blank() {
  Frame f;
  for (size_t i = 0; i < f.cells.size(); i += 2) {
    // Cells start as zeros, so both bytes of each pair are set: a space and attribute 0x07.
    f.cells[i] = ' ';
    f.cells[i + 1] = 0x07;
  }
  return f;
}

Frame captureFrame(const MachineState& m) {
  Frame f;
  static_assert(sizeof m.video == sizeof f.cells);
  std::memcpy(f.cells.data(), m.video, sizeof m.video);
  f.videoMode = m.videoMode;
  f.blinkAsBright = m.blinkAsBright != 0;
  f.cursorColumn = m.cursorColumn;
  f.cursorRow = m.cursorRow;
  f.cursorStart = m.cursorStart;
  f.cursorEnd = m.cursorEnd;
  return f;
}

}  // namespace pcside::terminal
