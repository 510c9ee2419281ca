// What the presenter writes for each of the 256 code page 437 characters:
// the glyph as UTF-8, or an ASCII look-alike outside a UTF-8 locale.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pcside::terminal {

struct Glyph {
  char bytes[4];
  uint8_t size;
  std::string_view text() const { return {bytes, size}; }
};

class GlyphTable {
 public:
  explicit GlyphTable(bool utf8);
  const Glyph& operator[](uint8_t code) const { return glyphs_[code]; }

 private:
  std::array<Glyph, 256> glyphs_;
};

// The ASCII stand-in of a code page 437 character: lines become - | + =,
// blocks and shades #, accented letters their base letter.
char asciiFallback(uint8_t code);

}  // namespace pcside::terminal
