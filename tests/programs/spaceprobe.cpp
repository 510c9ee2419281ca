// A test program: makes the changes its tail names on the drives, in order,
// and writes the current drive's free space through the DOS console.
// Tail words: del:PATH deletes a file, put:PATH:BYTES writes one of that
// many bytes, run:PATH runs a program, wait:MS waits, space writes
// "FREE <bytes>" on a line of its own.
#include <unistd.h>

#include <sstream>
#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

namespace dos = pcside::dos;

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    std::istringstream words(tail);
    for (std::string word; words >> word;) {
      if (word.rfind("del:", 0) == 0) {
        if (dos::deleteFile(word.substr(4)) != 0) pcside::halt(2);
      } else if (word.rfind("put:", 0) == 0) {
        size_t colon = word.rfind(':');
        std::string bytes(std::stoul(word.substr(colon + 1)), 'p');
        dos::Handle h = 0;
        size_t done = 0;
        if (dos::createFile(word.substr(4, colon - 4), 0, h) != 0) pcside::halt(3);
        dos::writeFile(h, bytes.data(), bytes.size(), done);
        dos::closeFile(h);
      } else if (word.rfind("run:", 0) == 0) {
        int code = 0;
        if (dos::exec(word.substr(4), "", code) != 0 || code != 0) pcside::halt(5);
      } else if (word.rfind("wait:", 0) == 0) {
        usleep(static_cast<useconds_t>(std::stoul(word.substr(5)) * 1000));
      } else if (word == "space") {
        dos::DiskSpace space{};
        if (dos::diskSpace(0, space) != 0) pcside::halt(4);
        pcside::console::dosWrite("FREE " + std::to_string(space.freeBytes) + "\r\n");
      }
    }
  });
}
