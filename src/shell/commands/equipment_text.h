// What the system information screen says for the BIOS model byte and the
// bits of the BIOS equipment word.
#pragma once

#include <cstdint>
#include <string>

namespace varnok {

std::string CardText(uint8_t modelByte);
std::string PrinterText(uint16_t equipment);      // bits 14-15
std::string SerialText(uint16_t equipment);       // bits 9-11
std::string VideoText(uint16_t equipment);        // bits 4-5
std::string FloppyText(uint16_t equipment);       // bits 0 and 6-7, with its label
std::string PresenceText(bool present);           // game port, coprocessor
std::string SerialPrinterText(uint16_t equipment);  // bit 13
std::string DmaText(uint16_t equipment);          // bit 8 set: no DMA

}  // namespace varnok
