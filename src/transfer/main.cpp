/*
 * Starts the program body through pcside's runner and returns its exit code.
 */
#include "pcside/runtime.h"
#include "transfer/skelvor.h"

int main(int argc, char** argv) { return pcside::runProgram(argc, argv, skelvor::Main); }
