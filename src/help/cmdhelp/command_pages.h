// The help pages of the shell's commands, one per command, as QUIRZA shows
// them in its text window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

// A line of a page: a label such as "PURPOSE" (without its colon), or an
// empty label for a continuation line. Sub-items carry their extra indent
// as leading blanks in the text.
struct PageLine {
  std::string_view label;
  std::string_view text;
};

struct CommandPage {
  std::string_view title;
  int colonColumn;  // window column of the labels' colon; the text starts 3 further right
  std::vector<PageLine> lines;
};

constexpr int kCommandPageCount = 36;

// Pages are numbered from 1 in the order of the shell's menu; nullptr for a
// number outside 1..kCommandPageCount.
const CommandPage* FindCommandPage(int number);

// The page's lines as written on screen, labels right-aligned on the colon.
std::vector<std::string> FormatPageLines(const CommandPage& page);

}  // namespace help
