// A test child program that is slow to start: more than half a second passes
// before its runtime begins. Then it records its command tail in TAIL.TXT
// of the current DOS directory, as tailrecord does, and ends with 1.
#include <unistd.h>

#include <string>

#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  usleep(600000);
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    pcside::dos::Handle h = 0;
    if (pcside::dos::createFile("TAIL.TXT", 0, h) == 0) {
      size_t done = 0;
      pcside::dos::writeFile(h, tail.data(), tail.size(), done);
      pcside::dos::closeFile(h);
    }
    pcside::halt(1);
  });
}
