// BIOS services: equipment list, memory size, model byte, video mode.
#pragma once

#include <cstdint>

namespace pcside::bios {

uint16_t equipmentWord();     // interrupt 11h
uint16_t memorySizeK();       // interrupt 12h
uint8_t modelByte();          // F000:FFFE
int videoMode();              // the get-video-mode service: 3, or 7 on a monochrome machine
void setCursorType(uint8_t start, uint8_t end);
void setCursorPosition(int column, int row);  // 0-based screen position

}  // namespace pcside::bios
