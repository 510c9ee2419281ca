/*
 * Draws and removes the pop-up frame that the question boxes fill in.
 */
#include "shell/boxes.h"

#include <string>

#include "toolkit/screen.h"

namespace varnok {
namespace {

constexpr char kShadow = '\xB0';     // light shade
constexpr char kTitleLeft = '\xB4';  // the frame's tee towards the title
constexpr char kTitleRight = '\xC3';

}  // namespace

// The shadow lies one column right and one row down, so box and shadow together span columns 51 to
// 78 and rows 20 to 23, the area ClosePopup blanks.
void OpenPopup() {
  toolkit::DrawBox(51, 20, 77, 22, false);
  toolkit::WriteAt(52, 23, std::string(27, kShadow));
  for (int row = 21; row <= 23; ++row) toolkit::WriteAt(78, row, std::string(1, kShadow));
}

void ClosePopup() {
  toolkit::SetColours(0, 7, 'H');
  for (int row = 20; row <= 23; ++row) toolkit::WriteAt(51, row, std::string(28, ' '));
  toolkit::SetColours(7, 0, 'H');
}

// A 12-character title puts the left tee at column 56 and the text at 57 to 68.
void WritePopupTitle(std::string_view title) {
  std::string tab(1, kTitleLeft);
  tab += title;
  tab += kTitleRight;
  toolkit::WriteAt(62 - static_cast<int>(title.size()) / 2, 20, tab);
}

}  // namespace varnok
