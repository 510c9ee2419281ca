/*
 * Answers BIOS queries from the shared machine state and passes the video mode and cursor calls on
 * to the video module, keeping nothing itself.
 */
#include "pcside/bios.h"

#include "pcside/machine.h"
#include "pcside/video.h"

namespace pcside::bios {

uint16_t equipmentWord() { return machine().equipmentWord; }
uint16_t memorySizeK() { return machine().memoryKilobytes; }
uint8_t modelByte() { return machine().modelByte; }
int videoMode() { return video::mode(); }
void setCursorType(uint8_t start, uint8_t end) { video::setCursorType(start, end); }
void setCursorPosition(int column, int row) { video::setCursor(column, row); }

}  // namespace pcside::bios
