/*
 * Runs help::QuirzaMain under the pcside runtime, whose result becomes the exit code.
 */
#include <string>

#include "help/cmdhelp/quirza.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string&) { help::QuirzaMain(); });
}
