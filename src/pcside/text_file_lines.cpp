/*
 * Turns a DOS handle into lines by way of a 4096-byte buffer. open or rewind empties the buffer,
 * next builds a line from take, and take relies on peek, which alone refills the buffer and
 * decides where the text ends.
 */
#include "pcside/text_file_lines.h"

namespace pcside {
namespace {

namespace dos = pcside::dos;

constexpr int kEndOfText = 26;  // Ctrl-Z

}  // namespace

int TextFileLines::open(std::string_view path) {
  close();
  ended_ = false;
  error_ = 0;
  position_ = length_ = 0;
  return dos::openFile(path, dos::kOpenRead, handle_);
}

void TextFileLines::close() {
  if (handle_ >= 0) dos::closeFile(handle_);
  handle_ = -1;
  ended_ = true;
}

int TextFileLines::peek() {
  if (position_ == length_) {
    if (ended_) return -1;
    size_t done = 0;
    error_ = dos::readFile(handle_, buffer_, sizeof buffer_, done);
    if (error_ != 0 || done == 0) {
      ended_ = true;
      return -1;
    }
    position_ = 0;
    length_ = done;
  }
  // The buffer is emptied along with setting ended_, so later calls return -1 without reading past
  // the Ctrl-Z.
  if (rules_.ctrlZEndsText && buffer_[position_] == kEndOfText) {
    ended_ = true;
    position_ = length_ = 0;
    return -1;
  }
  return buffer_[position_];
}

int TextFileLines::take() {
  int c = peek();
  if (c >= 0) ++position_;
  return c;
}

bool TextFileLines::more() { return peek() >= 0; }

int TextFileLines::rewind() {
  uint64_t at = 0;
  position_ = length_ = 0;
  error_ = dos::seekFile(handle_, 0, 0, at);
  ended_ = error_ != 0;
  return error_;
}

bool TextFileLines::next(std::string& line) {
  line.clear();
  if (!more()) return false;
  for (;;) {
    int c = take();
    // more() has found a character, so an end here still leaves a line to report.
    if (c < 0 || (c == '\n' && rules_.lineFeedEndsLine)) return true;
    if (c == '\r') {
      // peek refills if needed, so a CR LF pair split between two reads counts once.
      if (peek() == '\n') take();
      return true;
    }
    if (line.size() < rules_.longestLine) line += static_cast<char>(c);
  }
}

}  // namespace pcside
