// Headless key scripts: literal characters, <Name> keys, << for a literal <,
// <dump:FILE> and <now>. The script is kept in the machine so that every
// program of the run, children too, reads the same keys.
#pragma once

#include <string>
#include <string_view>

#include "pcside/machine.h"

namespace pcside {

// Parses the script into the machine's token table (replacing what was
// there) and switches the machine to headless input. Relative dump paths are
// taken from baseFolder. Returns "" or an error text.
std::string loadKeyScript(MachineState& state, std::string_view script, const std::string& baseFolder);

// The BIOS key for a key name of the script language ("Enter", "F1",
// "Alt-X", ...), 0 when the name is unknown.
uint16_t scriptKeyCode(std::string_view name);

// The BIOS key a plain character produces (its scan code and the character).
uint16_t characterKeyCode(uint8_t character);

}  // namespace pcside
