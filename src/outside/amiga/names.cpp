/*
 * Converts file names between UTF-8 and code page 437, compares them and judges whether they can
 * be used. hostNameToCp437 decodes one code point at a time and gives up the whole name at the
 * first that is malformed, a control character or without a code, so a name is converted
 * completely or not at all.
 */
#include "outside/amiga/names.h"

#include <cstdint>

#include "pcside/cp437.h"

namespace amiga {
namespace {

// One code point of UTF-8 at text[i], advancing i; nothing when malformed.
std::optional<char32_t> nextCodePoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  int extra = 0;
  char32_t c = 0;
  if (lead < 0x80) { c = lead; }
  else if ((lead & 0xE0) == 0xC0) { c = lead & 0x1F; extra = 1; }
  else if ((lead & 0xF0) == 0xE0) { c = lead & 0x0F; extra = 2; }
  else if ((lead & 0xF8) == 0xF0) { c = lead & 0x07; extra = 3; }
  else return std::nullopt;
  // i + extra is the index of the last byte needed, so a sequence cut off at the end of the name
  // is refused before it is read.
  if (i + extra >= text.size() && extra > 0) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms would let two spellings name one file.
  static const char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  // The bytes C0 AF decode to 0x2F, a '/', with one extra byte; that is below 0x80 and refused.
  if (c < kSmallest[extra] || c > 0x10FFFF) return std::nullopt;
  i += extra + 1;
  return c;
}

// Folds A to Z only, whatever the locale; other bytes must match exactly.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> hostNameToCp437(std::string_view hostName) {
  std::string out;
  size_t i = 0;
  while (i < hostName.size()) {
    std::optional<char32_t> c = nextCodePoint(hostName, i);
    if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
    std::optional<uint8_t> code = pcside::unicodeToCp437(*c);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

std::string cp437NameToHost(std::string_view name) { return pcside::cp437StringToUtf8(name); }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

bool usableName(std::string_view cp437Name) {
  if (cp437Name.empty() || cp437Name == "." || cp437Name == "..") return false;
  for (char ch : cp437Name) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c == 0x7F || c == ':' || c == '/') return false;
  }
  return true;
}

}  // namespace amiga
