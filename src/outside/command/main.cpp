/*
 * Runs the command interpreter and halts with its exit code.
 */
#include "outside/command/interpreter.h"
#include "pcside/runtime.h"

int main(int c, char** v) {
  return pcside::runProgram(c, v, [](const std::string& tail) { pcside::halt(command::runInterpreter(tail)); });
}
