#include "pcside/text.h"

#include <array>

namespace pcside::text {
namespace {

// DOS's upper-case table for code page 437, codes 0x80-0xA5: a letter
// with a capital in the code page takes it, one without takes its plain
// capital (i diaeresis -> I); the rest stay as they are.
constexpr uint8_t kFirstUpperCased = 0x80;
constexpr std::array<uint8_t, 0x26> kUpperFrom80 = {
    0x80, 0x9A, 0x90, 'A',  0x8E, 'A',  0x8F, 0x80,  // 80-87: C, u, e, a, a, a, a, c
    'E',  'E',  'E',  'I',  'I',  'I',  0x8E, 0x8F,  // 88-8F: e, e, e, i, i, i, A, A
    0x90, 0x92, 0x92, 'O',  0x99, 'O',  'U',  'U',   // 90-97: E, ae, AE, o, o, o, u, u
    'Y',  0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // 98-9F: y, O, U, cent, pound, yen, Pt, florin
    'A',  'I',  'O',  'U',  0xA5, 0xA5,              // A0-A5: a, i, o, u, n, N
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

uint8_t dosUpper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  if (c >= kFirstUpperCased && c < kFirstUpperCased + kUpperFrom80.size()) return kUpperFrom80[c - kFirstUpperCased];
  return c;
}

std::string dosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(dosUpper(static_cast<uint8_t>(c)));
  return out;
}

uint8_t asciiUpper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(asciiUpper(static_cast<uint8_t>(c)));
  return out;
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string trim(std::string_view text, std::string_view blanks) {
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string trimRight(std::string_view text, std::string_view blanks) {
  size_t last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? "" : std::string(text.substr(0, last + 1));
}

}  // namespace pcside::text
