// Which way a host executable is started: programs of ours present the
// machine's screen themselves; every other program runs inside the PC
// screen, unless the machine gives it the real terminal.
#pragma once

#include <string>
#include <string_view>

namespace pcside::hostrun {

// A program of the PC side: a binary built with our runtime (it carries the
// runtime's marker section) or a script of the older machine folders that
// starts one.
enum class ProgramKind { Host, OurBinary, OurScript };
ProgramKind programKind(const std::string& hostPath);
inline bool isOurProgram(const std::string& hostPath) { return programKind(hostPath) != ProgramKind::Host; }

// machine.ini's [terminal] real-terminal list names the program, by its file
// name ("EDIT.EXE") or its full DOS path ("C:\DOS\EDIT.EXE").
bool wantsRealTerminal(std::string_view dosPath);

}  // namespace pcside::hostrun
