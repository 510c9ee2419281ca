// The presenter's renderer: from the frame the terminal shows to the next,
// as the bytes that make the change. Pure (frames in, bytes out), so it is
// tested without a terminal.
//
// Moves are absolute, colour codes go out only when the look of the cells
// changes, and only changed cells are written (a short run of unchanged
// cells in the current colours is written over rather than moved across).
// The screen stands at the top-left of the terminal, with autowrap off. A
// terminal of 24 rows shows 24 of the 25: rows 2-25, or rows 1-24 while the
// cursor shows on row 1, so that the status line at the bottom stays in view.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pcside/terminal/cell_style.h"
#include "pcside/terminal/cursor_shape.h"
#include "pcside/terminal/frame.h"
#include "pcside/terminal/glyphs.h"

namespace pcside::terminal {

struct RenderOptions {
  int colours = 16;  // 8 or 16
  bool utf8 = true;
  ShapeCodes shapeCodes = ShapeCodes::Decscusr;
  bool operator==(const RenderOptions&) const = default;
};

// What the terminal shows, as one renderer leaves it to the next: a child
// program continues from its parent's screen, and the parent from the child's.
struct ShownScreen {
  RenderOptions options;
  Frame frame;
  int terminalColumns = 0, terminalRows = 0;
  int top = 0, shownRows = kRows;
  std::optional<Sgr> sgr;
  int column = -1, row = -1;
  std::optional<CursorLook> cursor;
};

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});

  // Appends what turns the terminal's screen into `frame`: everything the
  // first time and after invalidate(), otherwise only what changed.
  void render(const Frame& frame, std::string& out);
  // Appends a notice that the terminal is smaller than the screen.
  void renderTooSmall(int columns, int rows, std::string& out);
  // The terminal's size (0: unknown, taken as 80 x 25). A terminal larger
  // than the screen gets the area beside and below it cleared to black.
  void setTerminalSize(int columns, int rows);
  // What the terminal shows is unknown (resize, suspend, a host program).
  void invalidate();

  // What the terminal shows now; nothing when that is unknown.
  std::optional<ShownScreen> shown() const;
  // Continues from what another renderer left. False (and unknown) when it
  // was drawn with other options or for another terminal size.
  bool adopt(const ShownScreen& screen);

 private:
  void moveTo(int column, int row, std::string& out);
  void writeCell(const Frame& frame, int column, int row, std::string& out);
  bool bridgeable(const Frame& frame, int row, int toColumn) const;
  void setStyles(const Frame& frame);
  // The first row of the frame shown (0 or 1) and how many rows are shown.
  void chooseRows(const Frame& frame);

  RenderOptions options_;
  GlyphTable glyphs_;
  std::array<Sgr, 256> styles_{};
  std::optional<StyleOptions> styleOptions_;

  int terminalColumns_ = 0, terminalRows_ = 0;
  int top_ = 0;              // the frame's row shown on the terminal's first row
  int shownRows_ = kRows;
  bool haveScreen_ = false;
  Frame shown_;
  std::optional<Sgr> sgr_;         // the terminal's current colours, if known
  int column_ = -1, row_ = -1;     // the terminal's cursor, -1 when unknown
  std::optional<CursorLook> cursor_;
};

}  // namespace pcside::terminal
