/*
 * Turns the screen as the video calls report it into plain text, and writes that text to a host
 * file on request.
 */
#include "pcside/dump.h"

#include <cstdio>

#include "pcside/cp437.h"
#include "pcside/machine.h"
#include "pcside/video.h"

namespace pcside {

std::string formatScreenDump() {
  std::string out;
  // Room for up to 3 UTF-8 bytes a character, 160 hex digits and two newlines per row, so the
  // string need not grow on the way.
  out.reserve(kRows * (kColumns * 3 + 170) + 64);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) out += cp437ToUtf8(video::cell(col, row).character);
    out += '\n';
  }
  out += "--\n";
  static const char* hex = "0123456789ABCDEF";
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      uint8_t a = video::cell(col, row).attribute;
      out += hex[a >> 4];
      out += hex[a & 15];
    }
    out += '\n';
  }
  out += "--\n";
  char line[64];
  // Column and row are written counting from 1, the cursor's start and end as they come.
  std::snprintf(line, sizeof line, "cursor %d %d %d %d\n", video::cursorColumn() + 1,
                video::cursorRow() + 1, video::cursorStart(), video::cursorEnd());
  out += line;
  return out;
}

bool writeScreenDump(const std::string& hostPath) {
  FILE* f = std::fopen(hostPath.c_str(), "w");
  if (!f) return false;
  std::string text = formatScreenDump();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed even after a short write, and a close that fails to flush the rest counts
  // as failure too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace pcside
