// A test program for the terminal: a title and a few glyphs in colour, then
// every key it reads as its BIOS code ("Last key: 3B00" and a history), until
// Ctrl+Q (or the key whose code the tail gives in hex, e.g. " 011B"). After
// Home the cursor stands on the first row until the next key.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/runtime.h"
#include "pcside/video.h"

namespace {

void writeAt(int column, int row, const std::string& text, uint8_t attribute) {
  pcside::console::setTextAttribute(attribute);
  pcside::console::gotoXY(column, row);
  pcside::console::write(text);
}

std::string hex4(uint16_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    using namespace pcside;
    uint16_t endKey = 0x1011;  // Ctrl+Q
    if (tail.find_first_not_of(' ') != std::string::npos)
      endKey = static_cast<uint16_t>(std::strtoul(tail.c_str(), nullptr, 16));
    console::setTextAttribute(0x07);
    console::clearScreen();
    std::string title = " KEYECHO: keys as BIOS codes, " + hex4(endKey) + " ends";
    writeAt(1, 1, title + std::string(80 - title.size(), ' '), 0x1F);
    writeAt(1, 2, "\xC9\xCD\xBB \x01 \x04 \x19 \x82 \xE1 \xB0\xB1\xB2\xDB", 0x0E);
    for (int c = 0; c < 16; ++c) writeAt(1 + 3 * c, 3, " " + std::string(1, static_cast<char>('A' + c)) + " ",
                                         static_cast<uint8_t>((c & 7) << 4 | (15 - c)));
    writeAt(1, 5, "Last key: ----", 0x07);
    video::setCursorType(6, 7);
    int count = 0;
    for (;;) {
      uint16_t key = keyboard::readBiosKey();
      writeAt(11, 5, hex4(key), 0x0A);
      if (count == 16 * 18) {
        console::setWindow(1, 7, 80, 24);
        console::setTextAttribute(0x07);
        console::clearScreen();
        console::setWindow(1, 1, 80, 25);
        count = 0;
      }
      writeAt(1 + (count % 16) * 5, 7 + count / 16, hex4(key), 0x07);
      ++count;
      if (key == endKey) break;
      if (key == 0x4700) console::gotoXY(1, 1);
    }
  });
}
