#include "pcside/printer/paper.h"

#include <algorithm>

namespace pcside::printer {
namespace {

constexpr uint8_t kBackspace = 8, kTab = 9, kLineFeed = 10, kFormFeed = 12, kCarriageReturn = 13;
constexpr uint8_t kSpace = 32, kDelete = 127, kNoBreakSpace = 255;
constexpr int kTabWidth = 8;

// The print head over the paper.
class Head {
 public:
  Head(const PaperFormat& format, const PageSink& sink) : format_(format), sink_(sink), page_(format) {}

  void take(uint8_t byte) {
    switch (byte) {
      case kCarriageReturn: column_ = 0; return;
      case kLineFeed: lineFeed(); return;
      case kFormFeed: eject(); return;
      case kBackspace: column_ = std::max(0, column_ - 1); return;
      case kTab: advance(kTabWidth - column_ % kTabWidth); return;
      default: break;
    }
    if (byte < kSpace || byte == kDelete) return;
    if (column_ >= format_.columns) {  // the line is full: go on at the start of the next
      column_ = 0;
      lineFeed();
    }
    if (byte != kSpace && byte != kNoBreakSpace) {  // blanks leave no ink
      page_.at(line_, column_).strike(byte);
      touched_ = true;
    }
    ++column_;
  }

  size_t finish(bool anyBytes) {
    if (touched_ || (ejected_ == 0 && anyBytes)) eject();
    return ejected_;
  }

 private:
  void advance(int columns) { column_ = std::min(column_ + columns, format_.columns); }

  void lineFeed() {
    touched_ = true;
    if (++line_ == format_.lines) eject();
  }

  void eject() {
    sink_(page_);
    ++ejected_;
    page_ = Page(format_);
    line_ = 0;
    touched_ = false;
  }

  PaperFormat format_;
  const PageSink& sink_;
  Page page_;             // the page under the head
  size_t ejected_ = 0;    // pages done
  int line_ = 0;
  int column_ = 0;
  bool touched_ = false;  // the head printed on or fed the page under it
};

}  // namespace

void Cell::strike(uint8_t code) {
  for (int i = 0; i < count; ++i)
    if (strikes[i].code == code) {
      if (strikes[i].times < 255) ++strikes[i].times;
      return;
    }
  if (count == kMaxStrikes) return;  // the cell is a blot already
  strikes[count++] = Strike{code, 1};
}

Page::Page(const PaperFormat& format)
    : format_(format), cells_(static_cast<size_t>(format.lines) * format.columns) {}

size_t layOutPages(std::string_view bytes, const PaperFormat& format, const PageSink& sink) {
  Head head(format, sink);
  for (char c : bytes) head.take(static_cast<uint8_t>(c));
  return head.finish(!bytes.empty());
}

std::vector<Page> layOutPages(std::string_view bytes, const PaperFormat& format) {
  std::vector<Page> pages;
  layOutPages(bytes, format, [&pages](const Page& page) { pages.push_back(page); });
  return pages;
}

}  // namespace pcside::printer
