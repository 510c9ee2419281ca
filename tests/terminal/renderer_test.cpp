// The presenter's bytes, rendered from frames without a terminal.
#include <gtest/gtest.h>

#include <string>

#include "pcside/terminal/renderer.h"

namespace pcside::terminal {
namespace {

// Renders frames into a string and compares the exact bytes. The renderer remembers the frame it
// painted last and sends only the difference, so tests of small changes paint a first frame
// through Painted and look at what the next one adds. Starting from this frame, with its cursor
// hidden, keeps cursor moves off the end of the output. Cells count from 0, column first; the
// sequences count from 1, row first, so put(10, 5) shows up as ESC [ 6;11 H.
Frame blankHidden() {
  Frame f = Frame::blank();
  f.cursorStart = 32;
  f.cursorEnd = 32;
  return f;
}

// A renderer that has already painted `shown`.
struct Painted {
  Renderer renderer;
  std::string out;
  explicit Painted(const Frame& shown, RenderOptions o = {}) : renderer(o) {
    renderer.render(shown, out);
    out.clear();
  }
  // Each call compares with the frame of the call before it, not with the one given at
  // construction, so the order of calls matters.
  std::string next(const Frame& f) {
    out.clear();
    renderer.render(f, out);
    return out;
  }
};

TEST(Renderer, AFewChangedCellsCostAFewDozenBytes) {
  Frame base = blankHidden();
  Painted p(base);
  Frame next = base;
  next.put(10, 5, 'A', 0x1E);
  next.put(11, 5, 'B', 0x1E);
  next.put(70, 20, 'x', 0x70);
  // Attribute 0x1E is yellow (14) on blue (1). ANSI numbers the colours differently: bright yellow
  // is 93 and a blue background 44. B follows A directly, so it needs neither a move nor a colour.
  EXPECT_EQ(p.next(next), "\x1b[6;11H\x1b[93;44mAB\x1b[21;71H\x1b[30;47mx");
  // Nothing changed: nothing sent.
  EXPECT_EQ(p.next(next), "");
}

TEST(Renderer, ShortGapsAreWrittenOverLongOnesMovedAcross) {
  Frame base = blankHidden();
  Painted p(base);
  Frame next = base;
  next.put(10, 3, 'a', 0x07);
  next.put(12, 3, 'c', 0x07);
  next.put(10, 4, 'd', 0x07);
  next.put(18, 4, 'e', 0x07);
  // Writing the one blank between a and c takes one byte, a move seven. From d to e seven cells
  // lie between, and the renderer moves.
  EXPECT_EQ(p.next(next), "\x1b[4;11Ha c\x1b[5;11Hd\x1b[5;19He");
  // A gap in other colours is moved across, so it keeps its colours.
  Frame coloured = next;
  coloured.put(31, 6, ' ', 0x40);
  Painted q(coloured);
  Frame change = coloured;
  change.put(30, 6, 'f', 0x07);
  change.put(32, 6, 'g', 0x07);
  EXPECT_EQ(q.next(change), "\x1b[7;31Hf\x1b[7;33Hg");
}

TEST(Renderer, FullRepaintCoversEveryCellRowByRow) {
  Frame f = blankHidden();
  f.put(0, 0, 0xC9, 0x1F);  // ╔ bright white on blue
  f.put(79, 24, 0x01, 0x07);  // ☺ in the last cell
  Renderer r;
  std::string out;
  r.render(f, out);
  std::string expected = "\x1b[0m\x1b[2J\x1b[1H\x1b[0;97;44m\xe2\x95\x94\x1b[37;40m" + std::string(79, ' ');
  for (int row = 2; row <= 25; ++row) {
    expected += "\x1b[" + std::to_string(row) + "H";
    expected += std::string(row == 25 ? 79 : 80, ' ');
  }
  // Character 0x01 goes out as the three bytes of its glyph, since the raw byte would be a control
  // code.
  expected += "\xe2\x98\xba\x1b[?25l";
  EXPECT_EQ(out, expected);
}

TEST(Renderer, TheLastColumnLeavesTheCursorPositionUnknown) {
  Frame base = blankHidden();
  Painted p(base);
  Frame next = base;
  next.put(79, 2, 'r', 0x07);
  next.put(0, 3, 's', 0x07);
  // No reliance on wrapping: the next row starts with a move of its own.
  EXPECT_EQ(p.next(next), "\x1b[3;80Hr\x1b[4Hs");
}

TEST(Renderer, CursorMovesAndShapes) {
  Frame base = Frame::blank();  // underline cursor (6, 7) at the top-left
  Renderer r;
  std::string out;
  r.render(base, out);
  // The three sequences are 6 + 5 + 4 = 15 bytes: show the cursor, set its shape, place it.
  EXPECT_EQ(out.substr(out.size() - 15), "\x1b[?25h\x1b[3 q\x1b[1H");

  Painted p(base);
  Frame moved = base;
  moved.cursorColumn = 5;
  moved.cursorRow = 2;
  EXPECT_EQ(p.next(moved), "\x1b[3;6H");
  Frame block = moved;
  block.cursorStart = 0;
  EXPECT_EQ(p.next(block), "\x1b[1 q");
  Frame hidden = block;
  hidden.cursorStart = 32;
  hidden.cursorEnd = 32;
  EXPECT_EQ(p.next(hidden), "\x1b[?25l");
  // Visibility and shape changed, but the position is the same as before, so no move is sent.
  EXPECT_EQ(p.next(moved), "\x1b[?25h\x1b[3 q");

  // Writing moves the terminal's cursor; it is put back where the machine has it.
  Frame typed = moved;
  typed.put(40, 10, 'k', 0x07);
  EXPECT_EQ(p.next(typed), "\x1b[11;41Hk\x1b[3;6H");
}

TEST(Renderer, LinuxConsoleCursorShapes) {
  RenderOptions o;
  o.shapeCodes = ShapeCodes::LinuxConsole;
  Frame f = Frame::blank();
  Painted p(f, o);
  Frame block = f;
  block.cursorStart = 0;
  EXPECT_EQ(p.next(block), "\x1b[?6c");
  EXPECT_EQ(p.next(f), "\x1b[?2c");
}

TEST(Renderer, EightColourTerminalsGetBoldForBright) {
  RenderOptions o;
  o.colours = 8;
  Frame base = blankHidden();
  Painted p(base, o);
  Frame next = base;
  next.put(0, 0, 'X', 0x0E);
  next.put(1, 0, 'y', 0x07);
  // With 8 colours, bright yellow is 33 plus bold. Dropping bold takes a 0, which resets the
  // colours too, so 37 and 40 are sent again.
  EXPECT_EQ(p.next(next), "\x1b[1H\x1b[33;1mX\x1b[0;37;40my");
}

TEST(Renderer, AsciiFallbackOutsideUtf8) {
  RenderOptions o;
  o.utf8 = false;
  Frame base = blankHidden();
  Painted p(base, o);
  Frame next = base;
  next.put(0, 1, 0xC9, 0x07);
  next.put(1, 1, 0xCD, 0x07);
  next.put(2, 1, 0x82, 0x07);
  EXPECT_EQ(p.next(next), "\x1b[2H+=e");
}

TEST(Renderer, ModeAndBlinkSettingRepaintEverything) {
  Frame base = blankHidden();
  Painted p(base);
  Frame mono = base;
  mono.videoMode = 7;
  // The cells are the same in both frames, so a comparison of cells alone would send nothing. The
  // 12 bytes are the reset, the clear and the first row's move.
  EXPECT_EQ(p.next(mono).substr(0, 12), "\x1b[0m\x1b[2J\x1b[1H");
  Frame bright = mono;
  bright.blinkAsBright = true;
  EXPECT_EQ(p.next(bright).substr(0, 12), "\x1b[0m\x1b[2J\x1b[1H");
}

TEST(Renderer, TooSmallNoticeThenFullRepaint) {
  Frame f = blankHidden();
  Painted p(f);
  std::string out;
  p.renderer.renderTooSmall(60, 20, out);
  EXPECT_EQ(out,
            "\x1b[0m\x1b[2J\x1b[1HTerminal too small:\x1b[2H60 x 20, needs 80 x 24.\x1b[3HPlease enlarge it,"
            "\x1b[4Hor press Ctrl-C twice to end.\x1b[?25l");
  out.clear();
  p.renderer.renderTooSmall(12, 2, out);
  // Each line is cut to 12 columns, and the third and fourth have no row to go on.
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[1HTerminal too\x1b[2H12 x 2, need\x1b[?25l");
  // The notice has overwritten the screen, so even a frame equal to the last one painted has to go
  // out whole.
  EXPECT_EQ(p.next(f).substr(0, 12), "\x1b[0m\x1b[2J\x1b[1H");
}

}  // namespace
}  // namespace pcside::terminal
