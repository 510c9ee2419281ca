// Small text helpers every layer shares: upper case and trimming.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcside::text {

// Upper case as DOS makes it in code page 437: accented letters take their
// capital in the code page, or the plain capital where it has none. For
// DOS names and other text known to be code page 437.
uint8_t dosUpper(uint8_t c);
std::string dosUpper(std::string_view text);

// Letters a to z become A to Z; every other byte stays (text whose high
// bytes are not known to be code page 437, such as host files).
uint8_t asciiUpper(uint8_t c);
std::string asciiUpper(std::string_view text);
// A to Z become a to z; every other byte stays.
std::string asciiLower(std::string_view text);

// The text without the blanks (by default spaces and tabs) at either end,
// or at its right end only.
inline constexpr std::string_view kBlanks = " \t";
std::string trim(std::string_view text, std::string_view blanks = kBlanks);
std::string trimRight(std::string_view text, std::string_view blanks = kBlanks);

}  // namespace pcside::text
