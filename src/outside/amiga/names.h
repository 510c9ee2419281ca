// File names between the Amiga side (host folders, UTF-8 names) and the PC
// side (code page 437 bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace amiga {

// The code page 437 form of a host file name; nothing when a character has
// no code page 437 form or the name is not valid UTF-8.
std::optional<std::string> hostNameToCp437(std::string_view hostName);

// The host (UTF-8) form of a typed code page 437 name.
std::string cp437NameToHost(std::string_view name);

// Names compared the AmigaDOS way: letters in either case are the same.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether a name can stand for one object of an Amiga folder: not empty, no
// control characters, no ':' or '/', not "." or ".." (which the host reads
// as folders of its own).
bool usableName(std::string_view cp437Name);

}  // namespace amiga
