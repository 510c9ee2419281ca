// Reading a DOS text file line by line. A line ends at a carriage return; a
// line feed right after it is skipped, a line feed alone belongs to the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pcside/dos/dos.h"

namespace skelvor {

class TextLines {
 public:
  TextLines() = default;
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  // A DOS error code, 0 when the file is open.
  int Open(std::string_view path);
  // False at the end of the file (nothing left to read).
  bool Next(std::string& line);
  void Close();

 private:
  bool Fill();

  pcside::dos::Handle handle_ = -1;
  char buffer_[4096];
  size_t size_ = 0, at_ = 0;
  bool skipLineFeed_ = false;
};

}  // namespace skelvor
