// One HexView row: the offset, sixteen bytes in hexadecimal and the same
// bytes as characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnok {

inline constexpr size_t kHexBytesPerLine = 16;

// "00000010  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP":
// 75 columns; a short last row keeps the character column in place.
// Control codes (0-31, 127) show as "." beside the hexadecimal.
std::string FormatHexLine(uint64_t offset, const uint8_t* bytes, size_t count);

}  // namespace varnok
