/*
 * Runs CHKDSK on the command tail and halts with its result.
 */
#include "outside/disk/tools.h"
#include "pcside/runtime.h"

int main(int c, char** v) { return pcside::runProgram(c, v, [](const std::string& tail) { pcside::halt(disk::chkdsk(tail)); }); }
