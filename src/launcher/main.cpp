// pcside: powers the PC side on and starts a program on it.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace {

void usage() {
  std::fputs(
      "usage: pcside init DIR\n"
      "       pcside run [-m DIR] [--cd DOSPATH] [--keys SCRIPT | --keys-file FILE] [--dump FILE]\n"
      "                  [PROGRAM [TAIL...]]\n"
      "       pcside screen [-m DIR]\n"
      "       pcside amiga-list VOLUME:DIR [-m DIR]\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "init") return launcher::initCommand(args);
  if (command == "run") return launcher::runCommand(args);
  if (command == "screen") return launcher::screenCommand(args);
  if (command == "amiga-list") return launcher::amigaListCommand(args);
  if (command == "-h" || command == "--help" || command == "help") {
    usage();
    return 0;
  }
  std::fprintf(stderr, "pcside: unknown command '%s'\n", command.c_str());
  usage();
  return 2;
}
