// The launcher's help texts: full help on stdout, short usage on stderr.
#pragma once

#include <cstdio>

#include "command.h"

namespace launcher {

// "usage: pcside run [-m DIR] ... [PROGRAM [TAIL...]]"
void printUsageLine(const Command& c, std::FILE* to);
// Usage, summary, options and details of one command.
void printCommandHelp(const Command& c, std::FILE* to);
// Every command with its summary, and the global options.
void printOverview(std::FILE* to);
// A line saying what is wrong, the usage line and where to read more.
int misuse(const Command* c, const std::string& problem);

}  // namespace launcher
