// One frame of the machine's screen: the 80 x 25 cells, the cursor and what
// decides how they look. The presenter compares frames, so it never reads the
// machine while it renders.
#pragma once

#include <array>
#include <cstdint>

#include "pcside/machine.h"

namespace pcside::terminal {

struct Frame {
  std::array<uint8_t, kRows * kColumns * 2> cells{};  // character, attribute per cell
  uint8_t videoMode = 3;
  bool blinkAsBright = false;
  uint8_t cursorColumn = 0;  // 0-based
  uint8_t cursorRow = 0;
  uint8_t cursorStart = 6;
  uint8_t cursorEnd = 7;

  uint8_t character(int column, int row) const { return cells[(row * kColumns + column) * 2]; }
  uint8_t attribute(int column, int row) const { return cells[(row * kColumns + column) * 2 + 1]; }
  void put(int column, int row, uint8_t character, uint8_t attribute) {
    cells[(row * kColumns + column) * 2] = character;
    cells[(row * kColumns + column) * 2 + 1] = attribute;
  }
  // A blank screen of light grey on black.
  static Frame blank();
};

// The frame the machine shows now.
Frame captureFrame(const MachineState& machine);

}  // namespace pcside::terminal
