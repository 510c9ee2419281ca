// A test program that damages the machine it runs on: it cuts the machine
// file short; with the tail " touch" it then reads the machine as well.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pcside/machine.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    if (truncate(pcside::machinePath().c_str(), 64) != 0) pcside::halt(2);
    if (tail.find("touch") != std::string::npos) {
      // The bell count lies pages past the end of the file now.
      volatile uint32_t bells = pcside::machine().bellCount;
      (void)bells;
    }
  });
}
