// A test child program that says who it is: appends one line to RUNLOG.TXT
// in the current DOS directory with its name (RUNLOG_NAME, set by the script
// that starts it), its command tail, the cursor position (1-based) and the
// cursor shape it found, tab-separated. Then it writes "NAME output" through
// the DOS console and ends with exit code 1, which a parent judging by the
// start alone must not read.
#include <cstdlib>
#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"
#include "pcside/video.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    const char* env = std::getenv("RUNLOG_NAME");
    const std::string name = env ? env : "?";
    namespace video = pcside::video;
    std::string line = name + "\t" + tail + "\t" + std::to_string(video::cursorColumn() + 1) + "," +
                       std::to_string(video::cursorRow() + 1) + "\t" + std::to_string(video::cursorStart()) +
                       "," + std::to_string(video::cursorEnd()) + "\n";
    pcside::dos::Handle h = -1;
    if (pcside::dos::openFile("RUNLOG.TXT", pcside::dos::kOpenWrite, h) != 0 &&
        pcside::dos::createFile("RUNLOG.TXT", 0, h) != 0)
      pcside::halt(2);
    uint64_t end = 0;
    pcside::dos::seekFile(h, 0, 2, end);
    size_t done = 0;
    pcside::dos::writeFile(h, line.data(), line.size(), done);
    pcside::dos::closeFile(h);
    pcside::console::dosWrite(name + " output\r\n");
    pcside::halt(1);
  });
}
