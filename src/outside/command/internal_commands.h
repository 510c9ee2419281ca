// The commands the interpreter carries out itself: CD/CHDIR, CLS, DIR, ECHO,
// EXIT, MD/MKDIR, PATH, RD/RMDIR, REM, SET, TYPE, VER, VOL. Each returns 0,
// or 1 after an error message.
#pragma once

#include <string_view>

#include "outside/command/session.h"

namespace command {

using InternalCommand = int (*)(Session& session, std::string_view tail);

// The command of that upper-case name, or null.
InternalCommand findInternal(std::string_view upperName);
bool isInternal(std::string_view upperName);

}  // namespace command
