// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pcside {

// The glyph of each of the 256 codes (control codes as their pictures:
// 1 a face, 4 a diamond, 25 a down arrow; 0 a blank).
char32_t cp437ToUnicode(uint8_t code);
std::string cp437ToUtf8(uint8_t code);
std::string cp437StringToUtf8(std::string_view text);

// The code page 437 code of a Unicode character, if it has one.
std::optional<uint8_t> unicodeToCp437(char32_t c);

// Appends the UTF-8 encoding of c.
void appendUtf8(std::string& out, char32_t c);

}  // namespace pcside
