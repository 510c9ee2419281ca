#include "transfer/text_lines.h"

#include "transfer/general_failure.h"

namespace skelvor {

TextLines::~TextLines() { Close(); }

int TextLines::Open(std::string_view path) {
  Close();
  size_ = at_ = 0;
  skipLineFeed_ = false;
  return pcside::dos::openFile(path, pcside::dos::kOpenRead, handle_);
}

void TextLines::Close() {
  if (handle_ >= 0) pcside::dos::closeFile(handle_);
  handle_ = -1;
}

bool TextLines::Fill() {
  if (at_ < size_) return true;
  size_t done = 0;
  if (int error = pcside::dos::readFile(handle_, buffer_, sizeof buffer_, done)) GeneralFailure(error);
  size_ = done;
  at_ = 0;
  return done > 0;
}

bool TextLines::Next(std::string& line) {
  line.clear();
  bool any = false;
  while (Fill()) {
    char c = buffer_[at_++];
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (c == '\n') continue;
    }
    any = true;
    if (c == '\r') {
      skipLineFeed_ = true;
      return true;
    }
    line += c;
  }
  return any;
}

}  // namespace skelvor
