/*
 * Program entry that hands the command tail to janus::amouse.
 */
#include "outside/janus/utilities.h"
#include "pcside/runtime.h"

int main(int c, char** v) { return pcside::runProgram(c, v, [](const std::string& tail) { janus::amouse(tail); }); }
