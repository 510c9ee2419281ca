// The paper a dot-matrix printer makes of an LPT1 byte stream: pages of
// lines of character cells, each cell holding what the head struck there.
//
// The head knows CR (back to column 1), LF (one line down, same column), FF
// (to the top of the next page), BS (one column back), HT (to the next
// multiple of 8) and prints every byte from 32 up as a code page 437
// character; other control bytes do nothing. A line that runs past the last
// column goes on at the start of the next line, and the paper runs on from
// one page to the next when the text reaches the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pcside::printer {

struct PaperFormat {
  int columns = 80;
  int lines = 66;
};

// One character struck into a cell, and how often.
struct Strike {
  uint8_t code = 0;
  uint8_t times = 0;
};

// The distinct characters struck into one cell, first struck first. A
// character struck twice or more prints bold; a `_` over another character
// underlines it.
struct Cell {
  static constexpr int kMaxStrikes = 3;
  std::array<Strike, kMaxStrikes> strikes{};
  uint8_t count = 0;

  bool empty() const { return count == 0; }
  void strike(uint8_t code);
};

class Page {
 public:
  explicit Page(const PaperFormat& format);
  const PaperFormat& format() const { return format_; }
  const Cell& at(int line, int column) const { return cells_[index(line, column)]; }
  Cell& at(int line, int column) { return cells_[index(line, column)]; }

 private:
  size_t index(int line, int column) const { return static_cast<size_t>(line) * format_.columns + column; }
  PaperFormat format_;
  std::vector<Cell> cells_;
};

// The pages the stream makes: every page ejected by a form feed or filled
// to the bottom, and the last page if the stream printed on it or fed its
// paper. A stream that is not empty makes at least one page.
//
// Each page goes to the sink as soon as it is done, so a long job needs the
// memory of one page; returns how many there were.
using PageSink = std::function<void(const Page&)>;
size_t layOutPages(std::string_view bytes, const PaperFormat& format, const PageSink& sink);
// All of them at once.
std::vector<Page> layOutPages(std::string_view bytes, const PaperFormat& format);

}  // namespace pcside::printer
