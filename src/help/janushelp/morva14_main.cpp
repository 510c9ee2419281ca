/*
 * Runs help::Morva14Main under the pcside runtime, whose result becomes the exit code.
 */
#include <string>

#include "help/janushelp/morva14.h"
#include "pcside/runtime.h"

int main(int argc, char** argv) {
  return pcside::runProgram(argc, argv, [](const std::string&) { help::Morva14Main(); });
}
