// Reading a DOS text file line by line, as the program's own lists are
// written: a line ends at a carriage return; a line feed right after it is
// skipped, a line feed alone belongs to the line. A read that fails is the
// program's general failure.
#pragma once

#include <string>
#include <string_view>

#include "pcside/text_file_lines.h"

namespace skelvor {

class TextLines {
 public:
  // A DOS error code, 0 when the file is open.
  int Open(std::string_view path) { return lines_.open(path); }
  // False at the end of the file (nothing left to read).
  bool Next(std::string& line);
  void Close() { lines_.close(); }

 private:
  pcside::TextFileLines lines_{{.lineFeedEndsLine = false, .ctrlZEndsText = false, .longestLine = std::string::npos}};
};

}  // namespace skelvor
