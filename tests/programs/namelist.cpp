// A test child program: lists the files of the folder its first tail word
// names and writes one line per file, "DOSNAME hostname", to the DOS file
// its second word names. The names it gives are the machine's to keep.
// A third word "attributes" lists hidden and system files too, each line
// followed by the attribute byte in hex. NAMELIST_DELAY_MS makes it slow to
// start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  // A slow start, when a test asks for one: before the runtime begins.
  if (const char* ms = std::getenv("NAMELIST_DELAY_MS")) usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    namespace dos = pcside::dos;
    std::istringstream words(tail);
    std::string folder, out, more;
    words >> folder >> out >> more;
    const bool attributes = more == "attributes";
    std::string lines;
    dos::SearchRecord r{};
    for (int rc = dos::findFirst(folder + "\\*.*", attributes ? 0x06 : 0, r); rc == 0; rc = dos::findNext(r)) {
      std::string host;
      if (dos::hostPath(folder + "\\" + r.name, host) != 0) pcside::halt(3);
      lines += r.name + " " + host.substr(host.rfind('/') + 1);
      char byte[8];
      std::snprintf(byte, sizeof byte, " %02X", r.attribute);
      if (attributes) lines += byte;
      lines += "\n";
    }
    dos::Handle h = 0;
    if (dos::createFile(out, 0, h) != 0) pcside::halt(2);
    size_t done = 0;
    dos::writeFile(h, lines.data(), lines.size(), done);
    dos::closeFile(h);
  });
}
