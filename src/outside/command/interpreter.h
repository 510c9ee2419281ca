// The command interpreter COMMAND.COM. With "/C line" in its tail it runs
// that one command line and ends; otherwise it shows the prompt (the current
// drive and directory, as C:\VARNOK>), reads and runs lines until EXIT.
//
// A line is an internal command, a drive change ("A:") or a program,
// looked for as NAME.COM, then NAME.EXE, in the current directory and then
// along PATH, and started with the rest of the line as its tail; anything
// else gives "Bad command or file name". "> FILE", ">> FILE" and "< FILE"
// put the command's standard output or input on a DOS file.
#pragma once

#include <string>
#include <string_view>

#include "outside/command/session.h"

namespace command {

// The program's body: returns its exit code (that of the /C command line:
// the started program's own, or 1 when the command failed; 0 after EXIT).
int runInterpreter(const std::string& tail);

// Runs one command line; returns the program's exit code, or 0 or 1 for
// the interpreter's own work.
int runCommandLine(Session& session, std::string_view line);

// "C:\VARNOK>".
std::string promptText();

}  // namespace command
