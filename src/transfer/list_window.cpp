#include "transfer/list_window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "pcside/text.h"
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
  c = static_cast<char>(pcside::text::asciiUpper(static_cast<uint8_t>(c)));
  for (int i = 0; i < 8; ++i)
    if (kCommandKeys[i] == c) return i + 1;
  for (int i = 0; i < 8; ++i)
    if (kCommandLetters[i] == c) return i + 1;
  return 0;
}

// Where the window stands: its first entry, the bar's entry and window row
// (1-13), and what each row was last drawn in.
struct WindowPlace {
  int top = 1, cur = 1, pos = 1;
  RowMemory drawn{};
  bool place = true;  // the bar is to be put on the remembered entry
};

// The bar goes to the remembered entry, or to the top when that is off the
// window or past the list.
void PlaceBar(WindowPlace& w) {
  const ProgramState& s = State();
  w.cur = s.WindowCursor > 0 ? s.WindowCursor : w.top;
  if (w.cur < w.top || w.cur >= w.top + kWindowRows || (s.ListCount > 0 && w.cur > s.ListCount)) w.cur = w.top;
  w.pos = w.cur - w.top + 1;
  w.drawn.fill(0);
  w.place = false;
}

// Ctrl-Home, Ctrl-End, PgDn and PgUp move the window itself; true when the
// key did (the bar is placed afresh).
bool MoveWindow(int key, WindowPlace& w, int visible) {
  ProgramState& s = State();
  int top = w.top;
  switch (key) {
    case kKeyCtrlHome:
      top = 1;
      break;
    case kKeyCtrlEnd:
      top = std::max(s.ListCount - (kWindowRows - 1), 1);
      break;
    case kKeyPgDn:
      if (w.top + visible >= s.ListCount) return false;
      top += visible;
      break;
    case kKeyPgUp:
      if (w.top <= 1) return false;
      top = std::max(top - kWindowRows, 1);
      break;
    default:
      return false;
  }
  w.top = top;
  s.WindowCursor = 0;
  w.place = true;
  return true;
}

// The bar left the window: scroll towards it while entries remain on that
// side, one entry per row it went past.
void FollowBar(WindowPlace& w, int visible) {
  if (w.pos < 1) {
    if (w.top > 1) {
      w.top = std::max(w.top - (1 - w.pos), 1);
      w.drawn.fill(0);
    }
    w.pos = 1;
  } else if (w.pos > visible) {
    int lastTop = std::max(State().ListCount - (kWindowRows - 1), 1);
    if (w.pos > kWindowRows && w.top < lastTop) {
      w.top = std::min(w.top + (w.pos - kWindowRows), lastTop);
      w.drawn.fill(0);
    }
    w.pos = std::max(std::min(w.pos, VisibleRows(w.top)), 1);
  }
  w.cur = w.top + w.pos - 1;
}

ListChoice Leave(const WindowPlace& w, ListChoice choice) {
  State().WindowCursor = w.cur;
  State().WindowTop = w.top;
  return choice;
}

}  // namespace

ListChoice BrowseList(const std::string& path, bool amiga) {
  ProgramState& s = State();
  DrawHeader(path, amiga);
  WindowPlace w;
  w.top = w.cur = std::max(s.WindowTop, 1);
  while (true) {
    if (w.place) PlaceBar(w);
    DrawRows(w.top, w.cur, w.drawn);
    int visible = VisibleRows(w.top);
    ParkCursor();
    int key = WaitKeyCode();
    if (int code = CommandCode(key)) return Leave(w, {.command = code});
    if (MoveWindow(key, w, visible)) continue;
    switch (key) {
      case kKeyUp:
        --w.pos;
        break;
      case kKeyDown:
        ++w.pos;
        break;
      case kKeyHome:
        w.pos = 1;
        break;
      case kKeyEnd:
        w.pos = visible;
        break;
      case kKeyEnter:
        if (s.ListCount == 0) break;
        if (IsDirectoryEntry(s.ListEntries[w.cur])) return Leave(w, {.directoryEntry = w.cur});
        ToggleMark(s.ListEntries[w.cur]);
        ++w.pos;
        if (w.pos >= visible) w.drawn.fill(0);
        break;
      case kKeyEsc:
        s.WindowTop = w.top;
        return {};
      default:
        break;
    }
    FollowBar(w, visible);
  }
}

}  // namespace skelvor
