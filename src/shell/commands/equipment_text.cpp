/*
 * Turns the BIOS model byte and bits of the equipment word into fixed phrases for the information
 * screen. The equipment functions test a bit, shift out a field, or do both, then pick a text from
 * the result. No state is kept between calls, so they can run in any order.
 */
#include "shell/commands/equipment_text.h"

#include <array>

namespace varnok {
namespace {

constexpr uint16_t kFloppiesBit = 1u << 0;
constexpr uint16_t kNoDmaBit = 1u << 8;
constexpr uint16_t kSerialPrinterBit = 1u << 13;

unsigned field(uint16_t word, int shift, unsigned mask) { return (word >> shift) & mask; }

}  // namespace

std::string CardText(uint8_t modelByte) {
  switch (modelByte) {
    case 0xFC: return "Model A2286D, 80286 Based.";
    case 0xFE:
    case 0xFB: return "Model A2088D OR A1060 SideCar, 8088 Based.";
    default: return "* Alien BridgeBoard AAAHHHHH! *";
  }
}

std::string PrinterText(uint16_t equipment) {
  static const std::array<const char*, 4> kTexts = {
      "NONE!               ", "LPT1:               ", "LPT1: LPT2:         ", "LPT1: LPT2: LPT3:   "};
  return kTexts[field(equipment, 14, 3)];
}

std::string SerialText(uint16_t equipment) {
  static const std::array<const char*, 4> kTexts = {"NONE!", "COM1:", "COM1: COM2:", "COM1: COM2: COM3:"};
  // Three bits count 0 to 7 but the table has four texts, so 4 to 7 fall back to "NONE!" instead
  // of indexing past its end.
  const unsigned count = field(equipment, 9, 7);
  return kTexts[count < kTexts.size() ? count : 0];
}

std::string VideoText(uint16_t equipment) {
  static const std::array<const char*, 4> kTexts = {"Sorry:  Do Not Know!", "40 X 25 Color.", "80 X 25 Color.",
                                                    "80 X 25 MonoChrome."};
  return kTexts[field(equipment, 4, 3)];
}

std::string FloppyText(uint16_t equipment) {
  if ((equipment & kFloppiesBit) == 0) return "     Floppy Drives: No Drives Installed!!!";
  // The field holds the drive count less one: 0x0041 has bit 0 set and 1 in bits 6-7, so two
  // drives are shown.
  return "     Floppy Drives: " + std::to_string(field(equipment, 6, 3) + 1);
}

std::string PresenceText(bool present) { return present ? "Present    " : "Absent     "; }

std::string SerialPrinterText(uint16_t equipment) { return (equipment & kSerialPrinterBit) ? "Yes" : "No"; }

std::string DmaText(uint16_t equipment) { return (equipment & kNoDmaBit) ? "No" : "YES!"; }

}  // namespace varnok
