// A test child program: changes the DOS directory to its first tail word,
// writes a line through the DOS console, records its tail in TAIL.TXT of the
// new current directory and ends with the exit code of its second word.
#include <cstdlib>
#include <sstream>
#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    std::istringstream words(tail);
    std::string dir, code;
    words >> dir >> code;
    if (!dir.empty() && pcside::dos::changeDirectory(dir) != 0) pcside::halt(9);
    pcside::console::dosWrite("child was here\r\n");
    pcside::dos::Handle h = 0;
    if (pcside::dos::createFile("TAIL.TXT", 0, h) == 0) {
      size_t done = 0;
      pcside::dos::writeFile(h, tail.data(), tail.size(), done);
      pcside::dos::closeFile(h);
    }
    if (!code.empty()) pcside::halt(std::atoi(code.c_str()));
  });
}
