// A test program for hand-overs between programs of ours on one terminal.
//   handover paint CHILD WORDS...  paints the whole screen in colours; each
//                                  'r' runs the DOS program CHILD with the
//                                  words as its tail and then shows
//                                  "back CODE COUNT" on row 24; Ctrl+Q ends.
//   handover line [wait]           writes one short line on row 12 (and, with
//                                  wait, shows "waiting for a key" on row 13
//                                  until a key comes).
//   handover quiet                 ends at once, drawing nothing.
#include <sstream>
#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/keyboard.h"
#include "pcside/runtime.h"

namespace {

void writeAt(int column, int row, const std::string& text, uint8_t attribute) {
  pcside::console::setTextAttribute(attribute);
  pcside::console::gotoXY(column, row);
  pcside::console::write(text);
}

void paint() {
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column) text += static_cast<char>('A' + (row + column) % 26);
    writeAt(1, row, row == 25 ? text.substr(0, 79) : text, static_cast<uint8_t>(row % 7 + 1) << 4 | 0x0F);
  }
  writeAt(1, 25, " ready ", 0x70);
}

}  // namespace

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    using namespace pcside;
    std::istringstream words(tail);
    std::string role, child;
    words >> role;
    if (role == "quiet") return;
    if (role == "line") {
      writeAt(5, 12, " a line from the child ", 0x4E);
      std::string wait;
      if (words >> wait) {
        writeAt(5, 13, " waiting for a key ", 0x1E);
        keyboard::readBiosKey();
        writeAt(5, 13, "    done waiting   ", 0x1E);
      }
      return;
    }
    words >> child;
    std::string childTail;
    std::getline(words, childTail);
    paint();
    for (int count = 1;; ++count) {
      uint16_t key = keyboard::readBiosKey();
      if (key == 0x1011) return;  // Ctrl+Q
      if ((key & 0xFF) != 'r') continue;
      int code = 0;
      int err = dos::exec(child, childTail, code);
      writeAt(1, 24, " back " + std::to_string(err ? -err : code) + " " + std::to_string(count) + " ", 0x70);
    }
  });
}
