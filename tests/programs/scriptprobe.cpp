// A test program: shows what the keyboard gives it.
//   tail "busy": first reports whether a key is already waiting (NOW:1/NOW:0).
//   Then shows each key as its BIOS code in hex, one per line; 'q' ends with 0,
//   'x' ends with exit code 3.
#include <cstdio>
#include <string>

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    namespace console = pcside::console;
    console::writeLine("READY");
    if (tail.find("busy") != std::string::npos)
      console::writeLine(pcside::keyboard::keyPressed() ? "NOW:1" : "NOW:0");
    for (;;) {
      uint16_t key = pcside::keyboard::readBiosKey();
      char line[16];
      std::snprintf(line, sizeof line, "KEY %04X", key);
      console::writeLine(line);
      if ((key & 0xFF) == 'q') return;
      if ((key & 0xFF) == 'x') pcside::halt(3);
    }
  });
}
