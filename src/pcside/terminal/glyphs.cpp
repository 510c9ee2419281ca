/*
 * Fills a table with the text to write for each character code, as UTF-8 or as a single ASCII
 * character.
 */
#include "pcside/terminal/glyphs.h"

#include <cstring>
#include <string>

#include "pcside/cp437.h"

namespace pcside::terminal {
namespace {

// Codes 0-31 (their pictures) and 128-255, in table order.
constexpr std::string_view kLowAscii = " oo****o#o#oodd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?" "?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kLowAscii.size() == 32);
static_assert(kHighAscii.size() == 128);

}  // namespace

char asciiFallback(uint8_t code) {
  if (code < 0x20) return kLowAscii[code];
  if (code == 0x7F) return '^';
  if (code < 0x80) return static_cast<char>(code);
  // 0xC4 gives index 68, the fifth character of the fifth row: '-'.
  return kHighAscii[code - 0x80];
}

GlyphTable::GlyphTable(bool utf8) {
  // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    Glyph& g = glyphs_[code];
    std::string text = utf8 ? cp437ToUtf8(static_cast<uint8_t>(code))
                            : std::string(1, asciiFallback(static_cast<uint8_t>(code)));
    g.size = static_cast<uint8_t>(text.size());
    std::memcpy(g.bytes, text.data(), text.size());
  }
}

}  // namespace pcside::terminal
