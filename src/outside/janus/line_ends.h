// Text transfers between the sides: Amiga lines end in LF, DOS lines in
// CR LF. Both converters work on a stream of pieces, so a CR LF split
// across two pieces is still one line end.
#pragma once

#include <string>
#include <string_view>

namespace janus {

// Amiga to DOS: a LF becomes CR LF; a CR LF already there stays as it is.
class AmigaToDosText {
 public:
  std::string convert(std::string_view piece);

 private:
  bool afterCr_ = false;
};

// DOS to Amiga: CR LF becomes LF; a CR on its own stays; a Ctrl-Z ends the
// text, as it does for DOS's own text copies.
class DosToAmigaText {
 public:
  std::string convert(std::string_view piece);
  std::string finish();  // a CR held back at the end of the last piece
  bool ended() const { return ended_; }

 private:
  bool heldCr_ = false;
  bool ended_ = false;
};

}  // namespace janus
