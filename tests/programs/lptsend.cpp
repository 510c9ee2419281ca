// A test child program: opens LPT1, sends its command tail (without the
// leading blank) and CR LF, and ends without closing the printer or
// feeding the page, as a program that ends mid-page does. With a tail that
// starts "killed", it dies by SIGKILL after sending instead.
#include <csignal>
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    pcside::dos::Handle printer = 0;
    if (pcside::dos::openFile("LPT1", pcside::dos::kOpenWrite, printer) != 0) pcside::halt(2);
    const std::string line = (tail.empty() ? tail : tail.substr(1)) + "\r\n";
    size_t done = 0;
    if (pcside::dos::writeFile(printer, line.data(), line.size(), done) != 0) pcside::halt(3);
    if (line.rfind("killed", 0) == 0) std::raise(SIGKILL);
  });
}
