// A DOS text file read line by line through a handle, as the printer takes
// it: a line ends at CR (a LF right after it belongs to it) or at a lone LF;
// Ctrl-Z ends the text as the end of the file does; a last piece without a
// line end is a line too. A line keeps at most 255 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pcside/dos/dos.h"

namespace varnok {

class TextFileLines {
 public:
  TextFileLines() = default;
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

 private:
  int peek();
  int take();

  pcside::dos::Handle handle_ = -1;
  uint8_t buffer_[512];
  size_t position_ = 0, length_ = 0;
  bool ended_ = false;
};

}  // namespace varnok
