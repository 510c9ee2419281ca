/*
 * Paints the static screen from a table of menu texts and a table of key letters, and tests
 * whether it still stands. Frames are drawn before the text on them, because DrawFrame blanks its
 * inside and rewrites its border. The key letters go last, over menu texts already in place.
 */
#include "transfer/main_screen.h"

#include "transfer/palette.h"
#include "transfer/screen_output.h"

namespace skelvor {
namespace {

constexpr const char* kCommandTexts[] = {"S) Switch DIRS",   "1) Show AMY DIR",  "2) Show DOS DIR", "3) Read AMY LIST",
                                         "4) Read DOS DRV",  "5) Mark ALL ",     "6) Unmark ALL",   "7) COPY marked",
                                         "<CR> Mark ON/OFF", "      (or ChDir)", "<ESC> QUIT"};

struct HotKey {
  const char* letter;
  int row, column;
};
// Positions follow from menu texts that start at column 62: "4) Read DOS DRV" has its V at offset
// 14, hence column 76.
constexpr HotKey kHotKeys[] = {{"S", 4, 65}, {"A", 5, 70}, {"D", 6, 70},  {"R", 7, 65},
                               {"V", 8, 76}, {"M", 9, 65}, {"U", 10, 65}, {"C", 11, 65}};

}  // namespace

void DrawMainScreen() {
  const Palette& p = Colours();
  SetAttribute(p.ScreenAttr);
  ClearScreen();
  SetAttribute(p.BoxAttr);
  DrawFrame(3, 60, 15, 79, 2);
  PutText(3, 64, "[ COMMANDS ]");
  int row = 4;
  for (const char* text : kCommandTexts) PutText(row++, 62, text);
  DrawFrame(16, 1, 18, 79, 2);
  PutText(16, 3, "[ Current AMY read/write Path ]");
  DrawFrame(19, 1, 21, 79, 2);
  PutText(19, 3, "[ Current DOS read/write Path ]");
  SetAttribute(p.PanelAttr);
  DrawFrame(1, 1, 15, 59, 2);
  PutText(1, 64, "SKELVOR v1.1");
  SetAttribute(p.KeyAttr);
  for (const HotKey& k : kHotKeys) PutText(k.row, k.column, k.letter);
}

// 201 is the double-line corner DrawMainScreen puts at row 1, column 1.
bool LayoutIntact() { return CellCharacter(1, 1) == 201; }

}  // namespace skelvor
