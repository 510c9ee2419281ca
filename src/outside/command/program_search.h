// Finding the program a command word names: NAME.COM, then NAME.EXE, in the
// current directory and then in each folder of PATH, in order. A word with
// a drive or a folder in it is looked for there alone.
#pragma once

#include <string>
#include <string_view>

namespace command {

// The DOS path of the program, or "" when there is none. A word with an
// extension other than .COM or .EXE, or with wildcards, names no program.
std::string findProgram(std::string_view word, std::string_view path);

}  // namespace command
