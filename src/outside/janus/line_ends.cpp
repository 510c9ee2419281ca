/*
 * Converts line ends piece by piece, carrying the state between pieces in the object, so each
 * stream needs a fresh converter.
 */
#include "outside/janus/line_ends.h"

namespace janus {

std::string AmigaToDosText::convert(std::string_view piece) {
  std::string out;
  out.reserve(piece.size() + piece.size() / 16);
  for (char c : piece) {
    if (c == '\n' && !afterCr_) out += '\r';
    out += c;
    afterCr_ = c == '\r';
  }
  return out;
}

std::string DosToAmigaText::convert(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  for (char c : piece) {
    if (ended_) break;
    // The pieces "a\r" and "\nb" give "a" and "\nb"; finish must follow the last piece or a held
    // CR is lost.
    if (heldCr_) {
      heldCr_ = false;
      if (c != '\n') out += '\r';
    }
    if (c == '\x1a') {
      ended_ = true;
    } else if (c == '\r') {
      heldCr_ = true;
    } else {
      out += c;
    }
  }
  return out;
}

std::string DosToAmigaText::finish() {
  if (!heldCr_) return "";
  heldCr_ = false;
  return "\r";
}

}  // namespace janus
