/*
 * Builds one fixed-layout dump row, padding missing bytes with blanks.
 */
#include "shell/commands/viewer_hex_line.h"

namespace varnok {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void appendHexByte(std::string& text, uint8_t b) {
  text += kDigits[b >> 4];
  text += kDigits[b & 15];
}

}  // namespace

std::string FormatHexLine(uint64_t offset, const uint8_t* bytes, size_t count) {
  std::string line;
  // Eight digits cover the low 32 bits of the offset; higher bits are not shown.
  for (int shift = 28; shift >= 0; shift -= 4) line += kDigits[(offset >> shift) & 15];
  line += ' ';
  for (size_t i = 0; i < kHexBytesPerLine; ++i) {
    // The dash needs a ninth byte; a row of eight or fewer keeps the blank.
    line += i == 8 && count > 8 ? '-' : ' ';
    if (i < count) appendHexByte(line, bytes[i]);
    else line += "  ";
  }
  line += "  ";
  for (size_t i = 0; i < count; ++i) line += bytes[i] < 32 || bytes[i] == 127 ? '.' : static_cast<char>(bytes[i]);
  return line;
}

}  // namespace varnok
