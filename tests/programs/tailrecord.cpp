// A test child program: records its command tail in TAIL.TXT of the current
// DOS directory and ends with exit code 1, a failure code that a parent
// judging by the start alone must not read.
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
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
