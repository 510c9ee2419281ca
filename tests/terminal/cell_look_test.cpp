// How cells and the cursor look: colours, the monochrome attributes, the
// 256 glyphs and the cursor shapes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pcside/cp437.h"
#include "pcside/terminal/cell_style.h"
#include "pcside/terminal/cursor_shape.h"
#include "pcside/terminal/glyphs.h"

namespace pcside::terminal {
namespace {

// Checks how a cell and the cursor turn into terminal output, against expected values written out
// as literals. An attribute byte goes through cellSgr to an Sgr, and two Sgr values go through
// appendSgrChange to an escape sequence; a character code goes to a glyph, and a scan-line pair to
// a cursor look and from there to its sequence. The tests share no state, so each one builds the
// options or table it needs.
Sgr sgr(uint8_t fg, uint8_t bg, bool bold = false, bool blink = false, bool underline = false) {
  return Sgr{fg, bg, bold, blink, underline};
}

// A null from stands for a terminal whose current look is unknown, which calls for the full
// sequence with a reset in front.
std::string sgrText(const Sgr* from, const Sgr& to) {
  std::string out;
  appendSgrChange(out, from, to);
  return out;
}

TEST(CellColours, BiosColoursInAnsiOrder) {
  // The attribute byte has blue in bit 0 and red in bit 2, while ANSI numbers them the other way
  // round, so 1 and 4 change places, as do 3 and 6: attribute colour 1 gives 34 and colour 4 gives
  // 31. Colours 8 to 15 repeat the pattern from 90.
  const uint8_t foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const uint8_t backgrounds[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  StyleOptions colour;
  for (int c = 0; c < 16; ++c) EXPECT_EQ(cellSgr(static_cast<uint8_t>(c), colour).fg, foregrounds[c]) << c;
  // Only eight backgrounds are tried because bit 7 means blinking under the default options. With
  // c = 4 the attribute is 0x47, whose background is 41.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(cellSgr(static_cast<uint8_t>(c << 4 | 7), colour).bg, backgrounds[c]) << c;
}

TEST(CellColours, BitSevenBlinksOrBrightensTheBackground) {
  StyleOptions blink;
  EXPECT_EQ(cellSgr(0x87, blink), sgr(37, 40, false, true));
  // 0xCE splits into bit 7 (blink), background 4 (41) and foreground 14 (93).
  EXPECT_EQ(cellSgr(0xCE, blink), sgr(93, 41, false, true));
  StyleOptions bright;
  bright.blinkAsBright = true;
  EXPECT_EQ(cellSgr(0x87, bright), sgr(37, 100));
  // Here all four upper bits are the background: 0x9F has background 9, so 104, and the blink flag
  // stays off.
  EXPECT_EQ(cellSgr(0x9F, bright), sgr(97, 104));
}

TEST(CellColours, EightColoursUseBoldForBrightForegrounds) {
  StyleOptions eight;
  eight.colours = 8;
  // Colour 12 is 8 + 4: the low three bits give 31 and the intensity bit turns into bold.
  EXPECT_EQ(cellSgr(0x0C, eight), sgr(31, 40, true));
  EXPECT_EQ(cellSgr(0x07, eight), sgr(37, 40));
  eight.blinkAsBright = true;
  EXPECT_EQ(cellSgr(0x9F, eight), sgr(37, 44, true));  // no bright background to be had
}

TEST(CellColours, MonochromeAttributes) {
  struct Case {
    uint8_t attribute;
    Sgr look;
  };
  // Low three bits equal to 1 underline, bit 3 brightens and bit 7 blinks. Only 0x70, 0x78 and
  // 0xF0 reverse here, and the four invisible ones come out black on black without blinking even
  // when bit 7 is set. The remaining rows lose their colours and keep just the brightness, so 0x4E
  // looks like 0x0F.
  const Case cases[] = {
      {0x07, sgr(37, 40)},                     // normal
      {0x0F, sgr(97, 40)},                     // bright
      {0x01, sgr(37, 40, false, false, true)},  // underline
      {0x09, sgr(97, 40, false, false, true)},  // bright underline
      {0x71, sgr(37, 40, false, false, true)},  // underline whatever the background
      {0x70, sgr(30, 47)},                     // reverse
      {0x78, sgr(30, 47)},
      {0x00, sgr(30, 40)},                     // invisible
      {0x08, sgr(30, 40)},
      {0x80, sgr(30, 40)},
      {0x88, sgr(30, 40)},
      {0x87, sgr(37, 40, false, true)},        // blinking
      {0x8F, sgr(97, 40, false, true)},
      {0xF0, sgr(30, 47, false, true)},
      {0x17, sgr(37, 40)},                     // colours a monochrome adapter does not have
      {0x1F, sgr(97, 40)},
      {0x4E, sgr(97, 40)},
  };
  StyleOptions mono;
  mono.monochrome = true;
  for (const Case& c : cases) EXPECT_EQ(cellSgr(c.attribute, mono), c.look) << std::hex << int(c.attribute);
  // Bit 7 now stops blinking but brightens only a reversed background: 0xF0 goes from 47 to 107,
  // while 0x87 keeps its black 40.
  mono.blinkAsBright = true;
  EXPECT_EQ(cellSgr(0x87, mono), sgr(37, 40));
  EXPECT_EQ(cellSgr(0xF0, mono), sgr(30, 107));
  mono.blinkAsBright = false;
  mono.colours = 8;
  // The eight-colour rule also applies on top of the monochrome one, so 97 becomes 37 with bold.
  EXPECT_EQ(cellSgr(0x0F, mono), sgr(37, 40, true));
}

TEST(CellColours, SgrChangesSayOnlyWhatChanged) {
  Sgr normal = sgr(37, 40);
  Sgr fancy = sgr(97, 44, false, false, true);
  EXPECT_EQ(sgrText(nullptr, normal), "\x1b[0;37;40m");
  EXPECT_EQ(sgrText(&normal, normal), "");
  EXPECT_EQ(sgrText(&normal, sgr(37, 41)), "\x1b[41m");
  // Flags that are only added need no reset, so the sequence has no leading 0.
  EXPECT_EQ(sgrText(&normal, fancy), "\x1b[97;44;4m");
  EXPECT_EQ(sgrText(&fancy, normal), "\x1b[0;37;40m");  // a flag switched off needs a reset
  // All flags at once fix the order of the parameters: reset, foreground, background, bold,
  // underline, blink.
  EXPECT_EQ(sgrText(nullptr, sgr(30, 107, true, true, true)), "\x1b[0;30;107;1;4;5m");
}

TEST(Glyphs, TheTableShowsEveryCodeAsItsOwnGlyph) {
  GlyphTable utf8(true);
  struct Case {
    uint8_t code;
    const char* text;
  };
  const Case cases[] = {
      {0x00, " "},           {0x01, "\u263A"}, {0x04, "\u2666"}, {0x07, "\u2022"}, {0x0D, "\u266A"},
      {0x19, "\u2193"},      {0x1B, "\u2190"}, {0x41, "A"},      {0x7F, "\u2302"}, {0x80, "\u00C7"},
      {0x9B, "\u00A2"},      {0xB0, "\u2591"}, {0xB3, "\u2502"}, {0xC4, "\u2500"}, {0xC9, "\u2554"},
      {0xCD, "\u2550"},      {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xE3, "\u03C0"}, {0xF8, "\u00B0"},
      {0xFE, "\u25A0"},      {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8[c.code].text(), c.text) << int(c.code);
  // Every code has a glyph of its own (0 and 32 are both blank), and typing
  // the glyph gives the code back.
  std::set<std::string> seen;
  // Code 255 can stay in the loop because its glyph is the no-break space, a different string from
  // the plain space of 32.
  for (int code = 1; code < 256; ++code) {
    std::string text(utf8[static_cast<uint8_t>(code)].text());
    EXPECT_TRUE(seen.insert(text).second) << "duplicate glyph for " << code;
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), std::optional<uint8_t>(code)) << code;
  }
}

TEST(Glyphs, AsciiFallbackIsPrintableAndAlike) {
  GlyphTable ascii(false);
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = ascii[static_cast<uint8_t>(code)];
    ASSERT_EQ(g.size, 1) << code;
    // Codes below 0x20 and 0x7F are control characters, which a terminal would act on instead of
    // showing.
    EXPECT_TRUE(g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F) << code;
  }
  const std::pair<uint8_t, char> cases[] = {{0xC9, '+'}, {0xBB, '+'}, {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'},
                                            {0xBA, '|'}, {0xDB, '#'}, {0xB1, '#'}, {0x82, 'e'}, {0x8E, 'A'},
                                            {0xA4, 'n'}, {0x19, 'v'}, {0x18, '^'}, {0x00, ' '}, {0x7A, 'z'}};
  for (auto [code, c] : cases) EXPECT_EQ(asciiFallback(code), c) << int(code);
}

TEST(CursorShapes, FromTheScanLinePair) {
  struct Case {
    uint8_t start, end;
    int mode;
    CursorLook look;
  };
  // Bit 5 of the start line (0x20) hides the cursor whatever the other bits say, and so does a
  // start below the end, as in 7,6. Otherwise the mode matters: 6,7 is an underline in mode 3,
  // where a full block is 0 to 7, but not in mode 7, where it is 0 to 13.
  const Case cases[] = {
      {6, 7, 3, CursorLook::Underline},  {0, 7, 3, CursorLook::Block},   {32, 32, 3, CursorLook::Hidden},
      {12, 13, 7, CursorLook::Underline}, {0, 13, 7, CursorLook::Block}, {32, 32, 7, CursorLook::Hidden},
      {0x20, 7, 3, CursorLook::Hidden},  {0x26, 7, 3, CursorLook::Hidden}, {7, 6, 3, CursorLook::Hidden},
      {6, 7, 7, CursorLook::Block},      // a colour cursor's lines are the top half of a monochrome cell
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursorLook(c.start, c.end, c.mode), c.look) << int(c.start) << "," << int(c.end) << " mode " << c.mode;
}

TEST(CursorShapes, Sequences) {
  auto change = [](std::optional<CursorLook> from, CursorLook to, ShapeCodes codes) {
    std::string out;
    appendCursorChange(out, from, to, codes);
    return out;
  };
  using L = CursorLook;
  // With the previous look unknown, both visibility and shape are sent.
  EXPECT_EQ(change(std::nullopt, L::Underline, ShapeCodes::Decscusr), "\x1b[?25h\x1b[3 q");
  EXPECT_EQ(change(L::Underline, L::Block, ShapeCodes::Decscusr), "\x1b[1 q");
  EXPECT_EQ(change(L::Block, L::Hidden, ShapeCodes::Decscusr), "\x1b[?25l");
  // Coming back from hidden sends the shape again, even if it was a block before hiding.
  EXPECT_EQ(change(L::Hidden, L::Block, ShapeCodes::Decscusr), "\x1b[?25h\x1b[1 q");
  EXPECT_EQ(change(L::Block, L::Block, ShapeCodes::Decscusr), "");
  EXPECT_EQ(change(L::Block, L::Underline, ShapeCodes::LinuxConsole), "\x1b[?2c");
  EXPECT_EQ(change(L::Hidden, L::Block, ShapeCodes::LinuxConsole), "\x1b[?25h\x1b[?6c");
  // Without shape codes the cursor can still be shown and hidden.
  EXPECT_EQ(change(L::Hidden, L::Block, ShapeCodes::None), "\x1b[?25h");
  EXPECT_EQ(cursorRestore(ShapeCodes::Decscusr), "\x1b[0 q\x1b[?25h");
  EXPECT_EQ(cursorRestore(ShapeCodes::LinuxConsole), "\x1b[?0c\x1b[?25h");
}

}  // namespace
}  // namespace pcside::terminal
