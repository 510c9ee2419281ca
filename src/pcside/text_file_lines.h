// A DOS text file read line by line through a handle. A line ends at CR (a
// LF right after it belongs to it); a last piece without a line end is a
// line too. The rules say the rest: by default, as the shell takes its
// files, a lone LF ends a line too (host text files have those), Ctrl-Z ends
// the text as the end of the file does, and a line keeps at most 255
// characters (the rest of a longer one is skipped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pcside/dos/dos.h"

namespace pcside {

struct TextLineRules {
  bool lineFeedEndsLine = true;  // else a lone LF is a character of the line
  bool ctrlZEndsText = true;
  size_t longestLine = 255;
};

class TextFileLines {
 public:
  explicit TextFileLines(TextLineRules rules = {}) : rules_(rules) {}
  ~TextFileLines() { close(); }
  TextFileLines(const TextFileLines&) = delete;
  TextFileLines& operator=(const TextFileLines&) = delete;

  // A DOS error code; 0 when the file is open for reading.
  int open(std::string_view path);
  void close();

  // The next line; false when the text has no more lines.
  bool next(std::string& line);
  // Whether another line follows.
  bool more();
  // Back to the first line; 0 or the DOS error.
  int rewind();
  // The DOS error of a read that failed (the text counts as ended there), else 0.
  int error() const { return error_; }

 private:
  int peek();
  int take();

  TextLineRules rules_;
  pcside::dos::Handle handle_ = -1;
  uint8_t buffer_[4096];
  size_t position_ = 0, length_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace pcside
