// A test program: writes the signal lines of its /proc status (blocked,
// ignored, caught) into the host file its tail names, as it starts its work.
#include <fstream>
#include <string>

#include "pcside/runtime.h"
#include "pcside/text.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string& tail) {
    std::ifstream status("/proc/self/status");
    std::ofstream out(std::string(pcside::text::trim(tail)));
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Sig", 0) == 0) out << line << "\n";
  });
}
