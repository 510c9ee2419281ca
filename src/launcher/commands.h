// The launcher's sub-commands, one file each (init_command.cpp, ...).
#pragma once

#include "command.h"

namespace launcher {

const Command& initCommand();
const Command& runCommand();
const Command& screenCommand();
const Command& amigaListCommand();
const Command& printCommand();
const Command& amigaImageCommand();
const Command& imageCommand();

}  // namespace launcher
