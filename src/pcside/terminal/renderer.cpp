/*
 * Turns a frame into the escape sequences and glyph bytes that bring the terminal from what it
 * shows to that frame. render first settles the style table and the visible rows, either of which
 * can drop the known screen; it then clears and writes every visible cell, or only those that
 * differ from the frame kept from last time. The tracked colours and cursor position must match
 * what the bytes in out do to the terminal, so callers have to send them complete and in order.
 * invalidate forgets that state, while shown and adopt pass it between renderers.
 */
#include "pcside/terminal/renderer.h"

#include <algorithm>

namespace pcside::terminal {
namespace {

// A run of unchanged cells costing at most this many bytes is written over
// instead of moved across (a move costs 6 to 8).
constexpr int kMaxBridgeBytes = 6;

// Handles 0 to 999, without leading zeros: 80 gives "80" and 105 gives "105", since the tens digit
// is written whenever n is at least 10.
void appendNumber(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(options), glyphs_(options.utf8) {}

void Renderer::invalidate() {
  haveScreen_ = false;
  sgr_.reset();
  column_ = row_ = -1;
  cursor_.reset();
}

std::optional<ShownScreen> Renderer::shown() const {
  if (!haveScreen_) return std::nullopt;
  return ShownScreen{options_, shown_, terminalColumns_, terminalRows_, top_, shownRows_, sgr_, column_, row_, cursor_};
}

bool Renderer::adopt(const ShownScreen& s) {
  // Comes before the checks so that a refusal leaves the screen unknown and the next render paints
  // it all.
  invalidate();
  if (!(s.options == options_) || s.terminalColumns != terminalColumns_ || s.terminalRows != terminalRows_)
    return false;
  // Must run before haveScreen_ is set, because building a new style table clears that flag.
  setStyles(s.frame);
  shown_ = s.frame;
  top_ = s.top;
  shownRows_ = s.shownRows;
  sgr_ = s.sgr;
  column_ = s.column;
  row_ = s.row;
  cursor_ = s.cursor;
  haveScreen_ = true;
  return true;
}

void Renderer::setTerminalSize(int columns, int rows) {
  if (columns == terminalColumns_ && rows == terminalRows_) return;
  terminalColumns_ = columns;
  terminalRows_ = rows;
  invalidate();
}

void Renderer::chooseRows(const Frame& frame) {
  int top = 0, rows = kRows;
  if (terminalRows_ == kRows - 1) {
    rows = kRows - 1;
    // A hidden cursor's place means nothing: the status line stays in view.
    bool cursorShown = cursorLook(frame.cursorStart, frame.cursorEnd, frame.videoMode) != CursorLook::Hidden;
    top = cursorShown && frame.cursorRow == 0 ? 0 : 1;
  }
  if (top != top_ || rows != shownRows_) haveScreen_ = false;  // every row moves
  top_ = top;
  shownRows_ = rows;
}

void Renderer::setStyles(const Frame& frame) {
  StyleOptions o{frame.videoMode == 7, frame.blinkAsBright, options_.colours};
  // The colour count is not compared: options_ keeps its value from construction.
  if (styleOptions_ && styleOptions_->monochrome == o.monochrome && styleOptions_->blinkAsBright == o.blinkAsBright)
    return;
  styleOptions_ = o;
  for (int a = 0; a < 256; ++a) styles_[a] = cellSgr(static_cast<uint8_t>(a), o);
  haveScreen_ = false;  // every cell may look different now
}

void Renderer::moveTo(int column, int row, std::string& out) {
  out += "\x1b[";
  // Frame rows become terminal rows counted from 1: with top_ at 1, frame row 5 goes to terminal
  // row 5, with top_ at 0 to row 6.
  appendNumber(out, row - top_ + 1);
  if (column > 0) {
    out += ';';
    appendNumber(out, column + 1);
  }
  out += 'H';
  column_ = column;
  row_ = row;
}

// Tells whether the cells from the cursor up to toColumn can be rewritten in the current colours.
// In UTF-8, two box-drawing characters of 3 bytes each just fit the limit; a third makes 9 and
// forces a move. The cells skipped already match the frame, because render goes through each row
// from left to right.
bool Renderer::bridgeable(const Frame& frame, int row, int toColumn) const {
  if (row_ != row || column_ < 0 || column_ >= toColumn || !sgr_) return false;
  int bytes = 0;
  for (int c = column_; c < toColumn; ++c) {
    if (!(styles_[frame.attribute(c, row)] == *sgr_)) return false;
    bytes += glyphs_[frame.character(c, row)].size;
    if (bytes > kMaxBridgeBytes) return false;
  }
  return true;
}

void Renderer::writeCell(const Frame& frame, int column, int row, std::string& out) {
  if (row_ != row || column_ != column) {
    if (bridgeable(frame, row, column)) {
      for (int c = column_; c < column; ++c) out += glyphs_[frame.character(c, row)].text();
      column_ = column;
    } else {
      moveTo(column, row, out);
    }
  }
  const Sgr& style = styles_[frame.attribute(column, row)];
  appendSgrChange(out, sgr_ ? &*sgr_ : nullptr, style);
  sgr_ = style;
  out += glyphs_[frame.character(column, row)].text();
  // At the right margin the cursor stays put (autowrap is off), but
  // terminals differ in what the next character does: treat it as unknown.
  column_ = column + 1 < kColumns ? column + 1 : -1;
}

void Renderer::render(const Frame& frame, std::string& out) {
  setStyles(frame);
  chooseRows(frame);
  int end = top_ + shownRows_;
  if (!haveScreen_) {
    // Beside and below the screen the terminal shows black, as the monitor
    // would, not its own background (erasing takes the current background).
    bool larger = terminalColumns_ > kColumns || terminalRows_ > kRows;
    out += larger ? "\x1b[0;40m\x1b[2J" : "\x1b[0m\x1b[2J";
    // Makes the first cell state its colours without relying on those set for the erase.
    sgr_.reset();
    for (int row = top_; row < end; ++row)
      for (int column = 0; column < kColumns; ++column) writeCell(frame, column, row, out);
  } else {
    for (int row = top_; row < end; ++row)
      for (int column = 0; column < kColumns; ++column)
        if (frame.character(column, row) != shown_.character(column, row) ||
            frame.attribute(column, row) != shown_.attribute(column, row))
          writeCell(frame, column, row, out);
  }
  CursorLook look = cursorLook(frame.cursorStart, frame.cursorEnd, frame.videoMode);
  appendCursorChange(out, cursor_, look, options_.shapeCodes);
  cursor_ = look;
  if (look != CursorLook::Hidden && (column_ != frame.cursorColumn || row_ != frame.cursorRow))
    moveTo(std::min<int>(frame.cursorColumn, kColumns - 1), std::clamp<int>(frame.cursorRow, top_, end - 1), out);
  // Includes the row a 24-row terminal hides; that is harmless, as a change of top_ repaints
  // everything.
  shown_ = frame;
  haveScreen_ = true;
}

// Leaves haveScreen_ false, so the next render starts from a clear screen. Lines are cut to the
// width: 20 columns show the last as "or press Ctrl-C twic".
void Renderer::renderTooSmall(int columns, int rows, std::string& out) {
  invalidate();
  top_ = 0;  // the notice starts at the terminal's first row
  out += "\x1b[0m\x1b[2J";
  std::string size = std::to_string(columns) + " x " + std::to_string(rows) + ", needs 80 x 24.";
  const std::string lines[] = {"Terminal too small:", size, "Please enlarge it,", "or press Ctrl-C twice to end."};
  for (int i = 0; i < 4 && i < rows; ++i) {
    moveTo(0, i, out);
    out += lines[i].substr(0, static_cast<size_t>(std::max(columns, 0)));
  }
  appendCursorChange(out, std::nullopt, CursorLook::Hidden, options_.shapeCodes);
  cursor_ = CursorLook::Hidden;
  column_ = row_ = -1;
}

}  // namespace pcside::terminal
