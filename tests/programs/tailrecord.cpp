// A test child program: records its command tail in TAIL.TXT of the current
// DOS directory and ends with exit code 1, a failure code that a parent
// judging by the start alone must not read. TAILRECORD_DELAY_MS makes it
// slow to start.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  // A slow start, when a test asks for one: before the runtime begins.
  if (const char* ms = std::getenv("TAILRECORD_DELAY_MS")) usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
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
