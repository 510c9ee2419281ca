#include "transfer/list_window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "transfer/key_input.h"
#include "transfer/list_entry.h"
#include "transfer/palette.h"
#include "transfer/program_state.h"
#include "transfer/screen_output.h"

namespace skelvor {
namespace {

constexpr int kFirstRow = 2;  // screen row of window row 0
constexpr int kLeftColumn = 2;
constexpr size_t kPathWidth = 74;
constexpr char kCommandKeys[] = "1234567S";
constexpr char kCommandLetters[] = "ADRVMUCS";

// What each window row was last drawn in; 0 means not drawn.
using RowMemory = std::array<uint8_t, 21>;

void DrawHeader(std::string path, bool amiga) {
  StripRootSlash(path);
  DrawFrame(2, 2, 14, 58, 0);
  if (!amiga && (path.empty() || path.back() == ':')) path += '\\';
  SetAttribute(Colours().PanelAttr);
  path.resize(kPathWidth, ' ');
  PutText(amiga ? 17 : 20, 3, path);
  PutText(1, 3, amiga ? "[ AMY" : "[ DOS");
  PutText(1, 8, " DIRECTORY ]");
  PutText(15, 3, "[ " + std::to_string(State().ListCount) + " - items ]" + std::string(9, static_cast<char>(205)));
}

int VisibleRows(int top) { return std::clamp(State().ListCount - top + 1, 0, kWindowRows); }

void DrawRows(int top, int cur, RowMemory& drawn) {
  const ProgramState& s = State();
  const Palette& p = Colours();
  int visible = VisibleRows(top);
  for (int r = 0; r < kWindowRows; ++r) {
    bool bar = r == cur - top;
    uint8_t wanted = bar ? p.BarAttr : p.ScreenAttr;
    bool beyond = r >= visible;
    if (!(beyond && !bar) && drawn[r] == wanted) continue;
    drawn[r] = wanted;
    SetAttribute(wanted);
    PlaceCursor(r + kFirstRow, kLeftColumn);
    PutText(r + kFirstRow, kLeftColumn, beyond ? std::string(kEntryWidth, ' ') : EntryText(s.ListEntries[top + r]));
  }
}

// The command code of a printable key, 0 when it is none.
int CommandCode(int key) {
  if (key <= 32 || key >= 126) return 0;
  char c = static_cast<char>(key);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  for (int i = 0; i < 8; ++i)
    if (kCommandKeys[i] == c) return i + 1;
  for (int i = 0; i < 8; ++i)
    if (kCommandLetters[i] == c) return i + 1;
  return 0;
}

}  // namespace

int BrowseList(const std::string& path, bool amiga) {
  ProgramState& s = State();
  DrawHeader(path, amiga);
  int top = std::max(s.WindowTop, 1);
  RowMemory drawn{};
  bool place = true;
  int cur = top, pos = 1;
  while (true) {
    if (place) {
      cur = s.WindowCursor > 0 ? s.WindowCursor : top;
      // A remembered entry off the window or past the list starts at the top.
      if (cur < top || cur >= top + kWindowRows || (s.ListCount > 0 && cur > s.ListCount)) cur = top;
      pos = cur - top + 1;
      drawn.fill(0);
      place = false;
    }
    DrawRows(top, cur, drawn);
    int visible = VisibleRows(top);
    ParkCursor();
    int key = WaitKeyCode();
    if (int code = CommandCode(key)) {
      s.WindowCursor = cur;
      s.WindowTop = top;
      return code;
    }
    switch (key) {
      case kKeyUp:
        --pos;
        break;
      case kKeyDown:
        ++pos;
        break;
      case kKeyHome:
        pos = 1;
        break;
      case kKeyEnd:
        pos = visible;
        break;
      case kKeyCtrlHome:
        top = 1;
        s.WindowCursor = 0;
        place = true;
        continue;
      case kKeyCtrlEnd:
        top = std::max(s.ListCount - (kWindowRows - 1), 1);
        s.WindowCursor = 0;
        place = true;
        continue;
      case kKeyPgDn:
        if (top + visible < s.ListCount) {
          top += visible;
          s.WindowCursor = 0;
          place = true;
          continue;
        }
        break;
      case kKeyPgUp:
        if (top > 1) {
          top = std::max(top - kWindowRows, 1);
          s.WindowCursor = 0;
          place = true;
          continue;
        }
        break;
      case kKeyEnter:
        if (s.ListCount == 0) break;
        if (IsDirectoryEntry(s.ListEntries[cur])) {
          s.WindowCursor = cur;
          s.WindowTop = top;
          return -cur;
        }
        ToggleMark(s.ListEntries[cur]);
        ++pos;
        if (pos >= visible) drawn.fill(0);
        break;
      case kKeyEsc:
        s.WindowTop = top;
        return 0;
      default:
        break;
    }
    // The bar left the window: scroll towards it while entries remain on
    // that side, one entry per row it went past.
    if (pos < 1) {
      if (top > 1) {
        top = std::max(top - (1 - pos), 1);
        drawn.fill(0);
      }
      pos = 1;
    } else if (pos > visible) {
      int lastTop = std::max(s.ListCount - (kWindowRows - 1), 1);
      if (pos > kWindowRows && top < lastTop) {
        top = std::min(top + (pos - kWindowRows), lastTop);
        drawn.fill(0);
      }
      pos = std::max(std::min(pos, VisibleRows(top)), 1);
    }
    cur = top + pos - 1;
  }
}

}  // namespace skelvor
