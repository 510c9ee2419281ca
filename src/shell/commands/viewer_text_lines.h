// A DOS text file read line by line, as Read shows it: a line ends at CR
// (a LF right after it is skipped) or at a lone LF, as host text files have,
// holds at most 255 characters (the rest up to the line end is skipped),
// and a Ctrl-Z ends the text as the end of the file does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pcside/dos/dos.h"

namespace varnok {

inline constexpr size_t kMaxTextLine = 255;

struct TextFile {
  pcside::dos::Handle handle = -1;
  std::array<uint8_t, 512> buffer{};
  size_t position = 0, length = 0;
  int error = 0;  // a read that failed; the text counts as ended there
};

int OpenTextFile(const std::string& name, TextFile& file);
void CloseTextFile(TextFile& file);
// Back to the first line.
int RewindTextFile(TextFile& file);

// The next line, without its line end.
std::string ReadTextLine(TextFile& file);
// True at the end of the file or before a Ctrl-Z.
bool TextEnded(TextFile& file);

}  // namespace varnok
