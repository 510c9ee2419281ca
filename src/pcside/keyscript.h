// Headless key scripts: literal characters, <Name> keys, << for a literal <,
// <dump:FILE> and <now>. The script is kept in the machine so that every
// program of the run, children too, reads the same keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pcside/machine.h"

namespace pcside {

// Parses the script into the attached machine (replacing the script that
// was there) and switches it to headless input. Relative dump paths are
// taken from baseFolder. Returns "" or an error text (the machine is then
// left as it was).
std::string loadKeyScript(std::string_view script, const std::string& baseFolder);

// The loaded script's tokens (scriptTokenCount of them; nullptr when none
// was ever loaded), and the path of a dump token ("" if it has none).
const ScriptToken* scriptTokens();
const char* scriptDumpPath(const ScriptToken& token);

// The BIOS key for a key name of the script language ("Enter", "F1",
// "Alt-X", ...), 0 when the name is unknown.
uint16_t scriptKeyCode(std::string_view name);

// The number of a function-key name ("F7" -> 7, "F4294967297" -> a number
// above 99), nothing when the name is not F and digits.
std::optional<int> functionKeyNumber(std::string_view name);

// The BIOS key a plain character produces (its scan code and the character).
uint16_t characterKeyCode(uint8_t character);

}  // namespace pcside
