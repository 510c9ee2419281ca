/*
 * Passes the command line and varnok::Main to pcside::runProgram, whose result becomes the exit
 * code.
 */
#include "pcside/runtime.h"
#include "shell/varnok.h"

int main(int argc, char** argv) { return pcside::runProgram(argc, argv, varnok::Main); }
